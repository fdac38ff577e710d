// Every dialog of the program on the Qt display: each control's text fits the room its template
// gives it, in dialog units that follow the font. The suite also runs at a scale factor of 2.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <atomic>
#include <memory>
#include <string>

#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/qt_display.h"
#include "qt_test_support.h"
#include "resources/program_resources.h"

namespace kelvo {
namespace {

using testing::kRun;
using testing::Program;
using testing::RunPostedCode;
using testing::WaitUntil;

// If RunPostedCode reports that it handled the message, the client returns at once; every other
// message goes to WinDefWindowProc.
MRESULT FitClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (RunPostedCode(msg, mp1)) {
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Adds no behaviour of its own, so each dialog shows just what its template makes.
MRESULT PlainDialogProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

// The room a control's text needs beside what the control draws for itself.
int TextRoom(const QWidget& w, const QString& text) {
    QString shown = text;
    shown.remove('&');  // mnemonic marks take no room
    const int advance = w.fontMetrics().horizontalAdvance(shown);
    // Check boxes and radio buttons also need the style's indicator width and label spacing; for
    // example, 60 px of text plus a 13 px indicator and 6 px of spacing needs 79 px. Other
    // controls need only the text's advance.
    if (qobject_cast<const QCheckBox*>(&w) != nullptr) {
        return advance + w.style()->pixelMetric(QStyle::PM_IndicatorWidth) +
               w.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    }
    if (qobject_cast<const QRadioButton*>(&w) != nullptr) {
        return advance + w.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
               w.style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    }
    return advance;
}

// The desktop's font in points; 0 keeps the one the test runs with.
class QtDialogFitTest : public ::testing::TestWithParam<int> {
  protected:
    // A non-zero parameter sets the application font before the program starts, so every dialog is
    // built with that size; TearDown restores desktopFont_.
    void SetUp() override {
        if (GetParam() > 0) {
            QFont font = QApplication::font();
            font.setPointSize(GetParam());
            QApplication::setFont(font);
        }
        SetDisplay(&display_);
        program_ = std::make_unique<Program>(
            Program::Frame{"QtDialogFitClient", FitClientProc, "Dialogs", 600, 400});
        ASSERT_TRUE(WaitUntil([this] {
            QWidget* frame = program_->client != 0 ? display_.widgetFor(program_->frame) : nullptr;
            return frame != nullptr && frame->isVisible();
        }));
    }
    void TearDown() override {
        program_.reset();
        SetDisplay(nullptr);
        QApplication::setFont(desktopFont_);
    }

    // Captured when the fixture is constructed, before SetUp changes the font.
    const QFont desktopFont_ = QApplication::font();
    QtDisplay display_;
    std::unique_ptr<Program> program_;
};

TEST_P(QtDialogFitTest, EveryControlTextFitsItsControl) {
    // Each template is loaded and shown on the program thread, checked on the GUI thread once
    // visible, and then destroyed.
    for (const DialogTemplate& dialog : ProgramDialogs()) {
        SCOPED_TRACE("dialog " + std::to_string(dialog.id));
        const HWND owner = program_->frame;
        const USHORT id = dialog.id;
        const HWND made = program_->ask<HWND>([owner, id] {
            HWND d = WinLoadDlg(HWND_DESKTOP, owner, PlainDialogProc, 0, id, nullptr);
            WinShowWindow(d, TRUE);
            return d;
        });
        ASSERT_NE(made, 0u);
        QWidget* frame = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            frame = display_.widgetFor(made);
            return frame != nullptr && frame->isVisible();
        }));
        int checked = 0;
        // Text is taken from buttons, non-wrapping labels and group box titles. Empty, hidden and
        // multi-line texts are skipped.
        for (QWidget* w : frame->findChildren<QWidget*>()) {
            QString text;
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                text = button->text();
            } else if (auto* label = qobject_cast<QLabel*>(w);
                       label != nullptr && !label->wordWrap()) {
                text = label->text();
            } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
                text = box->title();
            }
            if (text.isEmpty() || !w->isVisibleTo(frame) || text.contains('\n')) {
                continue;
            }
            ++checked;
            EXPECT_LE(TextRoom(*w, text), w->width())
                << "\"" << text.toStdString() << "\" in " << w->metaObject()->className();
            // The ink of the text, not the font's whole line, must fit the height.
            EXPECT_LE(w->fontMetrics().tightBoundingRect(text).height(), w->height())
                << "\"" << text.toStdString() << "\" in " << w->metaObject()->className();
        }
        // Each dialog has to have at least one text checked, so a dialog whose texts were all
        // skipped still fails.
        EXPECT_GT(checked, 0);
        // Destroyed through ask, so the next dialog is loaded only after this one is gone.
        program_->ask<bool>([made] { return WinDestroyWindow(made) != FALSE; });
    }
}

// Runs once with the font as started (named AsRun) and once at 16 points (named 16Points).
INSTANTIATE_TEST_SUITE_P(DesktopFonts, QtDialogFitTest, ::testing::Values(0, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("AsRun")
                                                    : std::to_string(info.param) + "Points";
                         });

}  // namespace
}  // namespace kelvo
