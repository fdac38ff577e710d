// The command table against the resources (menus, keys, help) and against what the menu bar, the
// two pop-up menus and the toolbar show in every state of the archive.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/resource_registry.h"
#include "platform/core/window_system.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/command_table.h"
#include "shell/menu_states.h"
#include "shell/toolbar.h"
#include "tests/platform/window_thread.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"

namespace kelvo::testing {
namespace {

// The item `id` anywhere in `items` (submenus searched); `parent` gets its submenu's id.
const MenuItemResource* FindItem(std::span<const MenuItemResource> items, USHORT id,
                                 USHORT* parent = nullptr, USHORT here = 0) {
    // The search is depth first and the first match wins; an item with a submenu is never a match
    // itself, even with the same id, only a place to search, and its id is passed on as `here`, so
    // an item on the top level reports 0 as its parent.
    for (const MenuItemResource& item : items) {
        if ((item.style & MIS_SEPARATOR) == 0 && item.id == id && item.submenu.empty()) {
            if (parent != nullptr) {
                *parent = here;
            }
            return &item;
        }
        if (const MenuItemResource* found = FindItem(item.submenu, id, parent, item.id)) {
            return found;
        }
    }
    return nullptr;
}

// The commands a menu gives: its items that are neither separators, submenus nor system commands.
void CollectCommands(std::span<const MenuItemResource> items, std::set<USHORT>& ids) {
    // Submenu holders add only their items, never their own ids; separators and system commands
    // are skipped, so the result is the set of ids the command table must cover.
    for (const MenuItemResource& item : items) {
        if (!item.submenu.empty()) {
            CollectCommands(item.submenu, ids);
        } else if ((item.style & (MIS_SEPARATOR | MIS_SYSCOMMAND)) == 0) {
            ids.insert(item.id);
        }
    }
}

USHORT PanelOfItem(USHORT item) {
    // The help panel the main help subtable gives an item, or 0 when it has no entry for it; the
    // subtable must be registered before this is called.
    for (const HelpSubtableEntry& entry :
         FindHelpSubtable(NULLHANDLE, kMainHelpSubtable)->entries) {
        if (entry.item == item) {
            return entry.panel;
        }
    }
    return 0;
}

// Whether `panel` names a panel in KELVO.HLP, which must be registered first.
bool PanelExists(USHORT panel) {
    if (panel == panel_id::kUsingHelp) {
        return true;  // the help manager's own
    }
    const HelpLibraryResource* library = FindHelpLibrary("KELVO.HLP");
    for (const HelpPanelResource& p : library->panels) {
        if (p.id == panel) {
            return true;
        }
    }
    return false;
}

// The end of a menu item's text that shows a function key: a tab, "F" and the key's number counted
// from VK_F1, so VK_F1 + 2 gives "\tF3".
std::string KeyText(USHORT key) {
    return "\tF" + std::to_string(key - VK_F1 + 1);
}

TEST(CommandTableTest, EveryCommandIsCompleteAndMatchesTheResources) {
    RegisterProgramResources();
    const MenuResource* bar = FindMenuResource(NULLHANDLE, menu_id::kMainMenu);
    const MenuResource* background = FindMenuResource(NULLHANDLE, menu_id::kContainerPopup);
    const MenuResource* recordMenu = FindMenuResource(NULLHANDLE, menu_id::kRecordPopup);
    const AcceleratorTableResource* keys = FindAcceleratorResource(NULLHANDLE, kMainAccelerators);
    ASSERT_TRUE(bar && background && recordMenu && keys);

    std::set<USHORT> buttons;
    // Each entry must run something, name a real help panel and be reachable by a menu item or a
    // button; FindCommand on its item, or on its button when it has no item, must return this same
    // entry, so no other entry claims that id.
    for (const Command& c : Commands()) {
        SCOPED_TRACE(std::string(c.name));
        ASSERT_NE(c.run, nullptr);
        EXPECT_TRUE(PanelExists(c.panel)) << c.panel;
        EXPECT_TRUE(c.item != 0 || c.button != 0);
        EXPECT_EQ(FindCommand(c.item != 0 ? c.item : c.button), &c);
        if (c.item != 0) {
            USHORT submenu = 0;
            // The item must sit on the menu bar inside the submenu the table names, with the help
            // panel the table gives.
            const MenuItemResource* item = FindItem(bar->items, c.item, &submenu);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(submenu, c.submenu);
            EXPECT_EQ(PanelOfItem(c.item), c.panel);
            // The item's text ends with the key label exactly when the command has a key.
            EXPECT_EQ(item->text.ends_with(KeyText(c.key)), c.key != 0) << item->text;
        }
        if (c.popupItem != 0) {
            EXPECT_NE(FindItem(background->items, c.popupItem), nullptr);
        }
        // The record pop-up uses the menu bar's item ids, so the flag must say exactly whether the
        // item is there; the background pop-up has its own ids in popupItem.
        EXPECT_EQ(FindItem(recordMenu->items, c.item) != nullptr, c.onRecordPopup);
        if (c.button != 0) {
            // Buttons must lie in the toolbar's id range and each be used once; with the count
            // checked after the loop, every button in the range belongs to exactly one command.
            EXPECT_GE(c.button, button_id::kFirst);
            EXPECT_LT(c.button, button_id::kFirst + button_id::kCount);
            EXPECT_TRUE(buttons.insert(c.button).second) << "button used twice";
        }
        // A command with a key needs exactly one accelerator on its item, giving that key; one
        // without a key, or without an item, needs none.
        int bound = 0;
        for (const AcceleratorResource& key : keys->entries) {
            if (key.command == c.item && c.item != 0) {
                ++bound;
                EXPECT_EQ(key.key, c.key);
            }
        }
        EXPECT_EQ(bound, c.key != 0 ? 1 : 0);
    }
    EXPECT_EQ(buttons.size(), static_cast<std::size_t>(button_id::kCount));

    // Nothing the user can choose is missing from the table.
    std::set<USHORT> chosen;
    CollectCommands(bar->items, chosen);
    CollectCommands(background->items, chosen);
    CollectCommands(recordMenu->items, chosen);
    for (const AcceleratorResource& key : keys->entries) {
        chosen.insert(key.command);
    }
    for (USHORT id : chosen) {
        EXPECT_NE(FindCommand(id), nullptr) << id;
    }
}

// Every state the five facts can make: what each surface offers is what the table says.
class CommandStatesTest : public ProgramFixture {};

TEST_F(CommandStatesTest, MenusPopupsAndToolbarAgreeWithTheTableInEveryState) {
    // Starts the program with its settings folder and no archive; its menus and toolbar are then
    // set directly below.
    KelvoRun run(display, {"-i", settings});
    WindowThread thread;
    const HWND bar = WinWindowFromID(AppGlobals.hwndFrame, FID_MENU);
    // The pop-ups are loaded on the window thread with an object window as owner, so they can be
    // set and queried without being shown.
    const auto [background, recordMenu] = thread.run([] {
        HWND owner = WinCreateWindow(HWND_OBJECT, "TestRunner", "", 0, 0, 0, 0, 0, HWND_OBJECT,
                                     HWND_TOP, 0, nullptr, nullptr);
        return std::pair{WinLoadMenu(owner, 0, menu_id::kContainerPopup),
                         WinLoadMenu(owner, 0, menu_id::kRecordPopup)};
    });
    ASSERT_TRUE(bar != 0 && background != 0 && recordMenu != 0);

    // The TRUE in the first parameter makes the query search submenus too, so items inside the
    // bar's pull-downs are found.
    auto disabled = [](HWND menu, USHORT id) {
        const USHORT attribute = SHORT1FROMMR(
            WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED)));
        return (attribute & MIA_DISABLED) != 0;
    };
    const USHORT submenus[] = {menu_id::kFile,  menu_id::kEdit, menu_id::kMark,
                               menu_id::kViews, menu_id::kSort, menu_id::kHelp};

