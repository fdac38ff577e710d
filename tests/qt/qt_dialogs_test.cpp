// Dialogs on the Qt screen as a keyboard user and a newcomer meet them: Tab in a template dialog
// follows its layout and the focused control shows a focus mark, the file dialog opens over its
// owner on the screen with readable columns, its filters and Enter in the completion pop-up, and
// the help window opens beside the main window with its topics as links and closes with Escape.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeView>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/marking.h"
#include "platform/core/dialog_api.h"
#include "platform/core/file_dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/qt_display.h"
#include "qt_test_support.h"
#include "tests/support/test_files.h"

namespace kelvo::testing {
namespace {

// When RunPostedCode takes the message (it returns true), the client answers with nullptr; every
// other message goes to the default window procedure.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (RunPostedCode(msg, mp1)) {
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Returns the first visible top-level widget whose title matches exactly, or nullptr. Hidden
// windows with the same title are skipped, so a dialog that has already closed is not found.
QWidget* VisibleWindowTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == title) {
            return w;
        }
    }
    return nullptr;
}

// findChildren searches at any depth, so controls inside group boxes are found too. The match is
// on the exact text, including any mnemonic ampersand; nullptr if none matches.
template <class W>
W* ChildWithText(QWidget* parent, const QString& text) {
    for (W* w : parent->findChildren<W*>()) {
        if (w->text() == text) {
            return w;
        }
    }
    return nullptr;
}

// Formats a rectangle for failure messages, e.g. QRect(10, 20, 300, 200) gives "10,20 300x200".
std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// What a user sees of a control now, drawn as the screen draws it.
QImage Look(QWidget* widget) {
    // grab renders the widget into a pixmap, so two calls can be compared to see whether its look
    // changed between them.
    return widget->grab().toImage();
}

// Each test gets a fresh display and program; SetUp returns only once the program's frame widget
// is visible.
class QtDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The display is installed before the program starts and removed in TearDown only after
        // the program is gone.
        SetDisplay(&display_);
        program_ = std::make_unique<Program>(
            Program::Frame{"QtDialogsClient", ClientProc, "Dialogs", 300, 300, FCF_MENU, 4000});
        // An ASSERT in SetUp skips the test body if the frame widget is not visible within
        // WaitUntil's default time.
        ASSERT_TRUE(WaitUntil([this] {
            QWidget* frame = display_.widgetFor(program_->frame);
            return frame != nullptr && frame->isVisible();
        }));
    }
    void TearDown() override {
        // The program goes first, so its windows are torn down while the display still exists.
        program_.reset();
        SetDisplay(nullptr);
    }

    // Runs `fn` on the program thread and waits for its answer.
    template <class T>
    T ask(std::function<T()> fn) {
        return program_->ask<T>(std::move(fn));
    }

    // Moves the main frame so that its outer top left corner is at `topLeft` on the screen.
    bool moveFrame(QPoint topLeft, LONG cx, LONG cy) {
        const HWND frame = program_->frame;
        // The core counts y upwards from the bottom of the screen, so the frame's bottom edge is
        // screenCy - top - cy. With a 1080-pixel screen, a top of 50 and cy 500, the core y is
        // 530.
        const LONG screenCy = QGuiApplication::primaryScreen()->geometry().height();
        ask<BOOL>([=] {
            return WinSetWindowPos(frame, HWND_TOP, topLeft.x(), screenCy - topLeft.y() - cy, cx,
                                   cy, SWP_MOVE | SWP_SIZE);
        });
        // The widget is looked up on the test thread once the program thread has answered the
        // move.
        QWidget* widget = display_.widgetFor(frame);
        // The screen may add a frame around the core's rectangle.
        const bool moved = WaitUntil([&] {
            return widget->size() == QSize(cx, cy) &&
                   (widget->geometry().topLeft() == topLeft ||
                    widget->frameGeometry().topLeft() == topLeft);
        });
        // On failure, prints where the widget actually ended up.
        EXPECT_TRUE(moved) << widget->geometry().x() << "," << widget->geometry().y() << " "
                           << widget->geometry().width() << "x" << widget->geometry().height();
        return moved;
    }

    // availableGeometry leaves out space that the desktop reserves, such as panels.
    QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Members are destroyed in reverse order, so program_ is also released before display_ if
    // TearDown does not run.
    QtDisplay display_;
    std::unique_ptr<Program> program_;
};

