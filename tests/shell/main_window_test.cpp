// The main window as a user drives it: commands from the menu bar, the pop-up menus, the keys
// and the toolbar; the menus' and toolbar's states; marking; new and deleted archives; the
// product information; the layout of band, container and status line.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/core/constants.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_messages.h"
#include "shell/load_text.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"

namespace kelvo::testing {
namespace {

class MainWindowTest : public ProgramFixture {
  public:
    // The menu bar is the main frame's FID_MENU child.
    HWND menuBar() const { return display.screen().child(AppGlobals.hwndFrame, FID_MENU); }
    // Toolbar buttons 100 to 112 are stored at indexes 0 to 12 of hwndToolButton.
    HWND button(USHORT id) const { return AppGlobals.hwndToolButton[id - 100]; }

    // A missing item counts as disabled.
    bool itemDisabled(HWND menu, USHORT id) const {
        const Screen screen = display.screen();  // the item lives in this copy
        const MenuItem* item = screen.menuItem(menu, id);
        return item == nullptr || (item->attribute & MIA_DISABLED) != 0;
    }
    // A missing item counts as unchecked.
    bool itemChecked(HWND menu, USHORT id) const {
        const Screen screen = display.screen();  // the item lives in this copy
        const MenuItem* item = screen.menuItem(menu, id);
        return item != nullptr && (item->attribute & MIA_CHECKED) != 0;
    }

    // Opens a submenu of the menu bar; the program sets its items (callers wait for them).
    void openSubmenu(USHORT id) { display.openSubmenu(menuBar(), id); }

    std::set<std::string> markedNames() const {
        std::set<std::string> names;
        const Screen s = display.screen();  // the rows live as long as this copy
        for (const ContainerRow& row : ContainerOn(s)->rows) {
            if (row.selected) {
                names.insert(row.text);
            }
        }
        return names;
    }

    // Types into the dialog's entry field 2400 and waits until OK follows it.
    void typeName(HWND dialog, const std::string& text, bool okEnabled = true) {
        display.editText(display.screen().child(dialog, 2400), text);
        // okEnabled lets a caller wait for OK to become disabled when the name it typed is
        // rejected.
        ASSERT_TRUE(Until(display, [&](const Screen& s) {
            const ScreenWindow* ok = s.find(s.child(dialog, DID_OK));
            return ok != nullptr && ok->enabled == okEnabled;
        }));
    }

    // The push button `id` of a dialog (its statics may share the id).
    HWND pushButton(HWND dialog, USHORT id) const {
        Screen s = display.screen();
        for (HWND child : s.children(dialog)) {
            const ScreenWindow* w = s.find(child);
            // Only a button may match, because a static in the same dialog may share the id.
            if (w->info.kind == WindowKind::Button && w->info.id == id) {
                return child;
            }
        }
        return 0;
    }

    // Returns 0 when the box never appears, so callers assert on it.
    HWND waitForModal(const std::string& title) {
        HWND found = 0;
        Until(display, [&](const Screen& s) { return (found = ModalTitled(s, title)) != 0; });
        return found;
    }

    // A window that is destroyed and one that is only hidden both count as gone.
    bool waitGone(HWND window) {
        return Until(display, [&](const Screen& s) {
            const ScreenWindow* w = s.find(window);
            return w == nullptr || !w->visible;
        });
    }

