// Menu bars, pop-up menus and accelerator keys, with the program's own menu and key tables.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/dialog_api.h"
#include "platform/display/scripted/scripted_display.h"
#include "resources/program_resources.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

// One record per message the client logged. For WM_CHAR, id is the key code from mp2's high word;
// for the other messages it is mp1's low word. source is mp2's low word, and menu is mp2 read as a
// handle.
struct Heard {
    ULONG msg;
    USHORT id;
    USHORT source;
    HWND menu;
};

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterProgramResources();
        SetDisplay(&display);
        // ClientProc is static and finds the fixture through current, so current must be set
        // before the window is created and starts getting messages.
        current = this;
        frame = thread.run([this] {
            WinRegisterClass(0, "MenuClient", ClientProc, 0, 0);
            ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MENU | FCF_ACCELTABLE;
            HWND f = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "MenuClient", "Menus", 0,
                                        0, 4000, &client);
            WinSetWindowPos(f, 0, 50, 50, 500, 300, SWP_MOVE | SWP_SIZE);
            return f;
        });
        menuBar = WinWindowFromID(frame, FID_MENU);
    }
    void TearDown() override {
        thread.stop();
        SetDisplay(nullptr);
    }

    // Runs on the window thread while the test thread reads heard, so each access takes the mutex.
    static MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        MenuTest* self = current;
        if (msg == WM_COMMAND || msg == WM_INITMENU || msg == WM_CHAR || msg == WM_MENUEND ||
            msg == WM_HELP) {
            // Key-up WM_CHARs return without logging or reaching the default procedure, so each
            // key press is logged once.
            if (msg == WM_CHAR && (SHORT1FROMMP(mp1) & KC_KEYUP) != 0) {
                return nullptr;
            }
            std::lock_guard lock(self->m);
            self->heard.push_back({msg, msg == WM_CHAR ? SHORT2FROMMP(mp2) : SHORT1FROMMP(mp1),
                                   SHORT1FROMMP(mp2), HWNDFROMMP(mp2)});
        }
        // On WM_INITMENU for submenu 1120, disables item 1123 before the submenu shows. The test
        // waits for that attribute to appear.
        if (msg == WM_INITMENU && SHORT1FROMMP(mp1) == 1120) {
            // As the main window does: items are set just before the submenu opens.
            WinSendMsg(HWNDFROMMP(mp2), MM_SETITEMATTR, MPFROM2SHORT(1123, TRUE),
                       MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    bool waitHeard(std::size_t count) {
        // Polls until enough records arrive and returns false if they never do.
        return Eventually([&] {
            std::lock_guard lock(m);
            return heard.size() >= count;
        });
    }
    std::vector<Heard> takeHeard() {
        std::lock_guard lock(m);
        // Empties the log, so the next waitHeard counts from zero.
        return std::exchange(heard, {});
    }

    static inline MenuTest* current = nullptr;
    ScriptedDisplay display;
    WindowThread thread;
    HWND frame = 0, client = 0, menuBar = 0;
    std::mutex m;
    std::vector<Heard> heard;
};

TEST_F(MenuTest, TheMenuBarShowsTheItemsAndTakesRoomFromTheClient) {
    ASSERT_NE(menuBar, 0u);
    Screen s = display.screen();
    const ScreenWindow* bar = s.find(menuBar);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->menu.size(), 4u);
    EXPECT_EQ(bar->menu[0].text, "~File");
    const MenuItem* add = s.menuItem(menuBar, 1121);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text, "~Add... \tF5");
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(client, &swp));
    // The client's height must match FrameClientRect for the same 500 by 300 frame with these
    // flags.
    RECTL expected = FrameClientRect(FCF_TITLEBAR | FCF_SIZEBORDER, 500, 300, true);
    EXPECT_EQ(swp.cy, expected.yTop - expected.yBottom);
}

TEST_F(MenuTest, OpeningASubmenuLetsTheOwnerSetItsItemsAndChoicesBecomeCommands) {
    display.openSubmenu(menuBar, 1120);
    ASSERT_TRUE(display.waitFor([&](const Screen& s) {
        const MenuItem* item = s.menuItem(menuBar, 1123);
        return item != nullptr && (item->attribute & MIA_DISABLED) != 0;
    }));
    // A disabled item sends no WM_COMMAND, so the log holds exactly two records; the size check
    // below proves it.
    display.chooseMenuItem(menuBar, 1123);  // disabled: nothing happens
    display.chooseMenuItem(menuBar, 1121);
    ASSERT_TRUE(waitHeard(2));
    std::vector<Heard> got = takeHeard();
    EXPECT_EQ(got[0].msg, WM_INITMENU);
    EXPECT_EQ(got[0].id, 1120);
    EXPECT_EQ(got[0].menu, menuBar);
    EXPECT_EQ(got[1].msg, WM_COMMAND);
    EXPECT_EQ(got[1].id, 1121);
    EXPECT_EQ(got[1].source, CMDSRC_MENU);
    EXPECT_EQ(got.size(), 2u);
    // Queried after the choices, to confirm the item stayed disabled.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(menuBar, MM_QUERYITEMATTR, MPFROM2SHORT(1123, TRUE),
                                    MPFROMSHORT(MIA_DISABLED))),
              MIA_DISABLED);
}