TEST_F(QtDialogsTest, TabInMarkChoiceFollowsTheLayoutAndTheFocusedControlShowsAMark) {
    // The flag is shared so that the posted lambda can still set it if the test ends early through
    // an ASSERT while the dialog is open.
    auto done = std::make_shared<std::atomic<bool>>(false);
    const HWND client = program_->client;
    program_->post([client, done] {
        // Static, so the pointer handed to the dialog stays valid for as long as the dialog runs
        // on the program thread.
        static ULONG mode = 0;
        // done is set only when WinDlgBox returns, which the test waits for after pressing Escape.
        WinDlgBox(HWND_DESKTOP, client, MarkChoiceDlgProc, 0, 2400, &mode);
        *done = true;
    });
    QWidget* dialog = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (dialog = VisibleWindowTitled("Mark choice")) != nullptr; }));
    auto* search = dialog->findChild<QLineEdit*>();
    auto* check = ChildWithText<QCheckBox>(dialog, "Case sensitive search");
    auto* ok = ChildWithText<QPushButton>(dialog, "OK");
    auto* cancel = ChildWithText<QPushButton>(dialog, "Cancel");
    auto* help = ChildWithText<QPushButton>(dialog, "Help");
    ASSERT_TRUE(search && check && ok && cancel && help);
    // The dialog must open with the focus in the search field.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == search; }));
    QTest::keyClicks(search, "txt");  // OK takes the focus only once there is a text
    ASSERT_TRUE(WaitUntil([&] { return ok->isEnabled(); }));

    // Top to bottom, left to right, and round again; Shift+Tab goes back.
    const std::vector<QWidget*> expected = {check, ok, cancel, help, search};
    // Each Tab is sent to whichever control has the focus now. If the focus does not move within 2
    // seconds, the same widget is recorded twice and the comparison below fails.
    std::vector<QWidget*> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from, Qt::Key_Tab);
        WaitUntil([&] { return QApplication::focusWidget() != from; }, std::chrono::seconds(2));
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
    // From search, the last control in the cycle, Shift+Tab must land on Help.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == help; }));

    // The mark: each control looks different with the focus than without it.
    for (QWidget* control : std::vector<QWidget*>{check, cancel, help}) {
        SCOPED_TRACE(control->metaObject()->className());
        // The kelvoHwnd property maps the widget back to its core handle, so the focus is set
        // through the core, as the program would set it.
        const HWND hwnd = control->property("kelvoHwnd").value<quint32>();
        ask<BOOL>([hwnd] { return WinSetFocus(HWND_DESKTOP, hwnd); });
        ASSERT_TRUE(WaitUntil([&] { return control->hasFocus(); }));
        const QImage focused = Look(control);
        // Tab moves the focus away, and then the same control is grabbed again without it.
        QTest::keyClick(control, Qt::Key_Tab);
        ASSERT_TRUE(WaitUntil([&] { return !control->hasFocus(); }));
        EXPECT_NE(Look(control), focused) << "no focus mark";
    }

    // Escape ends the dialog; done flips once WinDlgBox has returned.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return done->load(); }));
}