    // The members differ only in case, lie in a folder, or hold a space or "*". They are listed as
    // seven rows: the six members plus a "DOCS/" folder row.
    std::string standardArchive() {
        return makeArchive("std.zip", {{"readme.txt", std::string(1000, 'r')},
                                       {"README.TXT", std::string(2345, 'R')},
                                       {"DOCS/README.TXT", "d"},
                                       {"my file.TXT", "m"},
                                       {"x*.TXT", "x"},
                                       {"other.bin", "o"}});
    }
};

// ---- States of menus and toolbar.

TEST_F(MainWindowTest, MenusAndToolbarFollowTheArchivesState) {
    // The program starts with no archive, so the first checks see the state before anything is
    // opened.
    const std::string archive = standardArchive();
    KelvoRun run(display, {"-i", settings});

    // Passes only when every button from 100 to 112 is enabled exactly when its id is in the set.
    auto expectToolbar = [&](const std::set<USHORT>& enabled, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            for (USHORT id = 100; id <= 112; ++id) {
                const ScreenWindow* b = s.find(button(id));
                if (b == nullptr || b->enabled != enabled.contains(id)) {
                    return false;
                }
            }
            return true;
        }));
    };
    // Opening the submenus lets the program set their items. Items 1121 to 1125 must be enabled
    // exactly as listed, and items 1131 to 1134 must all be enabled when mark is true and all
    // disabled otherwise.
    auto expectEdit = [&](const std::set<USHORT>& enabled, bool mark, const char* when) {
        SCOPED_TRACE(when);
        openSubmenu(1120);
        openSubmenu(1130);
        EXPECT_TRUE(Until(display, [&](const Screen&) {
            for (USHORT id = 1121; id <= 1125; ++id) {
                if (itemDisabled(menuBar(), id) == enabled.contains(id)) {
                    return false;
                }
            }
            for (USHORT id = 1131; id <= 1134; ++id) {
                if (itemDisabled(menuBar(), id) == mark) {
                    return false;
                }
            }
            return true;
        }));
    };

    const std::set<USHORT> always{100, 101, 102, 112};
    expectToolbar(always, "no archive");
    expectEdit({}, false, "no archive");

    // A new archive: open, no records.
    display.key(AppGlobals.hwndClient, VK_F4);
    // F4 asks for the name of a new archive.
    HWND dialog = waitForModal("Create new archive");
    ASSERT_NE(dialog, 0u);
    typeName(dialog, dir / "fresh");
    display.click(display.screen().child(dialog, DID_OK));
    ASSERT_TRUE(waitGone(dialog));
    expectToolbar({100, 101, 102, 103, 107, 112}, "new archive");
    expectEdit({1121, 1125}, false, "new archive");

    // With the comment editor open, Comment is offered nowhere.
    AppGlobals.fCommentOpen = 1;
    expectEdit({1121}, false, "comment editor open");
    AppGlobals.fCommentOpen = 0;

    // Records, none marked.
    AppGlobals.ArchivePath.set(archive);
    WinPostMsg(AppGlobals.hwndFrame, UM_RELIST, nullptr, nullptr);
    ASSERT_TRUE(run.waitForListing(7));
    expectToolbar({100, 101, 102, 103, 104, 107, 108, 109, 110, 111, 112}, "records");
    expectEdit({1121, 1122, 1125}, true, "records");

    // One marked.
    display.selectRow(AppGlobals.hwndContainer, 0);
    expectToolbar({100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}, "marked");
    expectEdit({1121, 1122, 1123, 1124, 1125}, true, "marked");

    // Two viewers open: View is not offered; a double click only beeps.
    AppGlobals.cViewers = 2;
    display.selectRow(AppGlobals.hwndContainer, 1);
    expectToolbar({100, 101, 102, 103, 104, 105, 107, 108, 109, 110, 111, 112}, "two viewers");
    expectEdit({1121, 1122, 1123, 1125}, true, "two viewers");
    const int beeps = display.screen().beeps;
    // Entering a row acts as a double click. With two viewers open, the only effect expected is
    // one more beep.
    display.enterRow(AppGlobals.hwndContainer, 0);
    EXPECT_TRUE(Until(display, [&](const Screen& s) { return s.beeps == beeps + 1; }));
    AppGlobals.cViewers = 0;
}

