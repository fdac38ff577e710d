// Tooltips and accessible words on the Qt screen: the toolbar's buttons, the container's views
// and the client that paints the status line.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QListView>
#include <QToolTip>
#include <QTreeView>
#include <string>

#include "qt_program_support.h"

namespace kelvo::testing {
namespace {

// Each test makes a fresh QtDisplay the active display and clears it afterwards, so window handles
// resolve only to this test's widgets.
class QtWindowHintsTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDisplay(&display_); }
    void TearDown() override { SetDisplay(nullptr); }

    // A zero handle means the window does not exist yet; returning null lets the polling loops try
    // again instead of asking the display.
    QWidget* widgetOf(HWND hwnd) const { return hwnd != 0 ? display_.widgetFor(hwnd) : nullptr; }

    QtDisplay display_;
};

TEST_F(QtWindowHintsTest, ButtonsContainerAndStatusLineCarryTheirWords) {
    TempDir dir;
    // Two members, so the status line can report "2 files".
    const std::string archive = MakeArchive(dir, {{"a.txt", 10, ""}, {"b.txt", 20, ""}});
    ProgramRun program({"-i", dir.path(), archive});
    ContainerWidget* container = ShownContainer(display_, 2);
    ASSERT_NE(container, nullptr) << "the listing never reached the screen";

    struct ButtonCase {
        int index;
        const char* toolTip;
        const char* name;
        const char* description;
    };
    // index selects a toolbar button handle; the tooltip carries the shortcut key, the accessible
    // name leaves it out, and the description is separate text.
    const ButtonCase buttons[] = {
        {0, "New (F4)", "New", "New archive"},
        {5, "Delete members (F7)", "Delete members", "Delete members"},
        {7, "Edit comment", "Edit comment", "Archive comment"},
        {12, "Toolbar help", "Toolbar help", "Toolbar"},
    };
    for (const ButtonCase& c : buttons) {
        SCOPED_TRACE(c.name);
        QWidget* button = nullptr;
        // Polls until the button exists and carries its tooltip; on timeout the message shows the
        // last tooltip seen, or that no button was found.
        ASSERT_TRUE(WaitUntil([&] {
            button = widgetOf(AppGlobals.hwndToolButton[c.index]);
            return button != nullptr && button->toolTip() == c.toolTip;
        })) << (button != nullptr ? button->toolTip().toStdString() : "no button");
        EXPECT_EQ(button->accessibleName().toStdString(), c.name);
        EXPECT_EQ(button->accessibleDescription().toStdString(), c.description);
    }

    // The views take the focus, so they carry the container's name.
    ASSERT_TRUE(WaitUntil([&] { return container->accessibleName() == "Archive members"; }));
    // Both the tree view and the list view are checked, whichever of them is on screen.
    for (QWidget* view : {static_cast<QWidget*>(container->treeView()),
                          static_cast<QWidget*>(container->listView())}) {
        EXPECT_EQ(view->accessibleName().toStdString(), "Archive members");
        EXPECT_FALSE(view->accessibleDescription().isEmpty());
    }
    // Rows keep their own tooltips: the container's widget gets none.
    EXPECT_TRUE(container->toolTip().isEmpty());

    QWidget* client = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
        client = widgetOf(AppGlobals.hwndClient);
        // The status line's description must match the program's status text exactly and name the
        // two members.
        return client != nullptr &&
               client->accessibleDescription().toStdString() == AppGlobals.szStatus.get() &&
               client->accessibleDescription().contains("2 files");
    })) << (client != nullptr ? client->accessibleDescription().toStdString() : "no client");
    EXPECT_EQ(client->accessibleName().toStdString(), "Kelvo");
}

TEST_F(QtWindowHintsTest, RestingOnAButtonShowsItsTooltip) {
    TempDir dir;
    ProgramRun program({"-i", dir.path()});
    QWidget* button = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        button = widgetOf(AppGlobals.hwndToolButton[1]);
        return button != nullptr && button->isVisible() && !button->toolTip().isEmpty();
    }));
    // What Qt sends when the pointer rests on a widget.
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers the help event synchronously, at local point (5, 5) with its matching
    // screen position.
    QApplication::sendEvent(button, &rest);
    EXPECT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text().toStdString(), "Open (F3)");
    // Hides the tooltip so it does not outlast the test.
    QToolTip::hideText();
}

}  // namespace
}  // namespace kelvo::testing
