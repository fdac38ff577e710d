// The words of the parts that show none: toolbar tooltips, and the accessible names and
// descriptions of the buttons, the container and the status line.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "platform/core/resource_registry.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/command_table.h"
#include "shell/window_hints.h"
#include "tests/shell/program_fixture.h"

namespace kelvo::testing {
namespace {

// One toolbar button: its id, tooltip, accessible name and accessible description.
struct ButtonCase {
    USHORT id;
    std::string toolTip;
    std::string name;
    std::string description;  // the title of the command's help panel
};

// Thirteen buttons, ids 100 to 112. Each id's offset from kFirstToolButton picks its handle.
const ButtonCase kButtons[] = {
    {100, "New (F4)", "New", "New archive"},
    {101, "Open (F3)", "Open", "Open archive"},
    {102, "Close (F2)", "Close", "Close archive"},
    {103, "Add (F5)", "Add", "Add files"},
    {104, "Extract (F6)", "Extract", "Extract files"},
    {105, "Delete members (F7)", "Delete members", "Delete members"},
    {106, "View (F8)", "View", "View members"},
    {107, "Edit comment", "Edit comment", "Archive comment"},
    {108, "Mark all", "Mark all", "Mark all"},
    {109, "Mark choice", "Mark choice", "Mark choice"},
    {110, "Unmark all", "Unmark all", "Unmark all"},
    {111, "Unmark choice", "Unmark choice", "Unmark choice"},
    {112, "Toolbar help", "Toolbar help", "Toolbar"},
};

using WindowHintsTest = ProgramFixture;

TEST_F(WindowHintsTest, EveryToolbarButtonIsNamedOnTheScreen) {
    // No archive is opened, so the buttons must be named before any listing exists.
    KelvoRun run(display, {"-i", settings});
    for (const ButtonCase& c : kButtons) {
        SCOPED_TRACE(c.id);
        const WindowHints expected{c.toolTip, c.name, c.description};
        WindowHints shown;
        EXPECT_TRUE(Until(display,
                          [&](const Screen& s) {
                              const ScreenWindow* b =
                                  s.find(AppGlobals.hwndToolButton[c.id - kFirstToolButton]);
                              // Assigning to shown inside the poll keeps the last hints seen,
                              // which the failure message prints.
                              return b != nullptr && (shown = b->hints) == expected;
                          }))
            << shown.toolTip << " | " << shown.accessibleName << " | "
            << shown.accessibleDescription;
    }
}

TEST_F(WindowHintsTest, ContainerAndStatusLineAreNamedAndTheStatusKeptCurrent) {
    const std::string archive = makeArchive("a.zip", {{"one.txt", "1"}, {"two.txt", "22"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(2));

    // The container has a name and a description but no tooltip.
    EXPECT_TRUE(Until(display, [&](const Screen& s) {
        const ScreenWindow* c = ContainerOn(s);
        return c != nullptr && c->hints.accessibleName == "Archive members" &&
               !c->hints.accessibleDescription.empty() && c->hints.toolTip.empty();
    }));
    // The client paints the status line: its description is the text the line shows.
    auto describedAsShown = [&](const Screen& s) {
        const ScreenWindow* client = s.find(AppGlobals.hwndClient);
        const std::string shown = StatusLineText(s);
        // An empty status line is rejected, so an unpainted line cannot match an empty
        // description.
        return client != nullptr && !shown.empty() && client->hints.accessibleName == "Kelvo" &&
               client->hints.accessibleDescription == shown;
    };
    ASSERT_TRUE(Until(display, describedAsShown));
    const std::string listed = StatusLineText(display.screen());
    // "2 files" also matches inside "2 files(s)", the listing's own wording.
    EXPECT_NE(listed.find("2 files"), std::string::npos) << listed;

    // Marking a member changes the line, and its description follows.
    display.selectRow(AppGlobals.hwndContainer, 0);
    // Marking a row must change the line to mention "marked", and the client's description must
    // follow the new text.
    EXPECT_TRUE(Until(display, [&](const Screen& s) {
        return describedAsShown(s) && StatusLineText(s).find("marked") != std::string::npos;
    })) << display.screen().find(AppGlobals.hwndClient)->hints.accessibleDescription;
}

// The key a tooltip names is the one the command's menu item shows after its tab.
TEST(ToolButtonHintsTest, TheKeyIsTheOneTheMenuShows) {
    // Resources are registered before the main menu is looked up.
    RegisterProgramResources();
    const MenuResource* menu = FindMenuResource(0, kMainFrameResources);
    ASSERT_NE(menu, nullptr);
    // Searches every submenu depth for a plain item with this id and returns the text after its
    // tab, or "" when there is no tab. The generic lambda passes itself in, because a lambda
    // cannot name itself. When more than one item matches, the last one found wins.
    auto shownKey = [](const MenuResource& m, USHORT id) {
        std::string key;
        auto visit = [&](auto&& self, std::span<const MenuItemResource> items) -> void {
            for (const MenuItemResource& item : items) {
                if (item.id == id && item.submenu.empty()) {
                    const std::size_t tab = item.text.find('\t');
                    key =
                        tab == std::string_view::npos ? "" : std::string(item.text.substr(tab + 1));
                }
                self(self, item.submenu);
            }
        };
        visit(visit, m.items);
        return key;
    };
    // Only commands that have a toolbar button are checked. Their number must equal
    // kToolButtonCount.
    int buttons = 0;
    for (const Command& command : Commands()) {
        if (command.button == 0) {
            continue;
        }
        ++buttons;
        // A command with no menu item must have an empty key name, so a tooltip never names a key
        // the menu does not show.
        EXPECT_EQ(KeyName(command.key), command.item != 0 ? shownKey(*menu, command.item) : "")
            << command.name;
    }
    EXPECT_EQ(buttons, kToolButtonCount);
}

}  // namespace
}  // namespace kelvo::testing