TEST_F(MainWindowTest, ViewAndSortMenusCheckTheCurrentChoice) {
    const std::string archive = standardArchive();
    writeSettings(settings, 0x0009 | (2u << 11));  // icon view, sorted by length
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(7));
    openSubmenu(1320);
    openSubmenu(1330);
    // The checked items must follow the settings written above.
    EXPECT_TRUE(Until(display, [&](const Screen&) {
        return itemChecked(menuBar(), 1322) && !itemChecked(menuBar(), 1321) &&
               itemChecked(menuBar(), 1333) && !itemChecked(menuBar(), 1331);
    }));
    display.chooseMenuItem(menuBar(), 1321);
    display.chooseMenuItem(menuBar(), 1332);
    // The test waits for the details view to take effect before it opens the menus again.
    ASSERT_TRUE(Until(display, [](const Screen& s) {
        return ContainerOn(s)->viewAttributes == (CV_DETAIL | CA_DETAILSVIEWTITLES);
    }));
    openSubmenu(1320);
    openSubmenu(1330);
    EXPECT_TRUE(Until(display, [&](const Screen&) {
        return itemChecked(menuBar(), 1321) && !itemChecked(menuBar(), 1322) &&
               itemChecked(menuBar(), 1332) && !itemChecked(menuBar(), 1333);
    }));
}

// Right clicks show the same two pop-up menus again: none is left behind per click.
TEST_F(MainWindowTest, PopupMenusAreLoadedOnceAndShownAgain) {
    const std::string archive = standardArchive();
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(7));
    std::vector<HWND> shown;
    std::uint64_t createdAfterFirstRound = 0;
    for (int round = 0; round < 3; ++round) {
        // Row -1 right-clicks the empty area of the container and row 0 right-clicks a record.
        // Each round shows both pop-up menus once.
        for (LONG row : {-1L, 0L}) {
            display.contextMenu(AppGlobals.hwndContainer, row);
            ASSERT_TRUE(Until(display, [](const Screen& s) { return !s.popups.empty(); }));
            shown.push_back(display.screen().popups.back().menu);
            if (row < 0) {
                display.choosePopupItem(1321);  // Details view
            } else {
                display.dismissPopup();  // every item of the record's menu opens a window
            }
            ASSERT_TRUE(Until(display, [](const Screen& s) { return s.popups.empty(); }));
        }
        if (round == 0) {
            // The count of windows created so far is recorded after the first round. Later rounds
            // must add nothing to it.
            createdAfterFirstRound = display.screen().created;
        }
    }
    EXPECT_EQ(display.screen().created, createdAfterFirstRound);
    // The clicks alternate between the empty area and a record, so each shown menu must be the
    // same one shown two clicks earlier. Example: six clicks compare 2 with 0, 3 with 1, and so
    // on.
    for (std::size_t i = 2; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], shown[i - 2]) << "click " << i;
    }
}

// ---- Every command from each of its sources.

enum class Source { MenuBar, Popup, Key, Toolbar };

// One case is one command sent from one source. expect checks the command's effect, and before
// prepares the state when the command needs one.
struct CommandCase {
    const char* name;
    Source source;
    USHORT id;  // menu item, toolbar button or virtual key
    // Checks the command's effect on the running program and undoes what stays open.
    std::function<void(MainWindowTest&)> expect;
    // Runs before the command.
    std::function<void(MainWindowTest&)> before = nullptr;
};

class CommandSourcesTest : public MainWindowTest {
  public:
    // The archive counts as closed when the frame title is exactly "Kelvo" and the container has
    // no rows.
    void expectClosed() {
        EXPECT_TRUE(Until(display, [](const Screen& s) {
            return s.find(AppGlobals.hwndFrame)->text == "Kelvo" && ContainerOn(s)->rows.empty();
        }));
    }
    void expectDialogAndCancel(const std::string& title) {
        HWND dialog = waitForModal(title);
        ASSERT_NE(dialog, 0u) << title;
        display.click(display.screen().child(dialog, DID_CANCEL));
        EXPECT_TRUE(waitGone(dialog));
    }
    void expectMarked(std::size_t count) {
        EXPECT_TRUE(Until(display, [&](const Screen&) { return markedNames().size() == count; }))
            << markedNames().size();
    }
    // Answers No, so the archive survives for the steps that follow.
    void expectDeleteQuestionAndNo() {
        HWND box = waitForModal("Attention !");
        ASSERT_NE(box, 0u);
        EXPECT_EQ(display.screen().staticText(box),
                  "Are you sure that you want to delete the actual archive?");
        display.click(display.screen().child(box, MBID_NO));
        EXPECT_TRUE(waitGone(box));
    }
    // Each case starts its own program on a fresh archive. That program ends when program goes out
    // of scope, so no state carries over from one case to the next.
    void run(const CommandCase& c) {
        SCOPED_TRACE(c.name);
        const std::string archive = standardArchive();
        KelvoRun program(display, {"-i", settings, archive});
        ASSERT_TRUE(program.waitForListing(7));
        if (c.before) {
            c.before(*this);
        }
        switch (c.source) {
            case Source::MenuBar:
                display.chooseMenuItem(menuBar(), c.id);
                break;
            case Source::Popup:
                // Row -1 opens the pop-up menu of the container's empty area.
                display.contextMenu(AppGlobals.hwndContainer, -1);
                ASSERT_TRUE(Until(display, [](const Screen& s) { return !s.popups.empty(); }));
                display.choosePopupItem(c.id);
                break;
            case Source::Key:
                display.key(AppGlobals.hwndClient, c.id);
                break;
            case Source::Toolbar:
                display.click(button(c.id));
                break;
        }
        c.expect(*this);
    }
};

