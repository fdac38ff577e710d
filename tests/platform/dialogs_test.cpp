// Dialogs from templates, modal loops and message boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/core/dialog_api.h"
#include "platform/core/resource_types.h"
#include "platform/core/tab_order.h"
#include "platform/core/window_table.h"
#include "platform/display/scripted/scripted_display.h"
#include "probe_window.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

// Four controls, each read as class, text, style, id, then x, y, cx and cy in dialog units. OK and
// Cancel are tab-stop push buttons, and OK is the BS_DEFAULT one that Enter presses. The static
// text has no tab stop. The button with id 17 lacks WS_VISIBLE, so it is created but stays hidden.
constexpr ControlTemplate kControls[] = {
    {WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, DID_OK, 8, 4, 40, 14},
    {WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, DID_CANCEL, 52, 4, 40, 14},
    {WC_STATIC, "Name:", WS_VISIBLE | SS_TEXT, 0xFFFF, 4, 40, 30, 8},
    {WC_BUTTON, "Hidden", BS_PUSHBUTTON, 17, 4, 60, 30, 8},
};
// kDialog has no WS_VISIBLE, so it is not shown at creation, yet the modal tests still find it
// visible once WinProcessDlg runs. Its empty string is the same value the first test hands to
// DialogUnitSize when it converts sizes.
constexpr DialogTemplate kDialog{
    4711, "A question", WS_CLIPSIBLINGS | FS_DLGBORDER, FCF_TITLEBAR, 10, 20, 120, 60,
    "",   kControls};

