// The screen's standard windows against a program on its own thread: the file dialog is a Qt
// file dialog whose answer reaches the program, and help panels open in a help window, also for
// F1 on a menu item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/core/file_dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/qt_display.h"
#include "qt_test_support.h"
#include "tests/support/test_files.h"

namespace kelvo::testing {
namespace {

// Counts WM_HELP messages that reach the file dialog hook; it is atomic because the hook runs on
// the program thread and the test reads it, and SetUp resets it.
std::atomic<int> helpPresses{0};

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (RunPostedCode(msg, mp1)) {
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Hook for the file dialog: WM_HELP is counted and answered here, so the default procedure never
// sees it; all other messages go to WinDefFileDlgProc.
MRESULT HookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_HELP) {
        ++helpPresses;
        return nullptr;
    }
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

class QtStandardWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        helpPresses = 0;
        SetDisplay(&display_);
        // FCF_MENU with resource 4000 gives the frame its menu; the help test depends on this menu
        // for F1 on the New item.
        program_ = std::make_unique<Program>(Program::Frame{
            "QtStandardClient", ClientProc, "Standard windows", 500, 400, FCF_MENU, 4000});
        ASSERT_TRUE(WaitUntil([this] {
            QWidget* frame = display_.widgetFor(program_->frame);
            return frame != nullptr && frame->isVisible();
        }));
    }
    void TearDown() override {
        program_.reset();
        SetDisplay(nullptr);
    }

    // Returns the first visible QFileDialog among the top-level widgets, or null while none is
    // shown.
    static QFileDialog* ShownFileDialog() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QFileDialog*>(w); box != nullptr && box->isVisible()) {
                return box;
            }
        }
        return nullptr;
    }

    // Runs `fn` on the program thread and waits for its answer.
    template <class T>
    T ask(std::function<T()> fn) {
        return program_->ask<T>(std::move(fn));
    }

    QtDisplay display_;
    std::unique_ptr<Program> program_;
};

TEST_F(QtStandardWindowsTest, FileDialogShowsTheRequestAndReturnsTheUsersAnswer) {
    TempDir dir;
    // The folder name contains a space, so the path must survive into the Qt dialog's directory
    // unchanged.
    const std::string folder = dir / "my archives";
    std::filesystem::create_directories(folder);
    const std::string archive = folder + "/a.zip";
    std::ofstream(archive) << "not really an archive";
    QWidget* frame = display_.widgetFor(program_->frame);

    // The same request runs twice: accepted once, then cancelled.
    for (bool accept : {true, false}) {
        // The FILEDLG and the done flag are shared with the posted code, so both stay alive while
        // the program thread uses them and the test reads the results afterwards.
        auto fild = std::make_shared<FILEDLG>();
        fild->cbSize = sizeof(FILEDLG);
        fild->fl = FDS_CENTER | FDS_HELPBUTTON | FDS_OPEN_DIALOG;
        fild->pszTitle = "Open";
        fild->pszOKButton = "Select";
        fild->pfnDlgProc = HookProc;
        // A folder plus a wildcard: the checks below expect the dialog to open that folder with
        // "*.zip" as its only filter.
        fild->szFullFile = folder + "/*.zip";
        auto done = std::make_shared<std::atomic<bool>>(false);
        HWND owner = program_->frame;
        // WinFileDlg blocks the program thread until the dialog closes; done is set only after it
        // returns, so fild's results are final once the test sees it.
        program_->post([fild, done, owner] {
            WinFileDlg(HWND_DESKTOP, owner, fild.get());
            *done = true;
        });
        QFileDialog* box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = ShownFileDialog()) != nullptr; }));
        EXPECT_EQ(box->windowTitle(), "Open");
        EXPECT_EQ(box->directory().absolutePath(), QString::fromStdString(folder));
        EXPECT_EQ(box->nameFilters(), QStringList{"*.zip"});
        EXPECT_EQ(box->labelText(QFileDialog::Accept), "Select");
        EXPECT_EQ(box->fileMode(), QFileDialog::ExistingFile);
        // The owner frame is disabled while the file dialog is shown and is enabled again after it
        // closes.
        EXPECT_TRUE(WaitUntil([&] { return !frame->isEnabled(); }));

        QPushButton* help = nullptr;
        // Keeps the last push button whose text is "Help".
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            help = button->text() == "Help" ? button : help;
        }
        ASSERT_NE(help, nullptr);
        help->click();
        // The press must reach the hook exactly once; the counter is then reset for the next
        // round.
        EXPECT_TRUE(WaitUntil([] { return helpPresses.load() == 1; }));
        helpPresses = 0;
        EXPECT_EQ(box->isVisible(), true);  // help leaves the dialog open

        // QPointer turns null when the dialog is deleted, so its destruction can be awaited
        // without touching a freed object.
        QPointer<QFileDialog> watched(box);
        if (accept) {
            // The user types the name into the file-name field and presses Open.
            auto* name = box->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("a.zip");
            static_cast<QDialog*>(box)->accept();
        } else {
            box->reject();
        }
        ASSERT_TRUE(WaitUntil([&] { return done->load(); }));
        EXPECT_EQ(fild->lReturn, accept ? DID_OK : DID_CANCEL);
        // Accepting turns szFullFile into the chosen file's full path; cancelling leaves the
        // original folder and wildcard.
        EXPECT_EQ(fild->szFullFile, accept ? archive : folder + "/*.zip");
        EXPECT_TRUE(WaitUntil([&] { return watched.isNull() && frame->isEnabled(); }));
    }
}

