// The container's views on the Qt screen as a user works them: switched by the program's
// commands, the window enlarged, the list scrolled with the wheel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QTreeView>
#include <QScrollBar>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "qt_program_support.h"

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
        const QListView::ViewMode mode =
            c.before == 1322 ? QListView::IconMode : QListView::ListMode;
        ASSERT_TRUE(WaitUntil([&] {
            return details ? widget->currentView() == widget->treeView()
                           : widget->currentView() == list && list->viewMode() == mode;
        }));
        frame->resize(frame->width() + 60, frame->height() + 60);
        command(1322);
        ASSERT_TRUE(WaitUntil([&] {
            return widget->currentView() == list && list->viewMode() == QListView::IconMode;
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

}  // namespace
}  // namespace kelvo::testing