TEST_F(CommandSourcesTest, EveryCommandFromEachOfItsSources) {
    // These casts are valid because run passes the CommandSourcesTest object itself.
    auto closed = [](MainWindowTest& t) { static_cast<CommandSourcesTest&>(t).expectClosed(); };
    auto newDialog = [](MainWindowTest& t) {
        static_cast<CommandSourcesTest&>(t).expectDialogAndCancel("Create new archive");
    };
    auto markChoice = [](MainWindowTest& t) {
        static_cast<CommandSourcesTest&>(t).expectDialogAndCancel("Mark choice");
    };
    auto unmarkChoice = [](MainWindowTest& t) {
        static_cast<CommandSourcesTest&>(t).expectDialogAndCancel("Unmark choice");
    };
    auto allMarked = [](MainWindowTest& t) { static_cast<CommandSourcesTest&>(t).expectMarked(7); };
    auto deleteAsked = [](MainWindowTest& t) {
        static_cast<CommandSourcesTest&>(t).expectDeleteQuestionAndNo();
    };
    auto productInfo = [](MainWindowTest& t) {
        auto& self = static_cast<CommandSourcesTest&>(t);
        HWND dialog = self.waitForModal("Product Information");
        ASSERT_NE(dialog, 0u);
        self.display.click(self.pushButton(dialog, DID_OK));
        EXPECT_TRUE(self.waitGone(dialog));
    };
    // Gives a check that waits until the container shows the given view attributes.
    auto view = [](ULONG attributes) {
        return [attributes](MainWindowTest& t) {
            EXPECT_TRUE(Until(t.display, [&](const Screen& s) {
                return ContainerOn(s)->viewAttributes == attributes;
            }));
        };
    };
    // The expected order fits a byte-wise comparison: capitals sort before lowercase letters, and
    // "DOCS/" sorts before "DOCS/README.TXT".
    auto sortedByName = [](MainWindowTest& t) {
        const std::vector<std::string> byName{"DOCS/",       "DOCS/README.TXT", "README.TXT",
                                              "my file.TXT", "other.bin",       "readme.txt",
                                              "x*.TXT"};
        EXPECT_TRUE(Until(t.display, [&](const Screen& s) { return ShownNames(s) == byName; }))
            << ::testing::PrintToString(ShownNames(t.display.screen()));
    };

    // A command appears only with the sources the table lists. For example, deleting the archive
    // is tried from the menu bar and the pop-up only.
    const CommandCase cases[] = {
        {"New from the menu", Source::MenuBar, 1111, newDialog},
        {"New from the pop-up", Source::Popup, 1111, newDialog},
        {"New by F4", Source::Key, VK_F4, newDialog},
        {"New from the toolbar", Source::Toolbar, 100, newDialog},
        {"Close from the menu", Source::MenuBar, 1113, closed},
        {"Close from the pop-up", Source::Popup, 1113, closed},
        {"Close by F2", Source::Key, VK_F2, closed},
        {"Close from the toolbar", Source::Toolbar, 102, closed},
        {"Delete archive from the menu", Source::MenuBar, 1114, deleteAsked},
        {"Delete archive from the pop-up", Source::Popup, 1114, deleteAsked},
        {"Mark all from the menu", Source::MenuBar, 1131, allMarked},
        {"Mark all from the pop-up", Source::Popup, 1131, allMarked},
        {"Mark all from the toolbar", Source::Toolbar, 108, allMarked},
        {"Mark choice from the menu", Source::MenuBar, 1132, markChoice},
        {"Mark choice from the pop-up", Source::Popup, 1132, markChoice},
        {"Mark choice from the toolbar", Source::Toolbar, 109, markChoice},
        {"Unmark choice from the menu", Source::MenuBar, 1134, unmarkChoice},
        {"Unmark choice from the pop-up", Source::Popup, 1134, unmarkChoice},
        {"Unmark choice from the toolbar", Source::Toolbar, 111, unmarkChoice},
        {"Product information", Source::MenuBar, 1145, productInfo},
        {"Details view from the menu", Source::MenuBar, 1321,
         view(CV_DETAIL | CA_DETAILSVIEWTITLES)},
        {"Name view from the pop-up", Source::Popup, 1323, view(CV_NAME | CV_FLOW)},
        {"Text view from the menu", Source::MenuBar, 1324, view(CV_TEXT | CV_FLOW)},
        {"Sort by name from the menu", Source::MenuBar, 1332, sortedByName},
        {"Sort by name from the pop-up", Source::Popup, 1332, sortedByName},
    };
    for (const CommandCase& c : cases) {
        run(c);
    }
}