// The Open dialog as the program asks for it, run on the program thread.
struct RunningFileDialog {
    // Both members are shared_ptrs, so the copy of run captured by the program thread's lambda
    // works on the same FILEDLG and flag as the test, and they stay alive until both copies are
    // released.
    std::shared_ptr<FILEDLG> fild = std::make_shared<FILEDLG>();
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

// Returns the first visible QFileDialog among the top-level widgets, or nullptr.
QFileDialog* ShownFileDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QFileDialog*>(w); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

TEST_F(QtDialogsTest, TheOpenDialogIsCentredOnTheScreenShowsItsColumnsAndOffersAllFiles) {
    TempDir dir;
    const std::string folder = dir / "archives";
    std::filesystem::create_directories(folder);
    // One file matches *.zip and one does not, so the filter change below shows up as 1 row and
    // then 2. The zip file is 680 * 1024 + 17 = 696337 bytes and its name has spaces, which gives
    // the size and name columns texts to fit.
    std::ofstream(folder + "/backup of the week.zip") << std::string(680 * 1024 + 17, 'z');
    std::ofstream(folder + "/tool.jar") << "also an archive";
    // A large desktop font: the columns must grow with their texts.
    const QFont font = QApplication::font();
    QFont large = font;
    large.setPixelSize(17);
    // setFont applies to the whole application; RestoreFont puts the old font back on scope exit,
    // even when an ASSERT leaves early.
    QApplication::setFont(large);
    struct RestoreFont {
        QFont font;
        ~RestoreFont() { QApplication::setFont(font); }
    } restore{font};
    // Left top (the case that was off the screen), and a large owner in the middle.
    const struct {
        QPoint at;
        LONG cx, cy;
    } owners[] = {{{0, 0}, 300, 300}, {{100, 50}, 600, 500}};
    for (const auto& o : owners) {
        ASSERT_TRUE(moveFrame(o.at, o.cx, o.cy));
        QWidget* frame = display_.widgetFor(program_->frame);
        // A fresh dialog run for each owner placement; the loop waits for it to finish before the
        // next one, so two dialogs are never open at once.
        RunningFileDialog run;
        run.fild->cbSize = sizeof(FILEDLG);
        run.fild->fl = FDS_CENTER | FDS_HELPBUTTON | FDS_OPEN_DIALOG;
        // The folder part sets where the dialog starts and the pattern sets its first filter.
        // otherFilters adds "*", which is expected below as "All files (*)".
        run.fild->szFullFile = folder + "/*.zip";
        run.fild->otherFilters = {"*"};
        const HWND owner = program_->frame;
        // run is captured by value; the copy shares the FILEDLG and flag with the test.
        program_->post([run, owner] {
            WinFileDlg(HWND_DESKTOP, owner, run.fild.get());
            *run.done = true;
        });
        QFileDialog* box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = ShownFileDialog()) != nullptr; }));
        auto* tree = box->findChild<QTreeView*>("treeView");
        ASSERT_NE(tree, nullptr);
        // Exactly one row means the folder was read with the *.zip filter applied.
        ASSERT_TRUE(WaitUntil(
            [&] { return tree->isVisible() && tree->model()->rowCount(tree->rootIndex()) == 1; }));

        const QRect outer = box->frameGeometry();
        EXPECT_TRUE(screenArea().contains(outer)) << Text(outer) << " on " << Text(screenArea());
        const QPoint offCentre = outer.center() - frame->frameGeometry().center();
        QRect centred(QPoint(), outer.size());
        centred.moveCenter(frame->frameGeometry().center());
        // Centring within 2 pixels (Manhattan) is required only when a dialog centred on the owner
        // would fit on the screen. For the 300 by 300 owner at (0, 0), whose centre is (150, 150),
        // a wider dialog centred there would start at a negative x, so only the on-screen check
        // above applies.
        if (screenArea().contains(centred)) {
            EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
        }
        // Every column within the view; size, type and date as wide as their texts, and the
        // names (which may be long) the room that is left, no less than a quarter of it.
        QHeaderView* header = tree->header();
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column)) {
                continue;
            }
            SCOPED_TRACE(column);
            // The name column needs a quarter of the viewport; every other visible column needs at
            // least its content's size hint.
            EXPECT_GE(header->sectionSize(column),
                      column == 0
                          ? tree->viewport()->width() / 4
                          : static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(column));
            // No visible section may end past the viewport's right edge, so no column is cut off.
            EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                      tree->viewport()->width());
        }
        EXPECT_EQ(box->nameFilters(), (QStringList{"*.zip", "All files (*)"}));
        EXPECT_EQ(box->selectedNameFilter(), "*.zip");
        box->selectNameFilter("All files (*)");
        // After switching to "All files (*)", both files are listed.
        EXPECT_TRUE(WaitUntil([&] { return tree->model()->rowCount(tree->rootIndex()) == 2; }));
        // reject closes the dialog as Cancel would; the loop waits for WinFileDlg to return.
        box->reject();
        ASSERT_TRUE(WaitUntil([&] { return run.done->load(); }));
    }
}

