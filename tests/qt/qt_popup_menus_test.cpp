// The container's two pop-up menus on the Qt screen, as a user works them: a right click on the
// background or on a record, a mouse click on each item (through its submenu), and whatever the
// command opens answered or closed again. A modal window disables the main window, and with it
// every menu the main window owns.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "qt_program_support.h"

namespace kelvo::testing {
namespace {

// Archive order, name order, length order and date order all differ.
const std::vector<ArchiveMember> kMembers = {
    {"readme.txt", 1200, "2011-05-01 10:00"},
    {"docs/", 0, "2015-01-01 08:00"},
    {"docs/release notes.txt", 34567, "1999-12-31 23:00"},
    {"photo.jpg", 2048, "2099-06-01 12:00"},
    {"Z.txt", 5, "2020-02-02 02:02"},
};
// This is the order in which MakeArchive hands the names to zip.
const std::vector<std::string> kArchiveOrder = {"readme.txt", "docs/", "docs/release notes.txt",
                                                "photo.jpg", "Z.txt"};
// Names sort case-sensitively by character code, so "Z.txt" ('Z' is 0x5A) comes before "docs/"
// ('d' is 0x64).
const std::vector<std::string> kNameOrder = {"Z.txt", "docs/", "docs/release notes.txt",
                                             "photo.jpg", "readme.txt"};
// Ascending lengths: 0 for the folder, then 5, 1200, 2048 and 34567.
const std::vector<std::string> kLengthOrder = {"docs/", "Z.txt", "readme.txt", "photo.jpg",
                                               "docs/release notes.txt"};
// Ascending dates: 1999, 2011, 2015, 2020 and 2099.
const std::vector<std::string> kDateOrder = {"docs/release notes.txt", "readme.txt", "docs/",
                                             "Z.txt", "photo.jpg"};

// The names are read from column 0 in model row order, which gives the order the container shows.
std::vector<std::string> ShownOrder(const ContainerWidget* widget) {
    std::vector<std::string> names;
    const ContainerRowModel* model = widget->rowModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        names.push_back(
            model->index(row, 0).data(ContainerRowModel::RecordTextRole).toString().toStdString());
    }
    return names;
}

// This counts the rows whose SelectedRole is true.
int MarkedRows(const ContainerWidget* widget) {
    int marked = 0;
    const ContainerRowModel* model = widget->rowModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        marked += model->index(row, 0).data(ContainerRowModel::SelectedRole).toBool() ? 1 : 0;
    }
    return marked;
}

std::set<QWidget*> VisibleWindows() {
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Menus are left out, so an open pop-up or submenu never counts as a window that a command
        // opened.
        if (w->isVisible() && qobject_cast<QMenu*>(w) == nullptr) {
            shown.insert(w);
        }
    }
    return shown;
}

// The match is on the exact text, mnemonic "&" included. The first match is returned, or null when
// there is none.
QAction* ActionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// Answers or closes a window a command opened, as a user would.
void Dismiss(QWidget* window) {
    // Where a message box offers No, it gets No. The Delete-archive case relies on this to keep
    // all five rows. Other boxes are closed with Escape.
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == "No") {
                button->click();
                return;
            }
        }
        QTest::keyClick(box, Qt::Key_Escape);
    } else if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
        dialog->reject();
    } else {
        window->close();  // a frame asks the program, which cancels a dialog
    }
}

