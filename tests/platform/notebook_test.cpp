// The notebook as a model: pages inserted in order with their tab texts and windows, the page on
// top shown and the others hidden, pages turned by the program (silently) or by the user (told
// as BKN_PAGESELECTED), and the screen's view of it.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/advanced_control_constants.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/notebook_constants.h"
#include "platform/display/scripted/scripted_display.h"
#include "probe_window.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

constexpr USHORT kId = 2501;

class NotebookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDisplay(&display);
        owner = thread.run(
            [&] { return CreateProbe(&recorder, HWND_DESKTOP, WS_VISIBLE, 0, 600, 400); });
        notebook = thread.run([&] {
            return WinCreateWindow(owner, WC_NOTEBOOK, "",
                                   WS_VISIBLE | WS_TABSTOP | BKS_MAJORTABRIGHT, 10, 40, 500, 300,
                                   owner, HWND_TOP, kId, nullptr, nullptr);
        });
        ASSERT_NE(notebook, 0u);
    }
    void TearDown() override {
        thread.run([&] { WinDestroyWindow(owner); });
        thread.stop();
        SetDisplay(nullptr);
    }

    static ULONG send(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        return LONGFROMMR(WinSendMsg(hwnd, msg, mp1, mp2));
    }
    ULONG insert(ULONG reference, USHORT order) {
        return send(notebook, BKM_INSERTPAGE, MPFROMLONG(reference),
                    MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE, order));
    }
    // A page window as the notebook's dialog makes it: a hidden child of the notebook's owner.
    HWND pageWindow() {
        return thread.run([&] {
            return WinCreateWindow(owner, "Probe", "", 0, 0, 0, 400, 250, owner, HWND_TOP, 0,
                                   nullptr, nullptr);
        });
    }
    ULONG page(USHORT which, ULONG reference = 0) {
        return send(notebook, BKM_QUERYPAGEID, MPFROMLONG(reference), MPFROM2SHORT(which, 0));
    }
    NotebookView shown() {
        const Screen s = display.screen();
        return s.find(notebook)->notebook;
    }
    bool visible(HWND hwnd) {
        const Screen s = display.screen();
        return s.find(hwnd)->visible;
    }
    std::vector<ULONG> selections() {
        std::lock_guard lock(mutex);
        return selections_;
    }
    void drain() {
        thread.run([] {});
    }

    ScriptedDisplay display;
    WindowThread thread;
    HWND owner = 0;
    HWND notebook = 0;
    std::mutex mutex;
    std::vector<ULONG> selections_;  // the page id told with each BKN_PAGESELECTED
    ProbeFn recorder = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == kId) {
            EXPECT_EQ(SHORT2FROMMP(mp1), BKN_PAGESELECTED);
            std::lock_guard lock(mutex);
            selections_.push_back(LONGFROMMP(mp2));
            return nullptr;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
};

TEST_F(NotebookTest, PagesComeInTheirOrderWithTabTextsAndWindows) {
    const ULONG first = insert(0, BKA_LAST);
    const ULONG third = insert(0, BKA_LAST);
    const ULONG second = insert(first, BKA_NEXT);
    const ULONG zeroth = insert(0, BKA_FIRST);
    for (ULONG id : {first, second, third, zeroth}) {
        EXPECT_NE(id, 0u);
    }
    EXPECT_EQ(insert(999, BKA_NEXT), 0u);  // no such page
    EXPECT_EQ(insert(0, BKA_TOP), 0u);     // not an order for inserting
    const std::vector<std::pair<ULONG, std::string>> tabs = {
        {zeroth, "~Setup"}, {first, "~Container"}, {second, "~Add"}, {third, "~Extract"}};
    std::vector<HWND> windows;
    for (const auto& [id, text] : tabs) {
        EXPECT_EQ(send(notebook, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(text.c_str())), TRUE);
        windows.push_back(pageWindow());
        EXPECT_EQ(send(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(windows.back())),
                  TRUE);
        EXPECT_EQ(send(notebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(id)), windows.back());
    }
    EXPECT_EQ(send(notebook, BKM_SETTABTEXT, MPFROMLONG(999), MPFROMP("x")),
              static_cast<ULONG>(FALSE));

    // The first page inserted came on top and stays there as pages are put before it.
    EXPECT_EQ(page(BKA_TOP), first);
    EXPECT_EQ(page(BKA_FIRST), zeroth);
    EXPECT_EQ(page(BKA_LAST), third);
    EXPECT_EQ(page(BKA_NEXT, first), second);
    EXPECT_EQ(page(BKA_PREV, first), zeroth);
    EXPECT_EQ(page(BKA_PREV, zeroth), 0u);
    EXPECT_EQ(shown(), (NotebookView{{{"~Setup", windows[0]},
                                      {"~Container", windows[1]},
                                      {"~Add", windows[2]},
                                      {"~Extract", windows[3]}},
                                     1}));
    // Only the page on top shows its window, which lies over the notebook: top-left corners
    // together.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(visible(windows[i]), i == 1) << i;
        SWP swp;
        ASSERT_TRUE(WinQueryWindowPos(windows[i], &swp));
        EXPECT_EQ(swp.x, 10);
        EXPECT_EQ(swp.y + swp.cy, 40 + 300);
    }
}

TEST_F(NotebookTest, TurningByTheProgramIsSilentAndByTheUserIsTold) {
    std::vector<ULONG> ids;
    std::vector<HWND> windows;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(insert(0, BKA_LAST));
        windows.push_back(pageWindow());
        send(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids.back()), MPFROMHWND(windows.back()));
    }
    EXPECT_EQ(send(notebook, BKM_TURNTOPAGE, MPFROMLONG(ids[2])), TRUE);
    EXPECT_EQ(send(notebook, BKM_TURNTOPAGE, MPFROMLONG(999)), static_cast<ULONG>(FALSE));
    EXPECT_EQ(page(BKA_TOP), ids[2]);
    display.turnToPage(notebook, 1);  // the user clicks the second tab
    display.turnToPage(notebook, 1);  // already on top: nothing to tell
    display.turnToPage(notebook, 7);  // no such tab
    drain();
    EXPECT_EQ(page(BKA_TOP), ids[1]);
    EXPECT_EQ(shown().top, 1);
    EXPECT_FALSE(visible(windows[0]));
    EXPECT_TRUE(visible(windows[1]));
    EXPECT_FALSE(visible(windows[2]));
    EXPECT_EQ(selections(), (std::vector<ULONG>{ids[1]}));
}

}  // namespace
}  // namespace kelvo::testing