TEST_F(MenuTest, KeysInTheAcceleratorTableBecomeCommandsAndOthersStayKeys) {
    display.key(client, VK_F5);
    display.key(client, VK_F9);
    // F5 is in the table and becomes command 1121 from CMDSRC_ACCELERATOR. F9 and Ctrl+F2 are not,
    // so they arrive as WM_CHAR.
    display.key(client, VK_F2, KC_CTRL);  // F2 with Ctrl is not in the table
    ASSERT_TRUE(waitHeard(3));
    std::vector<Heard> got = takeHeard();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].msg, WM_COMMAND);
    EXPECT_EQ(got[0].id, 1121);
    EXPECT_EQ(got[0].source, CMDSRC_ACCELERATOR);
    EXPECT_EQ(got[1].msg, WM_CHAR);
    EXPECT_EQ(got[1].id, VK_F9);
    EXPECT_EQ(got[2].msg, WM_CHAR);
}

TEST_F(MenuTest, ADisabledFrameTakesNoAcceleratorKeys) {
    // With the frame disabled, F5 reaches the client as a plain WM_CHAR instead of a command.
    WinEnableWindow(frame, FALSE);
    display.key(client, VK_F5);
    ASSERT_TRUE(waitHeard(1));
    EXPECT_EQ(takeHeard()[0].msg, WM_CHAR);
    WinEnableWindow(frame, TRUE);
}

TEST_F(MenuTest, APopupMenuOpensAtItsPointAndItsChoiceReachesTheOwner) {
    HWND popup = thread.run([&] { return WinLoadMenu(client, 0, 1310); });
    ASSERT_NE(popup, 0u);
    // A loaded menu stays hidden until WinPopupMenu shows it.
    EXPECT_FALSE(display.screen().find(popup)->visible);
    POINTL origin{0, 0};
    // The expected pop-up position is the client's desktop origin plus the offset (10, 20).
    WinMapWindowPoints(client, HWND_DESKTOP, &origin, 1);
    ASSERT_TRUE(thread.run([&] {
        return WinPopupMenu(client, client, popup, 10, 20, 0,
                            PU_HCONSTRAIN | PU_VCONSTRAIN | PU_KEYBOARD);
    }));
    Screen s = display.screen();
    ASSERT_EQ(s.popups.size(), 1u);
    EXPECT_EQ(s.popups[0].x, origin.x + 10);
    EXPECT_EQ(s.popups[0].y, origin.y + 20);
    EXPECT_EQ(s.menuItem(popup, 1311)->text, "~Edit Comment");
    display.choosePopupItem(1112);
    ASSERT_TRUE(waitHeard(2));
    std::vector<Heard> got = takeHeard();
    EXPECT_EQ(got[0].msg, WM_COMMAND);
    EXPECT_EQ(got[0].id, 1112);
    // The command arrives before WM_MENUEND.
    EXPECT_EQ(got[1].msg, WM_MENUEND);
}

TEST_F(MenuTest, HelpItemsAreSystemCommandsForTheFrame) {
    // Static because the capture-less lambda below is converted to a window procedure pointer and
    // can reach state only through statics.
    static std::atomic<USHORT> systemCommand{0};
    static PFNWP framePrevious = nullptr;
    systemCommand = 0;
    // Installed on the frame's own thread, so no message finds the hook half set.
    thread.run([&] {
        framePrevious = WinSubclassWindow(frame, [](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) {
            if (msg == WM_SYSCOMMAND) {
                systemCommand = SHORT1FROMMP(mp1);
            }
            // Passes every message on to the frame's previous procedure, so the frame still
            // handles the command itself.
            return framePrevious(h, msg, mp1, mp2);
        });
        return 0;
    });
    display.chooseMenuItem(menuBar, SC_HELPINDEX);
    EXPECT_TRUE(Eventually([] { return systemCommand.load() == SC_HELPINDEX; }));
}

}  // namespace
}  // namespace kelvo::testing