// Clicks the button of `window` that shows `text`.
void ClickButton(QWidget* window, const QString& text) {
    // All descendant push buttons are searched, not only direct children.
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

enum class Opens { Nothing, Window, Maybe };  // Maybe: commands whose windows are still to come

struct Case {
    const char* name;
    bool onRecord;     // pop-up 1410 over a record, else 1310 on the background
    QStringList path;  // item texts, through submenus
    Opens opens;
    // What the opened window must be (when it must open one).
    std::function<bool(QWidget*)> window;
    // What the container shows once the command is done.
    std::function<bool(const ContainerWidget*)> done;
    // How the user leaves the window.
    std::function<void(QWidget*)> dismiss = Dismiss;
};

class QtPopupMenusTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDisplay(&display_); }
    void TearDown() override { SetDisplay(nullptr); }

    // Right-clicks the current view on `row`'s record, or on its background when `row` is -1,
    // and returns the menu that opens.
    QMenu* openPopup(ContainerWidget* widget, int row) {
        // In the tree, the record is hit at column 1. In a list view it is hit at the column that
        // the list shows.
        QAbstractItemView* view = widget->currentView();
        QPoint at;
        if (row >= 0) {
            const int column = view == widget->treeView() ? 1 : widget->listView()->modelColumn();
            at = view->visualRect(widget->rowModel()->index(row, column)).center();
        } else {
            // The point is 4 pixels in from the viewport's bottom-right corner, and it is checked
            // to hold no record.
            at = view->viewport()->rect().bottomRight() - QPoint(4, 4);
            EXPECT_FALSE(view->indexAt(at).isValid()) << "the background has a record on it";
        }
        // The context-menu event goes straight to the viewport, carrying both the local and the
        // global position.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        QMenu* menu = nullptr;
        // The menu stays null if no pop-up opens within the wait. The caller checks for this.
        WaitUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        });
        return menu;
    }

    // Clicks through `path`, opening each submenu on the way.
    static bool choose(QMenu* menu, const QStringList& path) {
        for (qsizetype i = 0; i < path.size(); ++i) {
            QAction* action = ActionNamed(menu, path[i]);
            if (action == nullptr) {
                ADD_FAILURE() << "no item " << path[i].toStdString();
                return false;
            }
            // An item may become enabled only after a short delay, so the test waits before it
            // treats the item as disabled.
            if (!WaitUntil([&] { return action->isEnabled(); })) {
                ADD_FAILURE() << path[i].toStdString() << " is disabled";
                return false;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            if (i + 1 < path.size()) {
                // Every item except the last must open a submenu, and the next text is looked up
                // in that submenu.
                menu = action->menu();
                if (menu == nullptr || !WaitUntil([&] { return menu->isVisible(); })) {
                    ADD_FAILURE() << path[i].toStdString() << " opens no submenu";
                    return false;
                }
            }
        }
        return true;
    }

    QtDisplay display_;
};

