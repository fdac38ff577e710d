// The whole program on the Qt screen: started with a real archive, switched through its four
// views by the menu commands, and read back from the widgets a user looks at.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qt_program_support.h"

namespace kelvo::testing {
namespace {

using Member = ArchiveMember;

// The long name with blanks comes before a short last one: a list view that sizes every item
// from one sample row (the last) would cut it.
const std::vector<Member> kMembers = {
    {"readme.txt", 1200, ""}, {"docs/", 0, ""}, {"docs/release notes.txt", 34567, ""},
    {"photo.jpg", 2048, ""},  {"z.txt", 5, ""},
};

int ColumnTitled(const QAbstractItemModel* model, const QString& title) {
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == title) {
            return c;
        }
    }
    return -1;
}

// What is wrong with how `view` shows the members, or empty: each name must be in a row of its
// own, inside the visible area, in a rectangle no other name's overlaps and wide enough for the
// whole name (the view elides what does not fit).
std::string NamesProblem(QAbstractItemView* view, int nameColumn, int textRole) {
    const QAbstractItemModel* model = view->model();
    if (model->rowCount() != static_cast<int>(kMembers.size())) {
        return "rows: " + std::to_string(model->rowCount());
    }
    std::vector<QRect> shown;
    for (const Member& m : kMembers) {
        std::optional<QModelIndex> found;
        for (int row = 0; row < model->rowCount(); ++row) {
            QModelIndex index = model->index(row, nameColumn);
            if (index.data(textRole).toString().toStdString() == m.name) {
                found = index;
            }
        }
        if (!found) {
            return m.name + ": not shown";
        }
        const QRect rect = view->visualRect(*found);
        const int needed =
            std::max(view->sizeHintForIndex(*found).width(),
                     view->fontMetrics().horizontalAdvance(QString::fromStdString(m.name)));
        if (rect.isEmpty() || !view->viewport()->rect().contains(rect)) {
            return m.name + ": outside the visible area";
        }
        if (rect.width() < needed) {
            return m.name + ": cut, " + std::to_string(rect.width()) + " of " +
                   std::to_string(needed) + " pixels";
        }
        for (const QRect& other : shown) {
            if (other.intersects(rect)) {
                return m.name + ": on top of another name";
            }
        }
        shown.push_back(rect);
    }
    return {};
}

class QtProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDisplay(&display_); }
    void TearDown() override { SetDisplay(nullptr); }

    QtDisplay display_;
};

TEST_F(QtProgramTest, EveryViewShowsTheWholeNameOfEveryMember) {
    TempDir dir;
    const std::string archive = MakeArchive(dir, kMembers);
    ProgramRun program({"-i", dir.path(), archive});
    ContainerWidget* widget = ShownContainer(display_, static_cast<int>(kMembers.size()));
    ASSERT_NE(widget, nullptr) << "the listing never reached the screen";

    struct View {
        USHORT command;
        const char* name;
        bool details;
    };
    const View views[] = {
        {1321, "details", true},
        {1322, "icon", false},
        {1323, "name", false},
        {1324, "text", false},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(v.command),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
        QAbstractItemView* shown = widget->treeView();
        QAbstractItemView* hidden = widget->listView();
        if (!v.details) {
            std::swap(shown, hidden);
        }
        ASSERT_TRUE(
            WaitUntil([&] { return widget->currentView() == shown && shown->isVisible(); }));
        EXPECT_FALSE(hidden->isVisible());

        const QAbstractItemModel* model = shown->model();
        const int nameColumn =
            v.details ? ColumnTitled(model, "Name") : widget->listView()->modelColumn();
        const int textRole = v.details ? Qt::DisplayRole : ContainerRowModel::RecordTextRole;
        std::string problem;
        WaitUntil([&] { return (problem = NamesProblem(shown, nameColumn, textRole)).empty(); },
                  std::chrono::seconds(5));
        EXPECT_EQ(problem, "");
        if (!v.details) {
            continue;
        }

        EXPECT_FALSE(widget->treeView()->header()->isHidden());
        std::vector<std::string> titles;
        for (int c = 0; c < model->columnCount(); ++c) {
            titles.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
        }
        EXPECT_EQ(titles, (std::vector<std::string>{"Icon", "Name", "Date", "Time", "Length",
                                                    "Ratio", "Size"}));
        const int lengthColumn = ColumnTitled(model, "Length");
        ASSERT_GE(lengthColumn, 0);
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex length = model->index(row, lengthColumn);
            const std::string name = model->index(row, nameColumn).data().toString().toStdString();
            for (const Member& m : kMembers) {
                if (m.name == name) {
                    EXPECT_EQ(length.data().toString().toStdString(), std::to_string(m.length))
                        << name;
                }
            }
            EXPECT_GE(shown->visualRect(length).width(), shown->sizeHintForIndex(length).width())
                << name << ": length cut";
        }
    }
}

}  // namespace
}  // namespace kelvo::testing