TEST_F(QtStandardWindowsTest, HelpPanelsOpenInTheHelpWindowAndF1OnAMenuItemShowsItsPanel) {
    const HWND frameHwnd = program_->frame;
    // The help instance is created and associated on the program thread, since CreateProgramHelp
    // must run on the frame's thread.
    const HWND instance = ask<HWND>([frameHwnd] { return CreateProgramHelp(frameHwnd); });
    ASSERT_NE(instance, 0u);
    // Waits until the instance's help window is visible and its text browser begins with the
    // title; the found window is handed back through the reference.
    auto shows = [&](QWidget*& window, const QString& title) {
        return WaitUntil([&] {
            window = display_.helpWindowFor(instance);
            auto* text = window != nullptr ? window->findChild<QTextBrowser*>() : nullptr;
            return text != nullptr && window->isVisible() && text->toPlainText().startsWith(title);
        });
    };

    // Asks for a panel by resource id; the panel expected is the one titled "Open archive".
    ask<ULONG>([instance] {
        return LONGFROMMR(
            WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(5102), MPFROMSHORT(HM_RESOURCEID)));
    });
    QWidget* window = nullptr;
    ASSERT_TRUE(shows(window, "Open archive"));
    EXPECT_EQ(window->windowTitle(), "Kelvo Help Window");

    // F1 on the highlighted New item of the File menu replaces the panel in the same window.
    auto* bar = qobject_cast<QMenuBar*>(display_.widgetFor(WinWindowFromID(frameHwnd, FID_MENU)));
    ASSERT_NE(bar, nullptr);
    QMenu* file = bar->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    file->popup(QPoint(60, 60));
    ASSERT_TRUE(WaitUntil([&] { return file->isVisible(); }));
    // F1 applies to the highlighted item, so the File menu's first item, New, is made active
    // before the key is pressed.
    file->setActiveAction(file->actions().at(0));
    QTest::keyClick(file, Qt::Key_F1);
    QWidget* again = nullptr;
    EXPECT_TRUE(shows(again, "New archive"));
    // The panel is replaced in the same help window instead of a second one being opened.
    EXPECT_EQ(again, window);
    file->hide();

    QPointer<QWidget> watched(window);
    // Dismissing the help window must delete its widget before the instance itself is destroyed.
    ask<ULONG>([instance] {
        return LONGFROMMR(WinSendMsg(instance, HM_DISMISS_WINDOW, nullptr, nullptr));
    });
    EXPECT_TRUE(WaitUntil([&] { return watched.isNull(); }));
    ask<BOOL>([instance] { return WinDestroyHelpInstance(instance); });
}

}  // namespace
}  // namespace kelvo::testing