TEST_F(QtDialogsTest, EnterOpensAFullPathTypedWhileTheCompletionPopUpShows) {
    TempDir dir;
    const std::string folder = dir / "arc";
    std::filesystem::create_directories(folder);
    const std::string archive = folder + "/week.zip";
    std::ofstream(archive) << "zip";
    // week.zip and week.zip.old share a prefix, so the completion pop-up still has two matches
    // after the last letter is typed and stays open.
    std::ofstream(folder + "/week.zip.old") << "zip";
    std::filesystem::create_directories(dir / "elsewhere");
    RunningFileDialog run;
    run.fild->cbSize = sizeof(FILEDLG);
    run.fild->fl = FDS_CENTER | FDS_OPEN_DIALOG;
    // The dialog starts in another folder, so the typed full path must take it elsewhere.
    run.fild->szFullFile = dir / "elsewhere/*.zip";
    const HWND owner = program_->frame;
    program_->post([run, owner] {
        WinFileDlg(HWND_DESKTOP, owner, run.fild.get());
        *run.done = true;
    });
    QFileDialog* box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = ShownFileDialog()) != nullptr; }));
    auto* name = box->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->completer(), nullptr);
    QAbstractItemView* popup = name->completer()->popup();
    name->setFocus();
    // Types the whole path except its last letter, which leaves "week.zi" for the completer to
    // complete.
    QTest::keyClicks(name, QString::fromStdString(archive.substr(0, archive.size() - 1)));
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }))
        << "no completions for " << name->text().toStdString();
    // A key typed while the pop-up has the focus must still reach the line edit, as the next line
    // checks.
    QTest::keyClicks(popup, "p");
    ASSERT_EQ(name->text().toStdString(), archive);
    ASSERT_TRUE(popup->isVisible());
    // Return in the pop-up must accept the dialog with the typed path, not merely pick a
    // completion; the wait allows 5 seconds.
    QTest::keyClick(popup, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return run.done->load(); }, std::chrono::seconds(5)))
        << "the dialog is still open";
    EXPECT_EQ(run.fild->lReturn, DID_OK);
    EXPECT_EQ(run.fild->szFullFile, archive);
}

TEST_F(QtDialogsTest, TheHelpWindowOpensBesideTheMainWindowLinksItsTopicsAndEscapeClosesIt) {
    const HWND frameHwnd = program_->frame;
    // The help instance is created on the program thread; a zero handle fails the test.
    const HWND instance = ask<HWND>([frameHwnd] { return CreateProgramHelp(frameHwnd); });
    ASSERT_NE(instance, 0u);
    QWidget* frame = display_.widgetFor(frameHwnd);
    // QRect::right() is the last pixel column, so right is one past the screen's usable area.
    const int right = screenArea().right() + 1;
    // Room on the right; on the left only.
    const struct {
        QPoint at;
        bool onRight;
    } cases[] = {{{0, 0}, true}, {{right - 300, 40}, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(moveFrame(c.at, 300, 300));
        ask<ULONG>([instance] {
            // Sent on the program thread; the loop sends it again in each case to reopen the
            // window that Escape hid.
            return LONGFROMMR(WinSendMsg(instance, HM_HELP_INDEX, nullptr, nullptr));
        });
        QWidget* window = nullptr;
        QTextBrowser* text = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            // Looked up again on each try, since the window may not exist until the message has
            // been handled.
            window = display_.helpWindowFor(instance);
            text = window != nullptr ? window->findChild<QTextBrowser*>() : nullptr;
            return text != nullptr && window->isVisible() &&
                   text->toPlainText().startsWith("Help index");
        }));
        const QRect outer = window->frameGeometry();
        EXPECT_TRUE(screenArea().contains(outer)) << Text(outer) << " on " << Text(screenArea());
        EXPECT_FALSE(outer.intersects(frame->frameGeometry()))
            << Text(outer) << " over " << Text(frame->frameGeometry());
        // onRight holds when the window's left edge is at or past the frame's right edge.
        EXPECT_EQ(outer.left() >= frame->frameGeometry().right(), c.onRight);

        // The topic "Open archive" is a link: clicking it shows its panel in the same window.
        QTextDocument* doc = text->document();
        int linkAt = -1;
        // Scanning stops after the block in which the link was found.
        for (QTextBlock block = doc->begin(); block.isValid() && linkAt < 0; block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isAnchor() &&
                    it.fragment().text() == "Open archive") {
                    // Two characters into the 12-character "Open archive" puts the cursor inside
                    // the anchor rather than on its boundary.
                    linkAt = it.fragment().position() + 2;
                }
            }
        }
        ASSERT_GE(linkAt, 0) << "the topic is no link";
        QTextCursor cursor(doc);
        cursor.setPosition(linkAt);
        // The centre of the cursor rectangle is in viewport coordinates, which is where the click
        // is sent.
        const QPoint point = text->cursorRect(cursor).center();
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, point);
        EXPECT_TRUE(WaitUntil([&] {
            // The same window must show the new topic; a second window would fail this check.
            return display_.helpWindowFor(instance) == window &&
                   text->toPlainText().startsWith("Open archive");
        }));

        QTest::keyClick(text, Qt::Key_Escape);
        EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }));
    }
    // The help instance is destroyed on the program thread, after both cases.
    ask<BOOL>([instance] { return WinDestroyHelpInstance(instance); });
}

}  // namespace
}  // namespace kelvo::testing