TEST_F(CommandSourcesTest, UnmarkAllFromEachSource) {
    auto markAll = [](MainWindowTest& t) {
        auto& self = static_cast<CommandSourcesTest&>(t);
        // Marking all from the menu bar first gives the Unmark all command something to undo.
        self.display.chooseMenuItem(self.menuBar(), 1131);
        self.expectMarked(7);
    };
    auto noneMarked = [](MainWindowTest& t) {
        static_cast<CommandSourcesTest&>(t).expectMarked(0);
    };
    const CommandCase cases[] = {
        {"from the menu", Source::MenuBar, 1133, noneMarked, markAll},
        {"from the pop-up", Source::Popup, 1133, noneMarked, markAll},
        {"from the toolbar", Source::Toolbar, 110, noneMarked, markAll},
    };
    for (const CommandCase& c : cases) {
        run(c);
    }
}

}  // namespace
}  // namespace kelvo::testing

namespace kelvo::testing {
namespace {

// A settings file the start could not read in full is named to the user, and left as it was.
TEST_F(ProgramFixture, ADamagedSettingsFileIsToldOfAndLeftAsItWas) {
    const std::string ini = settings + "/kelvo.ini";
    // The file holds bytes the start cannot read in full.
    const std::string damaged = "[Kelvo]\nAdd = u16:1\n\x01\x02 garbage \xff\nszTarget = \"/ho";
    std::ofstream(ini, std::ios::binary) << damaged;
    KelvoRun run(display, {"-i", settings});
    HWND box = 0;
    ASSERT_TRUE(Until(display,
                      [&](const Screen& s) { return (box = ModalTitled(s, "Attention !")) != 0; }));
    const Screen s = display.screen();
    // The message is the read-in-part text followed directly by the settings file's path.
    EXPECT_EQ(s.staticText(box), LoadText(text_id::kSettingsReadInPart) + ini);
    display.click(s.child(box, MBID_OK));
    // The main window is shown only after the message is dismissed.
    ASSERT_TRUE(Until(display, [](const Screen& s) { return s.shown(AppGlobals.hwndFrame); }));
    // The program is ended before the file is read, so anything it writes while shutting down is
    // part of the comparison.
    run.close();
    std::ifstream in(ini, std::ios::binary);
    // The settings file must be byte-identical to what was written before the start.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

}  // namespace
}  // namespace kelvo::testing