// Installs the scripted display as the screen for each test. `thread` hosts owners and dialogs;
// `other` hosts a second owner for the two-thread test.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDisplay(&display); }
    // Both window threads are stopped before SetDisplay(nullptr), so anything they still do with
    // their windows happens while the display is still installed.
    void TearDown() override {
        thread.stop();
        other.stop();
        SetDisplay(nullptr);
    }

    // A frame on `on` that owns dialogs.
    HWND makeFrame(WindowThread& on) {
        // The frame is created on `on`, so it belongs to that thread. It is placed at (100,100)
        // with size 400x300, and the first test's expected dialog x builds on that 100.
        return on.run([] {
            WinRegisterClass(0, "Owner", WinDefWindowProc, 0, 0);
            ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
            HWND client = 0;
            HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Owner", "Owner", 0,
                                            0, 1, &client);
            WinSetWindowPos(frame, 0, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE);
            return frame;
        });
    }

    // waitFor hands each screen snapshot to the predicate until it returns true. A match must be
    // modal, visible and titled `title`. If waitFor gives up, `found` stays 0, which callers check
    // with ASSERT_NE.
    HWND waitForModal(const std::string& title) {
        HWND found = 0;
        display.waitFor([&](const Screen& s) {
            for (const auto& [hwnd, w] : s.windows) {
                if (w.modal && w.text == title && w.visible) {
                    found = hwnd;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Creates the dialog, runs its modal loop and destroys it, all on the calling thread. It is
    // static so that thread.run lambdas can call it. It returns whatever ended the loop, such as
    // DID_CANCEL from the Cancel button.
    static ULONG RunDialog(HWND owner) {
        HWND dialog = WinCreateDlg(HWND_DESKTOP, owner, Proc, &kDialog, nullptr);
        ULONG result = WinProcessDlg(dialog);
        WinDestroyWindow(dialog);
        return result;
    }

    // Atomic because Proc writes it on the window thread while the test body reads it on the main
    // thread.
    static inline std::atomic<PVOID> initParam{nullptr};
    static MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        // For WM_INITDLG, mp2 carries the last argument of WinCreateDlg; the first test expects it
        // to be &param.
        if (msg == WM_INITDLG) {
            initParam = PVOIDFROMMP(mp2);
        }
        // Every other message gets default dialog processing, which supplies the Esc, Enter and
        // close behaviour that the key tests depend on.
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }

    ScriptedDisplay display;
    WindowThread thread;
    WindowThread other;
};

// Template x values count quarters of unit.cx, and y values count eighths of unit.cy. For example,
// if DialogUnitSize gave 8 by 16, the 120x60 dialog would be 240x120 and OK would sit at (16,8).
TEST_F(DialogTest, ATemplateBecomesAFrameWithItsControlsInDialogUnits) {
    HWND owner = makeFrame(thread);
    int param = 5;
    HWND dialog =
        thread.run([&] { return WinCreateDlg(HWND_DESKTOP, owner, Proc, &kDialog, &param); });
    ASSERT_NE(dialog, 0u);
    EXPECT_EQ(initParam.load(), &param);
    Screen s = display.screen();
    const ScreenWindow* d = s.find(dialog);
    EXPECT_EQ(d->text, "A question");
    EXPECT_TRUE(d->info.dialog);
    SIZEL unit = DialogUnitSize("");
    EXPECT_EQ(d->cx, 120 * unit.cx / 4);
    EXPECT_EQ(d->cy, 60 * unit.cy / 8);
    // The owner frame's x of 100 plus the template's x of 10 converted to pixels; the dialog is
    // placed relative to the owner, not the desktop.
    EXPECT_EQ(d->x, 100 + 10 * unit.cx / 4);  // measured from the owner's frame
    HWND ok = s.child(dialog, DID_OK);
    ASSERT_NE(ok, 0u);
    // Child controls are placed relative to the dialog and converted the same way as the dialog
    // itself.
    EXPECT_EQ(s.find(ok)->x, 8 * unit.cx / 4);
    EXPECT_EQ(s.find(ok)->y, 4 * unit.cy / 8);
    EXPECT_EQ(s.find(ok)->cx, 40 * unit.cx / 4);
    EXPECT_EQ(s.find(s.child(dialog, 0xFFFF))->text, "Name:");
    EXPECT_FALSE(s.find(s.child(dialog, 17))->visible);
    // OK at x 8 and Cancel at x 52 share the line y 4, so the leftmost one, OK, gets the focus
    // first. The static text has no WS_TABSTOP and is skipped.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), ok);  // the first tab stop as a user reads it
    // The dialog is destroyed on the thread that created it.
    thread.run([&] { return WinDestroyWindow(dialog); });
}

// The numbers after each handle are read as x, y, width and height, and y grows upward. In the
// first case, stop 1 at y 44 comes before stop 5 at y 26, then the buttons at y 4 go left to right
// by x: 6, 62, 118.
TEST(TabOrderTest, TabVisitsControlsAsAUserReadsTheDialog) {
    struct Case {
        const char* name;
        std::vector<TabStop> stops;  // in template order
        std::vector<HWND> expected;
    };
    // Controls share a line when their vertical spans overlap. In the second case, stop 1 covers
    // 183 to 197 and stop 2 covers 186 to 194, so they order by x, giving 2 then 1. Equal
    // positions keep template order, and an empty list gives an empty order.
    const Case cases[] = {
        // Buttons first in the template, a check box above them last.
        {"name dialog",
         {{1, 53, 44, 121, 8},
          {2, 6, 4, 53, 14},
          {3, 62, 4, 53, 14},
          {4, 118, 4, 53, 14},
          {5, 23, 26, 147, 10}},
         {1, 5, 2, 3, 4}},
        // A taller button beside an entry field shares its line; right to left in the template.
        {"one line of mixed heights",
         {{1, 176, 183, 69, 14}, {2, 43, 186, 127, 8}, {3, 14, 160, 28, 10}},
         {2, 1, 3}},
        // Two columns read line by line.
        {"two columns",
         {{1, 110, 23, 84, 10}, {2, 18, 11, 84, 10}, {3, 18, 23, 84, 10}, {4, 110, 11, 84, 10}},
         {3, 1, 2, 4}},
        {"same place keeps the template order", {{7, 5, 5, 10, 10}, {6, 5, 5, 10, 10}}, {7, 6}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadingOrder(c.stops), c.expected) << c.name;
    }
}

// thread.run blocks until the modal loop returns, so it runs inside std::async. That leaves the
// main thread free to inspect the screen and click.
TEST_F(DialogTest, AModalDialogDisablesItsOwnerUntilAButtonEndsIt) {
    HWND owner = makeFrame(thread);
    auto result = std::async(std::launch::async,
                             [&] { return thread.run([&] { return RunDialog(owner); }); });
    HWND dialog = waitForModal("A question");
    ASSERT_NE(dialog, 0u);
    EXPECT_FALSE(display.screen().find(owner)->enabled);
    display.click(display.screen().child(dialog, DID_CANCEL));
    EXPECT_EQ(result.get(), DID_CANCEL);
    EXPECT_TRUE(display.screen().find(owner)->enabled);
    // RunDialog destroys the dialog after its loop, so the handle is no longer a window.
    EXPECT_FALSE(WinIsWindow(0, dialog));
}

// A dialog that does its work in WM_INITDLG and ends there is never shown, its loop returns the
// result at once, and the same dialog's next loop runs as usual.
TEST_F(DialogTest, ADialogDismissedDuringItsInitialisationIsNeverShown) {
    HWND owner = makeFrame(thread);
    // Identical to kDialog except for WS_VISIBLE, so the dialog staying hidden comes from the
    // dismissal, not from a missing style.
    constexpr DialogTemplate kVisible{
        4712, "At once", WS_VISIBLE | WS_CLIPSIBLINGS | FS_DLGBORDER, FCF_TITLEBAR, 10, 20, 120, 60,
        "",   kControls};
    // A lambda with no captures converts to the PFNWP function pointer. It dismisses with 7 while
    // still inside WM_INITDLG.
    static constexpr PFNWP dismissing = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_INITDLG) {
            WinDismissDlg(hwnd, 7);
            return MRFROMLONG(TRUE);
        }
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    };
    HWND dialog = 0;
    const ULONG result = thread.run([&] {
        dialog = WinCreateDlg(HWND_DESKTOP, owner, dismissing, &kVisible, nullptr);
        // Creation and loop run in one call, so the WM_INITDLG dismissal happens before
        // WinProcessDlg starts.
        return WinProcessDlg(dialog);
    });
    EXPECT_EQ(result, 7u);
    const Screen s = display.screen();
    // The dismissed dialog still exists; dismissal hid it but did not destroy it, which is why it
    // can be run again below.
    ASSERT_NE(s.find(dialog), nullptr);
    EXPECT_FALSE(s.find(dialog)->visible);
    EXPECT_FALSE(s.find(dialog)->modal);
    EXPECT_TRUE(s.find(owner)->enabled);

    // The same handle is run again. The test expects this loop to stay open until Cancel, rather
    // than ending at once with 7.
    auto again = std::async(std::launch::async,
                            [&] { return thread.run([&] { return WinProcessDlg(dialog); }); });
    ASSERT_EQ(waitForModal("At once"), dialog);
    display.click(display.screen().child(dialog, DID_CANCEL));
    EXPECT_EQ(again.get(), DID_CANCEL);
    thread.run([&] { return WinDestroyWindow(dialog); });
}

TEST_F(DialogTest, KeysEndTheDialogAsTheDefaultHandlingSays) {
    // Esc and the window's close give Cancel; Enter presses the default button.
    struct Case {
        const char* how;
        USHORT expected;
    };
    // Each case starts a fresh RunDialog on the same owner. The previous dialog was destroyed, so
    // waitForModal finds the new one by its title.
    const Case cases[] = {{"esc", DID_CANCEL}, {"close", DID_CANCEL}, {"enter", DID_OK}};
    HWND owner = makeFrame(thread);
    for (const Case& c : cases) {
        auto result = std::async(std::launch::async,
                                 [&] { return thread.run([&] { return RunDialog(owner); }); });
        HWND dialog = waitForModal("A question");
        ASSERT_NE(dialog, 0u);
        std::string how = c.how;
        if (how == "esc") {
            display.key(dialog, VK_ESC);
        } else if (how == "close") {
            display.close(dialog);
        } else {
            display.key(dialog, VK_ENTER);
        }
        EXPECT_EQ(result.get(), c.expected) << how;
    }
}

TEST_F(DialogTest, EnterDoesNothingWhileTheDefaultButtonIsDisabled) {
    HWND owner = makeFrame(thread);
    auto result = std::async(std::launch::async,
                             [&] { return thread.run([&] { return RunDialog(owner); }); });
    HWND dialog = waitForModal("A question");
    ASSERT_NE(dialog, 0u);
    HWND ok = display.screen().child(dialog, DID_OK);
    // OK is disabled from the main thread while the dialog's loop runs on the window thread.
    WinEnableWindow(ok, FALSE);
    display.key(dialog, VK_ENTER);
    // A Tab posted behind the Enter proves the Enter was handled and left the dialog open.
    HWND focusBefore = display.screen().focus;
    display.key(dialog, VK_TAB);
    ASSERT_TRUE(display.waitFor([&](const Screen& now) { return now.focus != focusBefore; }));
    // A zero-length wait checks without blocking that the loop has not returned.
    EXPECT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    WinEnableWindow(ok, TRUE);
    // With OK enabled again, the same Enter now ends the loop with DID_OK.
    display.key(dialog, VK_ENTER);
    EXPECT_EQ(result.get(), DID_OK);
}

TEST_F(DialogTest, ADialogAndAMessageBoxOnTwoThreadsEachDisableOnlyTheirOwner) {
    HWND frameA = makeFrame(thread);
    HWND frameB = makeFrame(other);
    auto dialogResult = std::async(std::launch::async,
                                   [&] { return thread.run([&] { return RunDialog(frameA); }); });
    HWND dialog = waitForModal("A question");
    ASSERT_NE(dialog, 0u);
    // The message box is asked from a thread that owns no windows at all.
    auto answer = std::async(std::launch::async, [&] {
        // Runs on a std::async thread, not on `other`, with frameB as owner. Only frameB should be
        // affected by this box.
        return WinMessageBox(HWND_DESKTOP, frameB, "Delete it?", "Attention !", 0,
                             MB_YESNO | MB_ICONQUESTION);
    });
    HWND box = waitForModal("Attention !");
    ASSERT_NE(box, 0u);
    Screen s = display.screen();
    // While both modal windows run, each one's owner is disabled.
    EXPECT_FALSE(s.find(frameA)->enabled);
    EXPECT_FALSE(s.find(frameB)->enabled);
    // Answering the box re-enables frameB, but frameA stays disabled because its dialog's loop is
    // still open.
    display.click(s.child(box, MBID_NO));
    EXPECT_EQ(answer.get(), MBID_NO);
    s = display.screen();
    EXPECT_TRUE(s.find(frameB)->enabled);
    EXPECT_FALSE(s.find(frameA)->enabled);  // its own dialog still runs
    display.click(s.child(dialog, DID_OK));
    EXPECT_EQ(dialogResult.get(), DID_OK);
    EXPECT_TRUE(display.screen().find(frameA)->enabled);
}

TEST_F(DialogTest, TwoModalWindowsOnOneOwnerKeepItDisabledUntilBothEnd) {
    HWND owner = makeFrame(thread);
    // Both message boxes come from separate std::async threads and name the same owner.
    auto first = std::async(std::launch::async, [&] {
        return WinMessageBox(HWND_DESKTOP, owner, "one", "First", 0, MB_OK);
    });
    HWND box1 = waitForModal("First");
    auto second = std::async(std::launch::async, [&] {
        return WinMessageBox(HWND_DESKTOP, owner, "two", "Second", 0, MB_OK);
    });
    HWND box2 = waitForModal("Second");
    display.click(display.screen().child(box1, MBID_OK));
    EXPECT_EQ(first.get(), MBID_OK);
    // Ending the first box must not re-enable the owner while the second is still open.
    EXPECT_FALSE(display.screen().find(owner)->enabled);
    display.click(display.screen().child(box2, MBID_OK));
    EXPECT_EQ(second.get(), MBID_OK);
    EXPECT_TRUE(display.screen().find(owner)->enabled);
}

// A table row: the style bits passed to WinMessageBox, the expected button captions in child
// order, the caption of the BS_DEFAULT button, and the answer Esc gives.
struct BoxCase {
    ULONG style;
    std::vector<std::string> buttons;
    std::string defaultButton;
    USHORT escAnswer;  // 0: Esc does nothing
};

// A thread without a queue gets one only while its question is open; an anchor block it had
// before stays its own.
TEST_F(DialogTest, AQuestionFromAThreadWithoutAQueueLeavesTheThreadAsItWas) {
    // The test runs twice, once with a thread that calls WinInitialize first and once with a
    // thread that has nothing.
    for (bool anchored : {false, true}) {
        SCOPED_TRACE(anchored ? "with an anchor block" : "bare");
        auto asker = std::async(std::launch::async, [&] {
            HAB hab = anchored ? WinInitialize(0) : 0;
            // No owner is given, so no frame is disabled. The box must run on a thread the test
            // made itself.
            ULONG answer = WinMessageBox(HWND_DESKTOP, 0, "Go on?", "Queueless", 0, MB_OK);
            // The anchor block still takes a queue of its own; a bare thread has none made.
            bool anchorKept = anchored ? WinCreateMsgQueue(hab, 0) != 0 : true;
            // After the box, a bare thread must again have no queue in CurrentThread().
            bool keptNoQueue = anchored || !CurrentThread().queue;
            if (anchored) {
                // The anchor block is ended before the thread's task returns.
                WinTerminate(hab);
            }
            return std::tuple{answer, anchorKept, keptNoQueue};
        });
        HWND box = waitForModal("Queueless");
        ASSERT_NE(box, 0u);
        // On an MB_OK box, Esc answers with MBID_OK, as the first BoxCase row also expects.
        display.key(box, VK_ESC);
        auto [answer, anchorKept, keptNoQueue] = asker.get();
        EXPECT_EQ(answer, MBID_OK);
        EXPECT_TRUE(anchorKept);
        EXPECT_TRUE(keptNoQueue);
        // The box's window has left the screen; no other window exists in this test.
        EXPECT_TRUE(display.waitFor([](const Screen& s) { return s.windows.empty(); }));
    }
}

TEST_F(DialogTest, MessageBoxesShowTheirButtonsAndAnswer) {
    const BoxCase cases[] = {
        {MB_OK | MB_ERROR, {"OK"}, "OK", MBID_OK},
        {MB_YESNO | MB_ICONQUESTION, {"Yes", "No"}, "Yes", 0},
        {MB_YESNO | MB_DEFBUTTON2, {"Yes", "No"}, "No", 0},
        {MB_YESNOCANCEL | MB_WARNING, {"Yes", "No", "Cancel"}, "Yes", MBID_CANCEL},
        {MB_RETRYCANCEL | MB_ERROR, {"Retry", "Cancel"}, "Retry", MBID_CANCEL},
    };
    for (const BoxCase& c : cases) {
        auto answer = std::async(std::launch::async, [&] {
            // Runs on the window thread with no owner, so `thread` must serve the box's loop.
            return thread.run([&] {
                return WinMessageBox(HWND_DESKTOP, 0, "Question text", "Title", 0, c.style);
            });
        });
        HWND box = waitForModal("Title");
        ASSERT_NE(box, 0u);
        Screen s = display.screen();
        EXPECT_TRUE(s.find(box)->info.messageBox);
        EXPECT_EQ(s.find(box)->info.messageStyle, c.style);
        EXPECT_EQ(s.staticText(box), "Question text");
        std::vector<std::string> buttons;
        std::string defaultButton;
        HWND first = 0;
        // Children are walked in order, so the captions come out in button order and `first` is
        // the first button found.
        for (HWND child : s.children(box)) {
            const ScreenWindow* w = s.find(child);
            if (w->info.kind == WindowKind::Button) {
                buttons.push_back(w->text);
                first = first == 0 ? child : first;
                if ((w->info.style & BS_DEFAULT) != 0) {
                    defaultButton = w->text;
                }
            }
        }
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(defaultButton, c.defaultButton);
        display.key(box, VK_ESC);
        // A nonzero escAnswer means Esc ends the box; the Tab check applies only to boxes that Esc
        // leaves open.
        if (c.escAnswer != 0) {
            EXPECT_EQ(answer.get(), c.escAnswer);
            continue;
        }
        // Esc left the question open: a Tab posted after it moves the focus, and the question
        // still waits; the first button answers it.
        HWND focusBefore = display.screen().focus;
        display.key(box, VK_TAB);
        ASSERT_TRUE(display.waitFor([&](const Screen& now) { return now.focus != focusBefore; }));
        EXPECT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        display.click(first);
        // `s` is the snapshot taken before Esc. The first button's id is still its id, so a Yes/No
        // box answers with the Yes button's id.
        EXPECT_EQ(answer.get(), static_cast<ULONG>(s.find(first)->info.id));
    }
}

// A modeless dialog: loaded, then served by the thread's ordinary loop; the user minimises and
// restores it, and it hears WM_MINMAXFRAME before each change; WinDismissDlg hides it.
struct MinMaxLog {
    std::vector<ULONG> changes;  // the SWP_MINIMIZE or SWP_RESTORE of each WM_MINMAXFRAME
    std::vector<bool> minimizedWhenAsked;
    int commands = 0;
};
// A global, because ModelessProc is a plain function with no instance. The test resets it at the
// start.
MinMaxLog minMaxLog;

MRESULT ModelessProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_MINMAXFRAME) {
        // mp1 points to the SWP of the change about to happen; its fl names minimise or restore.
        const auto* swp = static_cast<const SWP*>(PVOIDFROMMP(mp1));
        minMaxLog.changes.push_back(swp->fl & (SWP_MINIMIZE | SWP_RESTORE));
        SWP now;
        // Querying the position at this moment gives the state before the change. The test expects
        // false before minimising and true before restoring.
        WinQueryWindowPos(hwnd, &now);
        minMaxLog.minimizedWhenAsked.push_back((now.fl & SWP_MINIMIZE) != 0);
        return MRFROMLONG(FALSE);
    }
    // The command from button 17 is counted and returned here, without going on to WinDefDlgProc.
    if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 17) {
        ++minMaxLog.commands;
        return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

constexpr ControlTemplate kModelessControls[] = {
    {WC_BUTTON, "Go", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 17, 4, 4, 40, 14},
};
// WS_VISIBLE shows the dialog at creation with no modal loop, and FCF_MINBUTTON gives it a
// minimise button.
constexpr DialogTemplate kModeless{4712,
                                   "Working",
                                   WS_VISIBLE | FS_DLGBORDER,
                                   FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON,
                                   10,
                                   20,
                                   120,
                                   30,
                                   "",
                                   kModelessControls};

TEST_F(DialogTest, AModelessDialogIsServedByTheOrdinaryLoopAndCanBeMinimised) {
    minMaxLog = MinMaxLog{};
    HWND owner = makeFrame(thread);
    // No WinProcessDlg is called: the window thread's own message loop serves the dialog.
    HWND dialog = thread.run(
        [&] { return WinCreateDlg(HWND_DESKTOP, owner, ModelessProc, &kModeless, nullptr); });
    ASSERT_NE(dialog, 0u);
    Screen s = display.screen();
    EXPECT_TRUE(s.shown(dialog));
    EXPECT_FALSE(s.find(dialog)->modal);
    EXPECT_TRUE(s.find(owner)->enabled);  // nothing modal: the owner still takes input

    display.click(s.child(dialog, 17));
    // Eventually polls. minMaxLog is read through thread.run, on the same thread that writes it.
    ASSERT_TRUE(Eventually([&] { return thread.run([] { return minMaxLog.commands; }) == 1; }));

    display.minimize(dialog);
    ASSERT_TRUE(display.waitFor([&](const Screen& now) { return now.find(dialog)->minimized; }));
    // The dialog is already minimised, so this second request adds no entry to `changes`.
    display.minimize(dialog);  // already minimised: nothing to announce
    display.restore(dialog);
    ASSERT_TRUE(display.waitFor([&](const Screen& now) { return !now.find(dialog)->minimized; }));
    // An empty round trip on the window thread waits until it has handled the earlier messages
    // before the log is read below.
    thread.run([] { return 0; });
    EXPECT_EQ(minMaxLog.changes, (std::vector<ULONG>{SWP_MINIMIZE, SWP_RESTORE}));
    EXPECT_EQ(minMaxLog.minimizedWhenAsked, (std::vector<bool>{false, true}));

    // For a dialog with no modal loop, WinDismissDlg hides it; the next lines check that it is
    // hidden but still a window.
    thread.run([&] { return WinDismissDlg(dialog, 1); });
    EXPECT_FALSE(display.screen().shown(dialog));
    EXPECT_TRUE(thread.run([&] { return WinIsWindow(0, dialog); }));
    thread.run([&] { return WinDestroyWindow(dialog); });
}

}  // namespace
}  // namespace kelvo::testing
