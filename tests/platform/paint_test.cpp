// Painting calls as the display receives them.
#include <gtest/gtest.h>

#include "platform/display/scripted/scripted_display.h"
#include "probe_window.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

TEST(Paint, DrawingCallsBecomeOneDisplayListPerPaint) {
    ScriptedDisplay display;
    SetDisplay(&display);
    WindowThread thread;
    ProbeFn painter = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg != WM_PAINT) {
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        }
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        GpiSetColor(hps, CLR_DARKGRAY);
        POINTL from{0, 60}, to{100, 60};
        GpiMove(hps, &from);
        GpiLine(hps, &to);
        POINTL outline[] = {{0, 20}, {100, 20}, {100, 0}};
        GpiMove(hps, &from);
        GpiPolyLine(hps, 3, outline);
        RECTL measure{0, 0, 100, 20};
        // DT_QUERYEXTENT only measures: it shrinks measure to the text's box at the rectangle's
        // bottom and draws nothing, so the display list holds three operations, not four.
        WinDrawText(hps, -1, "Kelvo", &measure, CLR_BLACK, CLR_PALEGRAY,
                    DT_QUERYEXTENT | DT_BOTTOM);
        RECTL status{15, 5, 95, measure.yTop + 5};
        WinDrawText(hps, -1, "5 files.", &status, CLR_BLACK, CLR_PALEGRAY, DT_VCENTER);
        WinEndPaint(hps);
        return nullptr;
    };
    HWND hwnd =
        thread.run([&] { return CreateProbe(&painter, HWND_DESKTOP, WS_VISIBLE, 0, 100, 80); });
    // waitFor blocks until the predicate holds for a snapshot of the screen, or fails, so the
    // first paint is finished before the list is read.
    ASSERT_TRUE(display.waitFor([&](const Screen& s) { return s.find(hwnd)->paintCount == 1; }));
    DisplayList list = display.screen().find(hwnd)->paint;
    ASSERT_EQ(list.size(), 3u);  // measuring draws nothing
    EXPECT_EQ(list[0].kind, PaintOp::Kind::Line);
    EXPECT_EQ(list[0].color, CLR_DARKGRAY);
    EXPECT_EQ(list[0].points.size(), 2u);
    EXPECT_EQ(list[0].points[1].x, 100);
    EXPECT_EQ(list[1].kind, PaintOp::Kind::PolyLine);
    ASSERT_EQ(list[1].points.size(), 4u);  // from the current position through three points
    EXPECT_EQ(list[1].points[0].y, 60);
    EXPECT_EQ(list[2].kind, PaintOp::Kind::Text);
    EXPECT_EQ(list[2].text, "5 files.");
    // The measured box sits on the rectangle's bottom and is as high as the default font.
    EXPECT_EQ(list[2].rect.yTop, FontMetrics{}.height + 5);

    // Three invalidations before the thread looks again: one more paint.
    thread.run([&] {
        // All three invalidations happen within one run, so the thread cannot paint between them.
        for (int i = 0; i < 3; ++i) {
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    });
    thread.run([] { return 0; });
    EXPECT_TRUE(display.waitFor([&](const Screen& s) { return s.find(hwnd)->paintCount == 2; }));
    thread.run([] { return 0; });
    EXPECT_EQ(display.screen().find(hwnd)->paintCount, 2);
    thread.run([&] { return WinDestroyWindow(hwnd); });
    // The thread stops before the display is cleared, so no late paint can reach a display that is
    // gone.
    thread.stop();
    SetDisplay(nullptr);
}

}  // namespace
}  // namespace kelvo::testing
