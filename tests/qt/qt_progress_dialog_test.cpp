// The progress dialog on the Qt screen: a dialog with a minimise button and a Cancel button,
// served by the program's ordinary loop; minimised and restored by the screen as a window
// manager does it; closed when Cancel has stopped its run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "operations/progress_dialog.h"
#include "operations/run_monitor.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/qt_display.h"
#include "platform/services/threads.h"
#include "qt_test_support.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"

namespace kelvo::testing {
namespace {

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (RunPostedCode(msg, mp1)) {
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

template <class W>
W* ChildWithText(QWidget* parent, const QString& text) {
    for (W* w : parent->findChildren<W*>()) {
        if (w->text() == text) {
            return w;
        }
    }
    return nullptr;
}

TEST(QtProgressDialogTest, ShowsItsButtonsMinimisesAndClosesAfterCancel) {
    QtDisplay display;
    SetDisplay(&display);
    {
        Program program(Program::Frame{"QtProgressClient", ClientProc, "Kelvo", 500, 300});
        ASSERT_TRUE(WaitUntil([&] { return display.widgetFor(program.frame) != nullptr; }));
        ResetAppGlobals();
        AppGlobals.hwndFrame = program.frame.load();
        AppGlobals.ArchivePath.set("/archives/a.zip");

        const HWND dialog = program.ask<HWND>([] {
            HWND made = OpenProgressDialog(1, text_id::kDeleteProgressTitle);
            StartRun(made,
                     ToolCommand{{"sh", "-c", "echo 'deleting: a.txt'; exec sleep 600"}, "", true});
            AllRunsStarted(made);
            return made;
        });
        QWidget* widget = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            widget = display.widgetFor(dialog);
            return widget != nullptr && widget->isVisible();
        }));
        // The title is set just after the dialog is loaded (and shown).
        EXPECT_TRUE(WaitUntil([&] { return widget->windowTitle() == "Kelvo - Delete Files"; }))
            << widget->windowTitle().toStdString();
        EXPECT_TRUE(widget->isWindow());
        EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(widget->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(widget->isModal());
        auto* cancel = ChildWithText<QPushButton>(widget, "Cancel");
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(cancel->isVisible());
        EXPECT_TRUE(WaitUntil([&] { return ChildWithText<QLabel>(widget, "deleting: a.txt"); }));
        QLabel* action = ChildWithText<QLabel>(widget, "Action :");
        ASSERT_NE(action, nullptr);

        // The window manager minimises and restores it: the program hears of both.
        widget->showMinimized();
        EXPECT_TRUE(WaitUntil([&] { return action->isHidden(); }));
        EXPECT_TRUE(widget->isMinimized());
        widget->showNormal();
        EXPECT_TRUE(WaitUntil([&] { return !action->isHidden(); }));
        // The program minimises it: the screen follows.
        program.ask<BOOL>(
            [dialog] { return WinSetWindowPos(dialog, 0, 0, 0, 0, 0, SWP_MINIMIZE); });
        EXPECT_TRUE(WaitUntil([&] { return widget->isMinimized() && action->isHidden(); }));
        program.ask<BOOL>([dialog] { return WinSetWindowPos(dialog, 0, 0, 0, 0, 0, SWP_RESTORE); });
        EXPECT_TRUE(WaitUntil([&] { return !widget->isMinimized() && !action->isHidden(); }));

        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return display.widgetFor(dialog) == nullptr; }))
            << "the dialog did not close after Cancel";
        EXPECT_TRUE(WaitUntil([] { return RunningThreads() == 0; }));
    }
    ResetAppGlobals();
    SetDisplay(nullptr);
}

}  // namespace
}  // namespace kelvo::testing
