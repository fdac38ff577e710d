// What the main window looks like: toolbar band and buttons, container and status line, and
// the product information with its blinking icon.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "shell/toolbar.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"

namespace kelvo::testing {
namespace {

// Adds to ProgramFixture a way to read the status line's height back from the paint operations
// recorded for the client window.
class WindowLayoutTest : public ProgramFixture {
  public:
    // The status line's height: its grey fill starts at the client's bottom edge.
    LONG statusLineTop(const Screen& s) const {
        // Takes the first pale grey fill whose bottom edge is y 0, so a fill of the same colour
        // elsewhere, such as the toolbar band, is not mistaken for it.
        const ScreenWindow* client = s.find(AppGlobals.hwndClient);
        for (const PaintOp& op : client->paint) {
            if (op.kind == PaintOp::Kind::FillRect && op.color == CLR_PALEGRAY &&
                op.rect.yBottom == 0) {
                return op.rect.yTop;
            }
        }
        // -1 while nothing matching has been painted yet; the tests wait for a positive value
        // before they trust it.
        return -1;
    }
};

// Runs the program twice, once per status line font, so each layout rule is checked at two status
// line heights and the heights can be compared.
TEST_F(WindowLayoutTest, BandButtonsContainerAndStatusLine) {
    LONG defaultTop = 0;
    for (const char* font : {"8.Helv", "20.Helv"}) {
        SCOPED_TRACE(font);
        // The ini file is rewritten before each run, and the run reads it from the settings folder
        // passed with -i.
        std::ofstream(settings + "/kelvo.ini")
            << "[Kelvo]\nszStatuslineFont = \"" << font << "\"\n";
        KelvoRun run(display, {"-i", settings});
        // Waits for both the status line and a visible container, so the single snapshot taken
        // next holds a finished layout.
        ASSERT_TRUE(Until(display, [&](const Screen& s) {
            const ScreenWindow* c = ContainerOn(s);
            return statusLineTop(s) > 0 && c != nullptr && c->visible;
        }));
        Screen s = display.screen();
        const ScreenWindow* client = s.find(AppGlobals.hwndClient);
        const LONG cx = client->cx;
        const LONG cy = client->cy;
        const LONG top = statusLineTop(s);  // h + 14
        // For example, a top of 30 gives h 16, and the container then starts at y 31.
        const LONG h = top - 14;
        EXPECT_GT(h, 0);

        // The band along the top, with its line.
        bool band = false;
        // The band is the top 40 pixels of the client, across its whole width.
        for (const PaintOp& op : client->paint) {
            band =
                band || (op.kind == PaintOp::Kind::FillRect && op.color == CLR_PALEGRAY &&
                         op.rect.yBottom == cy - 40 && op.rect.yTop == cy && op.rect.xRight == cx);
        }
        EXPECT_TRUE(band);
        // Thirteen buttons, ids 100 to 112, held at hwndToolButton[id - 100], each 32 by 32 with
        // its bottom 35 pixels below the client's top.
        for (USHORT id = 100; id <= 112; ++id) {
            const ScreenWindow* b = s.find(AppGlobals.hwndToolButton[id - 100]);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text, "#" + std::to_string(id));
            EXPECT_EQ((std::vector<LONG>{b->x, b->y, b->cx, b->cy}),
                      (std::vector<LONG>{ToolButtonX(id), cy - 35, 32, 32}))
                << id;
        }
        // The loop compares against ToolButtonX itself, so these fixed points pin the function's
        // own values.
        EXPECT_EQ(ToolButtonX(100), 10);
        EXPECT_EQ(ToolButtonX(103), 130);
        EXPECT_EQ(ToolButtonX(108), 320);
        EXPECT_EQ(ToolButtonX(112), 475);

        const ScreenWindow* container = ContainerOn(s);
        // The container's top, h + 15 + cy - h - 55 = cy - 40, meets the band's lower edge.
        EXPECT_EQ((std::vector<LONG>{container->x, container->y, container->cx, container->cy}),
                  (std::vector<LONG>{0, h + 15, cx, cy - h - 55}));
        // The first pass, with the smaller font, records the baseline height.
        if (defaultTop == 0) {
            defaultTop = top;
        } else {
            EXPECT_GT(top, defaultTop);  // a larger font, a taller status line
        }
    }
}

TEST_F(WindowLayoutTest, ProductInformationBlinksUntilOk) {
    KelvoRun run(display, {"-i", settings});
    // Sends the command that brings up the dialog; the test then waits for it to appear as a modal
    // window titled Product Information.
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1145), nullptr);
    HWND dialog = 0;
    ASSERT_TRUE(Until(display, [&](const Screen& s) {
        return (dialog = ModalTitled(s, "Product Information")) != 0;
    }));
    const HWND icon = display.screen().child(dialog, 4000);
    auto shows = [&](ULONG resource) {
        return Until(display, [&](const Screen& s) {
            const ScreenWindow* w = s.find(icon);
            return w != nullptr && QueryPointerResourceId(w->handle) == resource;
        });
    };
    // Each call waits for the next change, so three calls in a row show that the icon alternates
    // rather than merely having shown both images once.
    EXPECT_TRUE(shows(4000));
    EXPECT_TRUE(shows(4011));  // grey
    EXPECT_TRUE(shows(4000));
    // Esc goes to the dialog; the checks that follow show that it neither stops the blinking nor
    // closes the dialog.
    display.key(dialog, VK_ESC);
    EXPECT_TRUE(shows(4011));  // the tick after Esc finds the dialog still there
    EXPECT_TRUE(display.screen().find(dialog)->visible);

    HWND ok = 0;
    Screen s = display.screen();
    // The OK button is found by its kind and DID_OK among the dialog's children.
    for (HWND child : s.children(dialog)) {
        if (s.find(child)->info.kind == WindowKind::Button && s.find(child)->info.id == DID_OK) {
            ok = child;
        }
    }
    display.click(ok);
    // Either outcome counts as closed: the window is gone, or it is hidden.
    EXPECT_TRUE(Until(display, [&](const Screen& now) {
        const ScreenWindow* w = now.find(dialog);
        return w == nullptr || !w->visible;
    }));
}

}  // namespace
}  // namespace kelvo::testing
