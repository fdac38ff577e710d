// The member viewer and the comment editor on the Qt screen: their windows, fonts and menu, and
// the clipboard commands working on what the user selected in the screen's own text widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/display/qt/text_view.h"
#include "qt_program_support.h"

namespace kelvo::testing {
namespace {

std::string CommandOutputOf(const std::string& command) {
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    char buffer[4096];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        text.append(buffer, n);
    }
    return text;
}

// The newest visible top-level window whose title begins with `stem`.
QWidget* WindowTitled(const QString& stem) {
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle().startsWith(stem)) {
            found = w;
        }
    }
    return found;
}

QAction* ActionNamed(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// Selects bytes [from, to) in the view as a user drags over them.
void SelectInView(TextView* view, std::size_t from, std::size_t to) {
    view->setSelection(from, to);
}

// Selects characters [from, to) in the widget as a user drags over them.
void SelectInWidget(QPlainTextEdit* edit, int from, int to) {
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

class QtViewerTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDisplay(&display_); }
    void TearDown() override { SetDisplay(nullptr); }
    QtDisplay display_;
};

TEST_F(QtViewerTest, AViewerShowsTheMemberAndCopiesTheUsersSelection) {
    TempDir dir;
    const std::string archive = MakeArchive(dir, {{"notes.txt", 0, ""}}, "v.zip");
    {
        // A text with non-ASCII characters before the selection: offsets are counted in bytes.
        const std::string command = "cd '" + dir.path() +
                                    "' && printf 'Gr\\303\\266\\303\\237e\\r\\n"
                                    "second line\\r\\n' > src/notes.txt && zip -q v.zip " +
                                    "-j src/notes.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    ProgramRun run({"-i", dir / "settings", archive});
    ContainerWidget* container = ShownContainer(display_, 1);
    ASSERT_NE(container, nullptr);
    // The member in whichever view the settings show.
    QAbstractItemView* view = container->currentView();
    ASSERT_TRUE(
        WaitUntil([&] { return view->model() != nullptr && view->model()->rowCount() > 0; }));
    const QRect row =
        view->visualRect(view->model()->index(0, view == container->treeView() ? 1 : 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());

    QWidget* viewer = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (viewer = WindowTitled("View 1 - ")) != nullptr; }));
    EXPECT_EQ(viewer->windowTitle().toStdString(), "View 1 - " + archive);
    // The read-only text area is the view of our own: no widget that edits.
    auto* text = viewer->findChild<TextView*>();
    auto* list = viewer->findChild<QListWidget*>();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(viewer->findChild<QPlainTextEdit*>(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return text->text() == "Größe\nsecond line\n"; })) << text->text();
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "notes.txt");
    // "System Monospaced" and "Courier" are the desktop's fixed font.
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    EXPECT_EQ(text->font().family(), fixed);
    EXPECT_EQ(list->font().family(), fixed);
    EXPECT_EQ(text->font().pointSize(), 10);
    EXPECT_EQ(list->font().pointSize(), 8);
    QPushButton* clipboard = nullptr;
    for (QPushButton* button : viewer->findChildren<QPushButton*>()) {
        if (button->text() == "Clipboard") {
            clipboard = button;
        }
    }
    ASSERT_NE(clipboard, nullptr);
    EXPECT_GT(clipboard->width(), 0);

    QGuiApplication::clipboard()->setText("before");
    SelectInView(text, 4, 12);  // "ße\nseco": characters 3 to 10
    clipboard->click();
    EXPECT_TRUE(WaitUntil([] { return QGuiApplication::clipboard()->text() == "ße\nseco"; }))
        << QGuiApplication::clipboard()->text().toStdString();
    viewer->close();
    EXPECT_TRUE(WaitUntil([] { return AppGlobals.cViewers == 0; }));
}

TEST_F(QtViewerTest, TheCommentEditorHasItsMenuAndSavesWhatWasTyped) {
    TempDir dir;
    const std::string archive = MakeArchive(dir, {{"a.txt", 3, ""}}, "c.zip");
    {
        const std::string command =
            "printf 'first line\\nsecond\\n' | zip -q -z '" + archive + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    ProgramRun run({"-i", dir / "settings", archive});
    ASSERT_NE(ShownContainer(display_, 1), nullptr);
    QWidget* main = display_.widgetFor(AppGlobals.hwndFrame);
    ASSERT_NE(main, nullptr);
    auto* bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* edit = ActionNamed(bar->actions(), "&Edit");
    ASSERT_NE(edit, nullptr);
    QAction* command = ActionNamed(edit->menu()->actions(), "Edit &Comment...");
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return command->isEnabled(); }));
    command->trigger();

    QWidget* editor = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (editor = WindowTitled("Edit Comment - ")) != nullptr; }));
    // Read-only while the comment is read, then the editable widget.
    QPlainTextEdit* text = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (text = editor->findChild<QPlainTextEdit*>()) != nullptr; }));
    // Editable once the comment has arrived.
    EXPECT_TRUE(WaitUntil(
        [&] { return text->toPlainText() == "first line\nsecond\n" && !text->isReadOnly(); }));
    auto* menu = editor->findChild<QMenuBar*>();
    ASSERT_NE(menu, nullptr);
    QStringList top;
    for (QAction* action : menu->actions()) {
        top << action->text();
    }
    EXPECT_EQ(top, QStringList({"&Comment", "&Edit", "&Help"}));
    QAction* editMenu = ActionNamed(menu->actions(), "&Edit");
    ASSERT_NE(editMenu, nullptr);
    QStringList items;
    for (QAction* action : editMenu->menu()->actions()) {
        items << action->text();
    }
    EXPECT_EQ(items, QStringList({"Cu&t", "&Copy", "&Paste"}));

    // Copy takes what the user selected in the widget.
    SelectInWidget(text, 6, 15);  // "line\nseco"
    ActionNamed(editMenu->menu()->actions(), "&Copy")->trigger();
    EXPECT_TRUE(WaitUntil([] { return QGuiApplication::clipboard()->text() == "line\nseco"; }))
        << QGuiApplication::clipboard()->text().toStdString();

    // Typed in the widget, saved from the menu.
    text->setFocus();
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(0);
    text->setTextCursor(cursor);
    QTest::keyClicks(text, "New ");
    QAction* commentMenu = ActionNamed(menu->actions(), "&Comment");
    ASSERT_NE(commentMenu, nullptr);
    ActionNamed(commentMenu->menu()->actions(), "&Save")->trigger();
    EXPECT_TRUE(WaitUntil([&] {
        return CommandOutputOf("unzip -z '" + archive + "'").find("New first line") !=
               std::string::npos;
    }));
    editor->close();
    EXPECT_TRUE(WaitUntil([] { return AppGlobals.fCommentOpen == 0; }));
}

}  // namespace
}  // namespace kelvo::testing
