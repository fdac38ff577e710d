// A window's own state is touched only on its owner thread: the calls that may come from anywhere
// carry themselves over, and in debug builds a direct touch from another thread stops the program.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/owner_thread.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

HWND CreateButton() {
    return WinCreateWindow(HWND_OBJECT, WC_BUTTON, "Push", BS_PUSHBUTTON, 0, 0, 40, 20, HWND_OBJECT,
                           HWND_TOP, 1, nullptr, nullptr);
}

TEST(OwnerThread, OnlyALiveWindowOfAnotherThreadCounts) {
    WindowThread a, b;
    HWND theirs = b.run([] { return CreateButton(); });
    HWND mine = a.run([] { return CreateButton(); });
    a.run([&] {
        EXPECT_FALSE(OwnedByOtherThread(mine));
        EXPECT_TRUE(OwnedByOtherThread(theirs));
        // Handles that name no window of anyone: a send to them does nothing, from anywhere.
        EXPECT_FALSE(OwnedByOtherThread(0));
        EXPECT_FALSE(OwnedByOtherThread(HWND_DESKTOP));
        EXPECT_FALSE(OwnedByOtherThread(HWND_OBJECT));
    });
    // A thread without a queue owns nothing.
    EXPECT_TRUE(OwnedByOtherThread(mine));
    b.run([&] { WinDestroyWindow(theirs); });
    a.run([&] { EXPECT_FALSE(OwnedByOtherThread(theirs)); });
    a.run([&] { WinDestroyWindow(mine); });
}

TEST(OwnerThread, CallsCarriedOverToTheOwnerAreAllowedFromAnyThread) {
    WindowThread b;
    HWND button = b.run([] { return CreateButton(); });
    // From this thread, which has no queue: every one of these runs on b.
    EXPECT_TRUE(WinSetWindowText(button, "Other"));
    char text[16] = {};
    EXPECT_EQ(WinQueryWindowText(button, sizeof text, text), 5);
    EXPECT_STREQ(text, "Other");
    EXPECT_TRUE(WinSetWindowULong(button, QWL_USER, 7));
    EXPECT_EQ(WinQueryWindowULong(button, QWL_USER), 7u);
    EXPECT_TRUE(WinEnableWindow(button, FALSE));
    EXPECT_TRUE(WinSetWindowPos(button, 0, 1, 2, 30, 10, SWP_MOVE | SWP_SIZE));
    WinSendMsg(button, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    EXPECT_TRUE(WinPostMsg(button, WM_NULL, nullptr, nullptr));
    EXPECT_TRUE(WinDestroyWindow(button));
    EXPECT_FALSE(WinIsWindow(0, button));
}

struct WrongThreadTouch {
    std::string name;
    std::function<void(HWND)> touch;
};

void PrintTo(const WrongThreadTouch& touch, std::ostream* out) {
    *out << touch.name;
}

class OwnerThreadAssertion : public ::testing::TestWithParam<WrongThreadTouch> {};

TEST_P(OwnerThreadAssertion, StopsATouchOfAnotherThreadsWindow) {
#ifdef NDEBUG
    GTEST_SKIP() << "owner-thread assertions are compiled into debug builds only";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            WindowThread b;
            HWND button = b.run([] { return CreateButton(); });
            GetParam().touch(button);
        },
        "touched on a thread that does not own it");
}

INSTANTIATE_TEST_SUITE_P(
    Touches, OwnerThreadAssertion,
    ::testing::Values(WrongThreadTouch{"Painting",
                                       [](HWND hwnd) {
                                           WinEndPaint(WinBeginPaint(hwnd, 0, nullptr));
                                       }},
                      // A subclass that calls the procedure it replaced on the wrong thread.
                      WrongThreadTouch{"ControlProcedure",
                                       [](HWND hwnd) {
                                           PFNWP proc = WinSubclassWindow(hwnd, WinDefWindowProc);
                                           proc(hwnd, BM_QUERYCHECK, nullptr, nullptr);
                                       }},
                      WrongThreadTouch{"ModalLoop", [](HWND hwnd) { WinProcessDlg(hwnd); }}),
    [](const ::testing::TestParamInfo<WrongThreadTouch>& info) { return info.param.name; });

}  // namespace
}  // namespace kelvo::testing
