// The slider as a model: its increments from the control data, ticks and scale texts, the arm
// placed by the program (silently) and moved by the user (told as SLN_CHANGE), and the screen.
#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/advanced_control_constants.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/slider_constants.h"
#include "platform/display/scripted/scripted_display.h"
#include "probe_window.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

constexpr USHORT kId = 2205;
// Passed as the control data. The tests expect the first value, 3, to set the increment count
// (increments 0 to 2). They read no effect of the second value.
constexpr std::array<USHORT, 2> kScales = {3, 30};
using Change = std::pair<USHORT, ULONG>;  // notify code, arm

class SliderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDisplay(&display);
        owner = thread.run(
            [&] { return CreateProbe(&recorder, HWND_DESKTOP, WS_VISIBLE, 0, 400, 300); });
        slider = thread.run([&] {
            // The span is local to the lambda, so the slider must read it during WinCreateWindow.
            const std::span<const USHORT> scales = kScales;
            return WinCreateWindow(
                owner, WC_SLIDER, "",
                WS_VISIBLE | SLS_HORIZONTAL | SLS_SNAPTOINCREMENT | SLS_BUTTONSLEFT, 0, 0, 200, 40,
                owner, HWND_TOP, kId, const_cast<std::span<const USHORT>*>(&scales), nullptr);
        });
        ASSERT_NE(slider, 0u);
    }
    void TearDown() override {
        thread.run([&] { WinDestroyWindow(owner); });
        thread.stop();
        SetDisplay(nullptr);
    }

    // The message is sent from the test thread to the slider, which lives on the window thread.
    // The result is narrowed with LONGFROMMR.
    ULONG send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        return LONGFROMMR(WinSendMsg(slider, msg, mp1, mp2));
    }
    ULONG arm() {
        return send(SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE));
    }
    // Sets the arm's position in increments. Out-of-range values are clamped; see the cases below.
    BOOL place(LONG increment) {
        return static_cast<BOOL>(send(SLM_SETSLIDERINFO,
                                      MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE),
                                      MPFROMLONG(static_cast<ULONG>(increment))));
    }
    // Reads the slider from a display snapshot and assumes find returns it.
    SliderView shownView() {
        const Screen s = display.screen();
        return s.find(slider)->slider;
    }
    std::vector<Change> changes() {
        std::lock_guard lock(mutex);
        return changes_;
    }
    // Runs an empty task on the window thread and waits for it, so notifications queued before it
    // are recorded before changes() reads them.
    void drain() {
        thread.run([] {});
    }

    ScriptedDisplay display;
    WindowThread thread;
    HWND owner = 0;
    HWND slider = 0;
    std::mutex mutex;
    std::vector<Change> changes_;
    // Records (notify code, arm) for WM_CONTROL from kId and handles no further. It takes the
    // mutex because it runs on the window thread while the test thread reads changes_.
    ProbeFn recorder = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == kId) {
            std::lock_guard lock(mutex);
            changes_.emplace_back(SHORT2FROMMP(mp1), LONGFROMMP(mp2));
            return nullptr;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
};

TEST_F(SliderTest, TicksAndScaleTextsAreKeptPerIncrementAndShown) {
    EXPECT_EQ(shownView().increments, 3);
    for (USHORT tick = 0; tick < 3; ++tick) {
        // Tick t gets size 4 + t, giving 4, 5, 6, and scale text t + 1, giving "1", "2", "3".
        EXPECT_EQ(send(SLM_SETTICKSIZE, MPFROM2SHORT(tick, 4 + tick)), TRUE);
        const std::string text = std::to_string(tick + 1);
        EXPECT_EQ(send(SLM_SETSCALETEXT, MPFROMSHORT(tick), MPFROMP(text.c_str())), TRUE);
    }
    // Beyond the scale: refused, nothing changes.
    EXPECT_EQ(send(SLM_SETTICKSIZE, MPFROM2SHORT(3, 9)), FALSE);
    EXPECT_EQ(send(SLM_SETSCALETEXT, MPFROMSHORT(3), MPFROMP("4")), FALSE);
    // Tick 1 was set to 4 + 1 = 5, and the refused call for tick 3 left it unchanged.
    EXPECT_EQ(send(SLM_QUERYTICKSIZE, MPFROMSHORT(1)), 5u);
    char buffer[2];
    // A buffer of 2 holds "3" plus its terminator. The returned count 1 excludes the terminator.
    EXPECT_EQ(send(SLM_QUERYSCALETEXT, MPFROM2SHORT(2, sizeof buffer), MPFROMP(buffer)), 1u);
    EXPECT_STREQ(buffer, "3");
    EXPECT_EQ(shownView(), (SliderView{3, 0, {4, 5, 6}, {"1", "2", "3"}}));
    // SMA_SETALLTICKS sets every tick, here all three, to size 0.
    EXPECT_EQ(send(SLM_SETTICKSIZE, MPFROM2SHORT(SMA_SETALLTICKS, 0)), TRUE);
    EXPECT_EQ(shownView().tickSizes, (std::vector<USHORT>{0, 0, 0}));
}

TEST_F(SliderTest, TheProgramPlacesTheArmSilentlyWithinTheScale) {
    struct Case {
        LONG asked;
        ULONG arm;
    };
    // Values past the last increment clamp to 2 (7 gives 2), and values below 0 clamp to 0 (-1
    // gives 0). Every call still returns TRUE.
    const Case cases[] = {{2, 2}, {1, 1}, {7, 2}, {-1, 0}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(place(c.asked), TRUE);
        EXPECT_EQ(arm(), c.arm) << c.asked;
        EXPECT_EQ(shownView().arm, c.arm) << c.asked;
    }
    // Only the arm's position in increments is kept.
    EXPECT_EQ(send(SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE),
                   MPFROMLONG(50)),
              static_cast<ULONG>(FALSE));
    // The refused SMA_RANGEVALUE request leaves the arm at 0, where the last case put it.
    EXPECT_EQ(arm(), 0u);
    drain();
    // Placement by the program sends no SLN_CHANGE, even though the arm moved five times.
    EXPECT_TRUE(changes().empty());
}

TEST_F(SliderTest, TheUsersMovesAreToldWhenTheArmLandsElsewhere) {
    // Placing the arm at 1 sends nothing, so the first change recorded is the drag to 2.
    place(1);
    display.moveSlider(slider, 2);   // dragged to the right end
    display.moveSlider(slider, 2);   // no move
    display.key(slider, VK_LEFT);    // 1
    display.key(slider, VK_HOME);    // 0
    display.key(slider, VK_LEFT);    // stays at 0
    display.key(slider, VK_END);     // 2
    display.key(slider, VK_RIGHT);   // stays
    display.moveSlider(slider, 40);  // beyond: the right end, no move
    drain();
    // Each user move that lands elsewhere gives one SLN_CHANGE with the new arm. The four moves
    // that leave it in place give nothing.
    EXPECT_EQ(changes(), (std::vector<Change>{
                             {SLN_CHANGE, 2}, {SLN_CHANGE, 1}, {SLN_CHANGE, 0}, {SLN_CHANGE, 2}}));
    EXPECT_EQ(arm(), 2u);
    EXPECT_EQ(shownView().arm, 2);
}

}  // namespace
}  // namespace kelvo::testing
