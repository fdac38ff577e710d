// A window the program paints itself: every display list is kept at once, the newest is the one
// the screen ends up showing, and a burst of lists does not repaint the window once per list.
#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <chrono>
#include <string>
#include <vector>

#include "platform/display/qt/client_widget.h"
#include "qt_test_support.h"

namespace kelvo::testing {
namespace {

// Counts the paints of one widget and notes which list each showed.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(ClientWidget& widget) : widget_(widget) { widget.installEventFilter(this); }

    int paints = 0;
    std::string lastShown;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            const DisplayList& list = widget_.displayList();
            lastShown = list.empty() ? "" : list.front().text;
        }
        return false;
    }

  private:
    ClientWidget& widget_;
};

DisplayList Marked(const std::string& text) {
    PaintOp op;
    op.kind = PaintOp::Kind::Text;
    op.text = text;
    op.rect = RECTL{0, 0, 200, 20};
    return {op};
}

TEST(ClientWidgetTest, ABurstOfListsIsKeptAtOnceAndEndsShowingTheNewest) {
    ClientWidget widget(nullptr);
    widget.resize(200, 40);
    widget.show();
    PaintWatch watch(widget);
    ASSERT_TRUE(WaitUntil([&] { return watch.paints > 0; })) << "never shown";

    // A status line counting up, as a long listing paints it.
    constexpr int kLists = 500;
    for (int i = 1; i <= kLists; ++i) {
        widget.setDisplayList(Marked("counted " + std::to_string(i)));
        ASSERT_EQ(widget.displayList().front().text, "counted " + std::to_string(i));
        QCoreApplication::processEvents();  // the screen takes a turn after each, as it does
    }
    const int paintsBefore = watch.paints;
    EXPECT_TRUE(WaitUntil([&] { return watch.lastShown == "counted 500"; }))
        << "the newest list was never painted; the last painted was " << watch.lastShown;
    // The screen turned after every list, yet did not repaint for every one.
    EXPECT_LT(paintsBefore, kLists / 10);

    // After a quiet while, one more list is shown too.
    widget.setDisplayList(Marked("done"));
    EXPECT_TRUE(WaitUntil([&] { return watch.lastShown == "done"; }));
}

}  // namespace
}  // namespace kelvo::testing
