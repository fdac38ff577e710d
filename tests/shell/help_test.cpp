// The help panels a user reaches from the main window and its dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"

namespace kelvo::testing {
namespace {

// Fixture helpers that drive the program through `display` and wait on `Screen` snapshots; the
// test body uses them to make each help request and then tidy up.
class HelpTest : public ProgramFixture {
  public:
    // Looks the menu bar up in a fresh screen snapshot on every call rather than keeping a handle.
    HWND menuBar() const { return display.screen().child(AppGlobals.hwndFrame, FID_MENU); }

    // Waits until a new panel `id` is shown in the help window titled as the program's.
    bool showsPanel(int before, ULONG id) const {
        // The `helpPanelsShown > before` test makes only a newly shown panel count. In the index
        // test, for example, panel 5401 is shown once per topic, and without the counter a second
        // index request would pass at once on the panel already up.
        return Until(display, [&](const Screen& s) {
            return s.helpPanelsShown > before && s.help.has_value() && s.help->panel.id == id &&
                   s.help->panel.windowTitle == "Kelvo Help Window" && !s.help->panel.text.empty();
        });
    }

    // Chooses `id` in the container's background pop-up menu.
    void choosePopupItem(USHORT id) {
        display.contextMenu(AppGlobals.hwndContainer, -1);
        // The item can be chosen only once the screen lists a pop-up. A failed assert here returns
        // from this helper only, so the caller's loop goes on.
        ASSERT_TRUE(Until(display, [](const Screen& s) { return !s.popups.empty(); }));
        display.choosePopupItem(id);
    }

    HWND waitForModal(const std::string& title) const {
        HWND found = 0;
        // The result of `Until` is ignored. `found` stays 0 when no modal with that title appears
        // in time, and the caller checks for that.
        Until(display, [&](const Screen& s) { return (found = ModalTitled(s, title)) != 0; });
        return found;
    }

    // Opens a dialog of template 2400 with `command`, presses its Help button and closes it.
    void helpInDialog(USHORT command, const std::string& title) {
        // The command is posted, not sent, so it runs on the program's own queue while the dialog
        // is polled for.
        WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(command), nullptr);
        HWND dialog = waitForModal(title);
        ASSERT_NE(dialog, 0u);
        // The dialog stays open while its panel is checked. Recording it lets the test loop close
        // it afterwards.
        display.click(display.screen().child(dialog, 2000));
        roundTrips.push_back(dialog);
    }
    void closeDialog(HWND dialog) {
        display.click(display.screen().child(dialog, DID_CANCEL));
        // A dismissed dialog may vanish from the screen or stay listed but invisible, so either
        // counts as closed.
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            const ScreenWindow* w = s.find(dialog);
            return w == nullptr || !w->visible;
        }));
    }

    // Dialogs opened by the current case. They are closed and cleared after that case's panel is
    // checked.
    std::vector<HWND> roundTrips;
};

// `panel` is the id `showsPanel` waits for; `ask` makes the request on the fixture.
struct HelpCase {
    const char* name;
    ULONG panel;
    std::function<void(HelpTest&)> ask;
};

TEST_F(HelpTest, EachRequestShowsItsPanel) {
    // One member, so `waitForListing(1)` can confirm the archive is listed before and between
    // cases.
    const std::string archive = makeArchive("h.zip", {{"a.txt", "a"}});
    const HelpCase cases[] = {
        {"toolbar Help button", 5500,
         [](HelpTest& t) { t.display.click(AppGlobals.hwndToolButton[12]); }},
        {"Using help", 0, [](HelpTest& t) { t.display.chooseMenuItem(t.menuBar(), 1144); }},
        {"Keys help", 5600, [](HelpTest& t) { t.display.chooseMenuItem(t.menuBar(), 32786); }},
        {"Help index", 5401, [](HelpTest& t) { t.display.chooseMenuItem(t.menuBar(), 32787); }},
        {"General help", 5001, [](HelpTest& t) { t.display.chooseMenuItem(t.menuBar(), 32788); }},
        {"Keys help in the pop-up menu", 5600, [](HelpTest& t) { t.choosePopupItem(32786); }},
        {"Help index in the pop-up menu", 5401, [](HelpTest& t) { t.choosePopupItem(32787); }},
        {"General help in the pop-up menu", 5001, [](HelpTest& t) { t.choosePopupItem(32788); }},
        {"Using help in the pop-up menu", 0, [](HelpTest& t) { t.choosePopupItem(1144); }},
        {"F1 on Unmark choice in the menu", 5304,
         [](HelpTest& t) {
             t.display.openSubmenu(t.menuBar(), 1116);
             t.display.menuHelp(t.menuBar(), 1134);
         }},
        {"Help of the unmark-choice dialog", 5314,
         [](HelpTest& t) { t.helpInDialog(1134, "Unmark choice"); }},
        {"Help of the mark-choice dialog", 5312,
         [](HelpTest& t) { t.helpInDialog(1132, "Mark choice"); }},
        {"Help of the new-archive dialog", 5101,
         [](HelpTest& t) { t.helpInDialog(1111, "Create new archive"); }},
        {"Help of the Open dialog", 5102,
         [](HelpTest& t) {
             t.display.key(AppGlobals.hwndClient, VK_F3);
             ASSERT_TRUE(Until(t.display, [](const Screen& s) { return s.fileDialog(); }));
             t.display.fileDialogHelp();
         }},
    };
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before each request, so only a panel shown after it satisfies the check.
        const int before = display.screen().helpPanelsShown;
        c.ask(*this);
        // On failure, the message gives the id of the panel actually up, or 9999 when no help
        // window is shown.
        EXPECT_TRUE(showsPanel(before, c.panel))
            << (display.screen().help ? display.screen().help->panel.id : 9999);
        for (HWND dialog : roundTrips) {
            closeDialog(dialog);
        }
        roundTrips.clear();
        // The Open case leaves the file dialog up. It is cancelled here, and the loop waits for
        // the one-member listing again before the next case.
        if (display.screen().fileDialog() != nullptr) {
            display.cancelFileDialog();
            ASSERT_TRUE(run.waitForListing(1));
        }
    }
}

TEST_F(HelpTest, TheHelpIndexLinksEachTopicToItsPanel) {
    // No archive is needed here, because the help index is reached from the menu bar.
    KelvoRun run(display, {"-i", settings});
    const struct {
        const char* topic;
        ULONG panel;
    } topics[] = {{"Open archive", 5102}, {"Unmark choice", 5314}, {"Keys", 5600}};
    for (const auto& t : topics) {
        SCOPED_TRACE(t.topic);
        int before = display.screen().helpPanelsShown;
        // The index is reopened for every topic, so each link is followed from panel 5401.
        // `before` is read again afterwards, so the topic's panel counts only if shown after the
        // index.
        display.chooseMenuItem(menuBar(), 32787);
        ASSERT_TRUE(showsPanel(before, 5401));
        before = display.screen().helpPanelsShown;
        display.followHelpLink(t.topic);
        EXPECT_TRUE(showsPanel(before, t.panel));
    }
}

}  // namespace
}  // namespace kelvo::testing
