// The compression slider of the Add dialog on the Qt display: the arm where the core puts it,
// tick marks, the scale texts under their ticks, and the user's moves reported back.
#include <gtest/gtest.h>

#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <memory>

#include "operations/add_command.h"
#include "platform/core/dialog_api.h"
#include "platform/core/slider_constants.h"
#include "platform/display/qt/qt_display.h"
#include "platform/display/qt/slider_widgets.h"
#include "qt_test_support.h"
#include "resources/resource_ids.h"

namespace kelvo::testing {
namespace {

// Runs the code that Program::post and Program::ask send to the client as kRun messages; every
// other message goes to the default window procedure.
MRESULT SliderClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (RunPostedCode(msg, mp1)) {
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Each test gets a program thread whose frame owns a running Add dialog, while the test thread
// drives Qt through WaitUntil; dialog_ and slider_ are atomics because the program thread writes
// them and the test thread reads them.
class QtSliderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDisplay(&display_);
        program_ = std::make_unique<Program>(
            Program::Frame{"QtSliderClient", SliderClientProc, "Slider", 600, 500});
        ASSERT_TRUE(WaitUntil([this] { return program_->client != 0; }));
        // The Add dialog itself, from the default settings (compression 2).
        program_->post([this] {
            // The handles are stored before WinProcessDlg, because that call blocks this posted
            // code until the dialog is dismissed, and the test needs them while the dialog runs.
            HWND d =
                WinLoadDlg(HWND_DESKTOP, program_->frame, AddDlgProc, 0, dialog_id::kAdd, nullptr);
            slider_ = WinWindowFromID(d, dialog_id::kAddLevel);
            dialog_ = d;
            WinProcessDlg(d);
            WinDestroyWindow(d);
        });
        // widget() is null until the slider's widget exists as a SliderWidget, so both the visible
        // dialog and the slider widget are awaited before any test starts.
        ASSERT_TRUE(WaitUntil([this] {
            QWidget* w = dialog_ != 0 ? display_.widgetFor(dialog_) : nullptr;
            return w != nullptr && w->isVisible() && widget() != nullptr;
        }));
    }
    void TearDown() override {
        // Dismissing ends WinProcessDlg on the program thread, so the posted code goes on to
        // destroy the dialog; the wait for its widget to vanish comes before the program thread is
        // stopped.
        program_->post([this] { WinDismissDlg(dialog_, DID_CANCEL); });
        EXPECT_TRUE(WaitUntil([this] { return display_.widgetFor(dialog_) == nullptr; }));
        program_.reset();
        SetDisplay(nullptr);
    }

    SliderWidget* widget() const {
        // dynamic_cast gives null when the slider has no widget yet or its widget is not a
        // SliderWidget.
        return dynamic_cast<SliderWidget*>(display_.widgetFor(slider_));
    }
    // Asks the program thread for the core's arm position, counted in increments; the handle is
    // copied into a local so the lambda carries the value and not this.
    ULONG coreArm() {
        const HWND slider = slider_;
        return program_->ask<ULONG>([slider] {
            return LONGFROMMR(WinSendMsg(slider, SLM_QUERYSLIDERINFO,
                                         MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE),
                                         nullptr));
        });
    }

    QtDisplay display_;
    std::unique_ptr<Program> program_;
    std::atomic<HWND> dialog_{0};
    std::atomic<HWND> slider_{0};
};

TEST_F(QtSliderTest, ShowsTheArmTicksAndLabelsOneTwoThreeUnderTheirTicks) {
    SliderWidget* w = widget();
    // The scale texts arrive after the dialog is shown, hence the wait; the default compression 2
    // is the middle of the three ticks, so the arm sits at index 1 of the range 0 to 2.
    ASSERT_TRUE(WaitUntil([&] { return w->scaleTexts() == QStringList({"1", "2", "3"}); }));
    EXPECT_EQ(w->armPosition(), 1);
    EXPECT_EQ(w->slider()->minimum(), 0);
    EXPECT_EQ(w->slider()->maximum(), 2);
    EXPECT_EQ(w->slider()->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(w->tickSizes(), (std::vector<USHORT>{4, 4, 4}));
    // The labels fit below the slider, inside the control, from left to right.
    const QFontMetrics metrics(w->font());
    // The slider's bottom plus one text line must fit inside the control, so the labels are not
    // clipped.
    EXPECT_LE(w->slider()->geometry().bottom() + metrics.height(), w->height());
    EXPECT_LT(w->tickX(0), w->tickX(1));
    EXPECT_LT(w->tickX(1), w->tickX(2));
    // Each label is centred on its tick, so half the label's width on either side of the outer
    // ticks must stay within 0 and the control's width.
    EXPECT_GE(w->tickX(0) - metrics.horizontalAdvance("1") / 2, 0);
    EXPECT_LE(w->tickX(2) + metrics.horizontalAdvance("3") / 2, w->width());
    // The buttons on the left.
    const QList<QToolButton*> buttons = w->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_LT(buttons[0]->geometry().right(), w->slider()->geometry().left());
}

TEST_F(QtSliderTest, TheUsersMovesReachTheCoreAndTheArmFollowsIt) {
    SliderWidget* w = widget();
    // Waits for the starting position 1 before any key is pressed.
    ASSERT_TRUE(WaitUntil([&] { return w->armPosition() == 1; }));
    // Keys on the slider.
    w->slider()->setFocus();
    // Right moves the arm from 1 to 2; the core's position and the widget's must both reach 2.
    QTest::keyClick(w->slider(), Qt::Key_Right);
    EXPECT_TRUE(WaitUntil([&] { return coreArm() == 2 && w->armPosition() == 2; }));
    // The left button, twice: down to 0, where it is disabled.
    QToolButton* left = nullptr;
    // Picks the button by its arrow rather than by its place among the children.
    for (QToolButton* b : w->findChildren<QToolButton*>()) {
        if (b->arrowType() == Qt::LeftArrow) {
            left = b;
        }
    }
    ASSERT_NE(left, nullptr);
    left->click();
    EXPECT_TRUE(WaitUntil([&] { return coreArm() == 1 && w->armPosition() == 1; }));
    // A second click goes from 1 to 0, the minimum, where the left button is disabled.
    left->click();
    EXPECT_TRUE(WaitUntil([&] { return coreArm() == 0 && w->armPosition() == 0; }));
    EXPECT_FALSE(left->isEnabled());
    // The program's placement shows without being reported as a move.
    const HWND slider = slider_;
    // Sets the arm from the program side with SLM_SETSLIDERINFO in increments; the widget must
    // show 2 and the core must still answer 2.
    program_->post([slider] {
        WinSendMsg(slider, SLM_SETSLIDERINFO,
                   MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), MPFROMLONG(2));
    });
    EXPECT_TRUE(WaitUntil([&] { return w->armPosition() == 2; }));
    EXPECT_EQ(coreArm(), 2u);
}

}  // namespace
}  // namespace kelvo::testing