    // Five facts give 2^5 = 32 states, all tried, even ones such as marked without open; bit 0 is
    // open, then records, marked, viewerFree and commentFree, so bits 13 (1 + 4 + 8) means open,
    // marked and viewerFree set, records and commentFree clear.
    for (int bits = 0; bits < 32; ++bits) {
        const ArchiveState state{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                                 (bits & 16) != 0};
        SCOPED_TRACE("open " + std::to_string(state.open) + " records " +
                     std::to_string(state.records) + " marked " + std::to_string(state.marked) +
                     " viewer free " + std::to_string(state.viewerFree) + " comment free " +
                     std::to_string(state.commentFree));
        // Set and read on a thread of the window system, as the program does.
        const std::string wrong = thread.run([&] {
            for (USHORT submenu : submenus) {
                SetSubmenuItems(bar, submenu, state, ContainerOptions{});
            }
            SetPopupItems(background, menu_id::kContainerPopup, state);
            SetPopupItems(recordMenu, menu_id::kRecordPopup, state);
            SetToolbarStates(state);
            // Mismatches are gathered into one string on the window thread, so each state reports
            // all its disagreements in one failure.
            std::string found;
            auto expect = [&](bool shown, bool offered, std::string_view name, const char* where) {
                if (shown != offered) {
                    found += std::string(name) + " in " + where + "; ";
                }
            };
            for (const Command& c : Commands()) {
                const bool offered = IsOffered(c, state);
                if (c.item != 0) {
                    expect(!disabled(bar, c.item), offered, c.name, "the menu bar");
                }
                if (c.popupItem != 0) {
                    expect(!disabled(background, c.popupItem), offered, c.name,
                           "the background pop-up");
                }
                if (c.onRecordPopup) {
                    expect(!disabled(recordMenu, c.item), offered, c.name, "the record pop-up");
                }
                if (c.button != 0) {
                    HWND button = AppGlobals.hwndToolButton[c.button - kFirstToolButton];
                    expect(WinIsWindowEnabled(button) != FALSE, offered, c.name, "the toolbar");
                }
            }
            return found;
        });
        EXPECT_EQ(wrong, "");
    }
}

}  // namespace
}  // namespace kelvo::testing
