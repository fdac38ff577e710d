// The container's views on the Qt screen as a user works them: switched by the program's
// commands, the window enlarged, the list scrolled with the wheel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "qt_program_support.h"
#include "settings/settings_record.h"

namespace kelvo::testing {
namespace {

class QtProgramViewsTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDisplay(&display_); }
    void TearDown() override { SetDisplay(nullptr); }

    static void command(USHORT id) {
        WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(id),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
    }

    QtDisplay display_;
};

// The icon view shows rows of icons that scroll up and down: at the top, the thumb at the top, the
// wheel moving down the list, whichever view came before and however the window grew.
TEST_F(QtProgramViewsTest, IconViewScrollsDownTheListAfterAnyViewAndAnEnlargedWindow) {
    TempDir dir;
    std::vector<ArchiveMember> members;
    for (int i = 0; i < 300; ++i) {
        members.push_back({"member" + std::to_string(1000 + i) + ".txt", 10, ""});
    }
    ProgramRun program({"-i", dir.path(), MakeArchive(dir, members)});
    ContainerWidget* widget = ShownContainer(display_, 300);
    ASSERT_NE(widget, nullptr) << "the listing never reached the screen";
    QWidget* frame = display_.widgetFor(AppGlobals.hwndFrame);
    QListView* list = widget->listView();
    QScrollBar* vertical = list->verticalScrollBar();

    struct Case {
        const char* name;
        USHORT before;  // the view shown while the window grows
    };
    const Case cases[] = {
        {"from the name view", 1323},
        {"from the text view", 1324},
        {"from the details view", 1321},
        {"from the icon view", 1322},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        command(c.before);
        const bool details = c.before == 1321;
        // The icon view flows its items in rows, the name and text views in columns.
        const QListView::Flow flow =
            c.before == 1322 ? QListView::LeftToRight : QListView::TopToBottom;
        ASSERT_TRUE(WaitUntil([&] {
            return details ? widget->currentView() == widget->treeView()
                           : widget->currentView() == list && list->flow() == flow;
        }));
        frame->resize(frame->width() + 60, frame->height() + 60);
        command(1322);
        ASSERT_TRUE(WaitUntil([&] {
            return widget->currentView() == list && list->flow() == QListView::LeftToRight;
        }));
        auto topRow = [&] { return list->indexAt(QPoint(20, 20)).row(); };
        // Laid out for the window's new size: more rows than fit, so the list scrolls downward.
        EXPECT_TRUE(WaitUntil([&] {
            return vertical->maximum() > 0 && list->horizontalScrollBar()->maximum() == 0;
        })) << "scrolls "
            << vertical->maximum() << " down, " << list->horizontalScrollBar()->maximum()
            << " across";
        vertical->setValue(0);
        EXPECT_TRUE(WaitUntil([&] { return topRow() == 0; })) << topRow();
        const QPoint at(40, 40);
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
        EXPECT_TRUE(WaitUntil([&] { return vertical->value() > 0 && topRow() > 0; }))
            << "value " << vertical->value() << ", top row " << topRow();
        // Every item of a row lies beside the first: icons flow across, then down.
        const QRect first = list->visualRect(widget->rowModel()->index(topRow(), 0));
        const QRect second = list->visualRect(widget->rowModel()->index(topRow() + 1, 0));
        EXPECT_EQ(first.top(), second.top());
        EXPECT_LT(first.left(), second.left());
    }
}

int ColumnTitled(const QAbstractItemModel* model, const QString& title) {
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == title) {
            return c;
        }
    }
    return -1;
}

std::vector<std::string> ShownNames(const ContainerWidget* widget) {
    std::vector<std::string> names;
    for (int row = 0; row < widget->rowModel()->rowCount(); ++row) {
        names.push_back(widget->rowModel()
                            ->index(row, 0)
                            .data(ContainerRowModel::RecordTextRole)
                            .toString()
                            .toStdString());
    }
    return names;
}

// One very long name leaves every column in sight: Name starts at no more than half the view,
// elided, with the whole name in its tooltip; the user resizes columns; a click on a title sorts
// as the Sort menu does.
TEST_F(QtProgramViewsTest, DetailsViewKeepsEveryColumnInSightAndSortsByTitleClicks) {
    const std::string longName = std::string(200, 'n') + ".txt";
    ASSERT_EQ(longName.size(), 204u);
    TempDir dir;
    const std::vector<ArchiveMember> members = {
        {"b.txt", 300, ""}, {longName, 20, ""}, {"a.txt", 100, ""}, {"C.txt", 5000, ""}};
    ProgramRun program({"-i", dir.path(), MakeArchive(dir, members)});
    ContainerWidget* widget = ShownContainer(display_, 4);
    ASSERT_NE(widget, nullptr) << "the listing never reached the screen";
    command(1321);
    QTreeView* tree = widget->treeView();
    ASSERT_TRUE(WaitUntil([&] { return widget->currentView() == tree && tree->isVisible(); }));
    QHeaderView* header = tree->header();
    const QAbstractItemModel* model = tree->model();
    const int name = ColumnTitled(model, "Name");
    ASSERT_GE(name, 0);

    // Every column within the view, Name at most half of it.
    EXPECT_TRUE(WaitUntil([&] {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (header->sectionViewportPosition(c) + header->sectionSize(c) >
                tree->viewport()->width()) {
                return false;
            }
        }
        return header->sectionSize(name) <= widget->width() / 2;
    })) << "Name is "
        << header->sectionSize(name) << " of " << widget->width();

    // The long name is cut short on the screen and shows whole in its tooltip.
    int longRow = -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, name).data().toString().toStdString() == longName) {
            longRow = row;
        }
    }
    ASSERT_GE(longRow, 0);
    const QModelIndex longCell = model->index(longRow, name);
    EXPECT_LT(tree->visualRect(longCell).width(), tree->sizeHintForIndex(longCell).width());
    EXPECT_EQ(tree->textElideMode(), Qt::ElideRight);
    const QPoint at = tree->visualRect(longCell).center();
    QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), longName);

    // The user may narrow and widen every column.
    for (int c = 0; c < model->columnCount(); ++c) {
        EXPECT_EQ(header->sectionResizeMode(c), QHeaderView::Interactive) << c;
    }
    header->resizeSection(name, 80);
    EXPECT_EQ(header->sectionSize(name), 80);

    struct Click {
        const char* title;
        CnrSort sort;
        std::vector<std::string> order;
    };
    const std::vector<std::string> byName{"C.txt", "a.txt", "b.txt", longName};
    const std::vector<std::string> byLength{longName, "a.txt", "b.txt", "C.txt"};
    const Click clicks[] = {
        {"Name", CnrSort::kName, byName},
        {"Length", CnrSort::kLength, byLength},
        {"Ratio", CnrSort::kLength, byLength},  // no sort of its own
        {"Name", CnrSort::kName, byName},
        {"Name", CnrSort::kName, byName},  // again: the same order
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.title);
        const int column = ColumnTitled(model, click.title);
        ASSERT_GE(column, 0);
        const QPoint title(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        EXPECT_TRUE(WaitUntil([&] {
            return ProgramSettings().container.sort() == click.sort &&
                   ShownNames(widget) == click.order;
        })) << ::testing::PrintToString(ShownNames(widget));
    }
}

}  // namespace
}  // namespace kelvo::testing