TEST_F(QtPopupMenusTest, EveryCommandOfBothPopupMenusWorksFromTheMouse) {
    TempDir dir;
    const std::string archive = MakeArchive(dir, kMembers);
    ProgramRun program({"-i", dir.path(), archive});
    ContainerWidget* widget = ShownContainer(display_, static_cast<int>(kMembers.size()));
    ASSERT_NE(widget, nullptr) << "the listing never reached the screen";
    QWidget* frame = display_.widgetFor(AppGlobals.hwndFrame);
    ASSERT_NE(frame, nullptr);

    // All five members are still listed.
    auto all = [](const ContainerWidget* w) { return w->rowModel()->rowCount() == 5; };
    auto order = [](std::vector<std::string> expected) {
        return [expected](const ContainerWidget* w) { return ShownOrder(w) == expected; };
    };
    // The icon view flows its items in rows, the name and text views in columns.
    auto view = [](bool details, QListView::Flow flow) {
        return [details, flow](const ContainerWidget* w) {
            return details ? w->currentView() == w->treeView()
                           : w->currentView() == w->listView() && w->listView()->flow() == flow;
        };
    };
    auto titled = [](const char* title) {
        return [title](QWidget* w) { return w->windowTitle() == title; };
    };
    auto fileDialog = [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; };
    auto asks = [](const char* text) {
        return [text](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            return box != nullptr && box->text() == text;
        };
    };
    auto any = [](QWidget*) { return true; };
    // "view_" has a trailing underscore because "view" is already the name of the lambda above.
    const QString view_ = "&View", mark = "&Mark", sort = "&Sort", help = "&Help";

    // The cases run in this order on one running program, and each one starts from where the last
    // left off. Sort none puts the archive order back before the record menu is used, and Unmark
    // all clears the marks so that a mark afterwards comes from the record click. Close comes last
    // because it empties the container.
    const Case cases[] = {
        // The background menu in the details view, then in each of the other views.
        {"Delete archive",
         false,
         {"&Delete"},
         Opens::Window,
         asks("Are you sure that you want to delete the actual archive?"),
         all},
        {"Product information",
         false,
         {help, "&Product information"},
         Opens::Window,
         titled("Product Information"),
         all,
         [](QWidget* w) { ClickButton(w, "OK"); }},  // it has no Cancel
        {"Icon view",
         false,
         {view_, "&Icon View"},
         Opens::Nothing,
         {},
         view(false, QListView::LeftToRight)},
        {"Open", false, {"&Open..."}, Opens::Window, fileDialog, all},
        {"New", false, {"&New..."}, Opens::Window, any, all},
        {"Name view",
         false,
         {view_, "&Name View"},
         Opens::Nothing,
         {},
         view(false, QListView::TopToBottom)},
        {"Mark choice", false, {mark, "Mark &choice..."}, Opens::Window, any, all},
        {"Unmark choice", false, {mark, "U&nmark choice..."}, Opens::Window, any, all},
        {"Text view",
         false,
         {view_, "&Text View"},
         Opens::Nothing,
         {},
         view(false, QListView::TopToBottom)},
        {"Settings", false, {"&Settings..."}, Opens::Maybe, any, all},
        {"Help index", false, {help, "Help &index"}, Opens::Window, any, all},
        {"General help", false, {help, "&General help"}, Opens::Window, any, all},
        {"Keys help", false, {help, "&Keys help"}, Opens::Window, any, all},
        {"Using help", false, {help, "&Using help"}, Opens::Window, any, all},
        {"Details view",
         false,
         {view_, "&Details View"},
         Opens::Nothing,
         {},
         view(true, QListView::TopToBottom)},
        {"Sort by name", false, {sort, "&Name"}, Opens::Nothing, {}, order(kNameOrder)},
        {"Sort by length", false, {sort, "&Length"}, Opens::Nothing, {}, order(kLengthOrder)},
        {"Sort by date", false, {sort, "&Date/Time"}, Opens::Nothing, {}, order(kDateOrder)},
        {"Sort none", false, {sort, "N&one"}, Opens::Nothing, {}, order(kArchiveOrder)},
        {"Mark all",
         false,
         {mark, "&Mark all"},
         Opens::Nothing,
         {},
         [](const ContainerWidget* w) { return MarkedRows(w) == 5; }},
        {"Unmark all",
         false,
         {mark, "&Unmark all"},
         Opens::Nothing,
         {},
         [](const ContainerWidget* w) { return MarkedRows(w) == 0; }},
        {"Edit comment", false, {"&Edit Comment"}, Opens::Maybe, any, all},
        // The record menu: the record clicked on is marked.
        {"Extract",
         true,
         {"&Extract"},
         Opens::Maybe,
         any,
         [](const ContainerWidget* w) { return MarkedRows(w) >= 1; }},
        {"Delete members",
         true,
         {"&Delete"},
         Opens::Maybe,
         any,
         [](const ContainerWidget* w) { return MarkedRows(w) >= 1; }},
        {"View",
         true,
         {"&View"},
         Opens::Maybe,
         any,
         [](const ContainerWidget* w) { return MarkedRows(w) >= 1; }},
        {"Close",
         false,
         {"&Close"},
         Opens::Nothing,
         {},
         [](const ContainerWidget* w) { return w->rowModel()->rowCount() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Windows already visible before the command are not counted as opened by it.
        const std::set<QWidget*> before = VisibleWindows();
        // Row 2 is the record the record-menu cases right-click; the container's row order then is
        // kArchiveOrder, which makes it "docs/release notes.txt".
        QMenu* menu = openPopup(widget, c.onRecord ? 2 : -1);
        ASSERT_NE(menu, nullptr) << "no pop-up menu";
        ASSERT_TRUE(choose(menu, c.path));
        // The menu and its submenus must have closed after the click.
        EXPECT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));

        QWidget* opened = nullptr;
        // Any visible window that was not visible before counts as opened. If several appear, the
        // last one found is kept.
        auto findOpened = [&] {
            for (QWidget* w : VisibleWindows()) {
                if (!before.contains(w)) {
                    opened = w;
                }
            }
            return opened != nullptr;
        };
        if (c.opens == Opens::Window) {
            ASSERT_TRUE(WaitUntil(findOpened)) << "nothing opened";
        } else {
            // A command marked Maybe gets 500 ms to open a window, and one marked Nothing gets no
            // waiting time.
            WaitUntil(findOpened, std::chrono::milliseconds(c.opens == Opens::Maybe ? 500 : 0));
            if (c.opens == Opens::Nothing) {
                // The message after "<<" is built only when the check fails, that is, only when
                // opened is not null.
                EXPECT_EQ(opened, nullptr) << opened->windowTitle().toStdString();
            }
        }
        if (opened != nullptr) {
            EXPECT_TRUE(c.window(opened)) << "opened " << opened->windowTitle().toStdString();
            // The QPointer becomes null if dismissing deletes the window, so the check that
            // follows never reads a deleted widget.
            QPointer<QWidget> watched(opened);
            c.dismiss(opened);
            EXPECT_TRUE(WaitUntil([&] { return watched.isNull() || !watched->isVisible(); }));
        }
        // The main window answers again.
        EXPECT_TRUE(WaitUntil([&] { return frame->isEnabled(); }));
        // The case's done check runs last, once the command has been fully carried out.
        EXPECT_TRUE(WaitUntil([&] { return c.done(widget); }));
    }
}

}  // namespace
}  // namespace kelvo::testing
