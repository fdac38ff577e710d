// The read-only text view: its index of lines, and what a user does in it: keys and the mouse
// that select, copying, scrolling, tab stops and the selection's colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/qt/line_index.h"
#include "platform/display/qt/text_view.h"
#include "qt_test_support.h"

namespace kelvo::testing {
namespace {

TEST(LineIndexTest, FindsEveryLineAndTheLineOfEveryOffset) {
    struct Case {
        std::string text;
        std::vector<std::pair<std::size_t, std::size_t>> lines;  // start, end of each
        std::size_t longest;
    };
    // Empty text still has one line, and a trailing LF opens an empty last line: "ab\n" gives
    // lines {0,2} and {3,3}.
    const std::vector<Case> cases = {
        {"", {{0, 0}}, 0},
        {"one", {{0, 3}}, 0},
        {"\n", {{0, 0}, {1, 1}}, 0},
        {"ab\n", {{0, 2}, {3, 3}}, 0},
        {"a\nbcd\n\nef", {{0, 1}, {2, 5}, {6, 6}, {7, 9}}, 1},
        {"\n\nxy", {{0, 0}, {1, 1}, {2, 4}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LineIndex index(c.text);
        ASSERT_EQ(index.lineCount(), c.lines.size());
        EXPECT_EQ(index.longestLine(), c.longest);
        for (std::size_t line = 0; line < c.lines.size(); ++line) {
            EXPECT_EQ(index.lineStart(line), c.lines[line].first) << line;
            EXPECT_EQ(index.lineEnd(line), c.lines[line].second) << line;
            // Every offset from the line's start through its end (its LF) is on it.
            for (std::size_t at = c.lines[line].first; at <= c.lines[line].second; ++at) {
                EXPECT_EQ(index.lineOf(at), line) << at;
            }
        }
        // Lines past the last are the last.
        EXPECT_EQ(index.lineStart(c.lines.size() + 5), c.lines.back().first);
    }
}

// Each test shows a 320 by 200 view in the system's fixed font; width_ is one character's advance,
// which turns columns into pixels.
class TextViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        view_ = std::make_unique<TextView>();
        view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        view_->resize(320, 200);
        view_->show();
        ASSERT_TRUE(WaitUntil([&] { return view_->isVisible(); }));
        width_ = QFontMetricsF(view_->font()).horizontalAdvance(u'x');
    }

    void show(std::string text) { view_->setText(std::make_shared<const std::string>(text)); }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view_.get(), k, modifiers);
    }

    // A point just right of the boundary before `column` of a line in sight (monospace text).
    QPoint at(int column, int line) const {
        // The extra pixel keeps the point inside the column, off the boundary, and the y value is
        // the middle of the line.
        return QPoint(TextView::kMargin + static_cast<int>(column * width_) + 1,
                      TextView::kMargin + line * view_->lineHeight() + view_->lineHeight() / 2);
    }

    // Anchor first, then cursor; the anchor is after the cursor when the selection grew backwards,
    // as in Selection(9, 0).
    std::pair<std::size_t, std::size_t> selection() const {
        return {view_->anchor(), view_->cursor()};
    }

    std::unique_ptr<TextView> view_;
    qreal width_ = 0;
};

using Selection = std::pair<std::size_t, std::size_t>;

TEST_F(TextViewTest, KeysMoveAndSelectWholeCharacters) {
    // "é" is 2 bytes, "€" 3; 0x81 is no UTF-8 and stands for a character of its own.
    show("a\xC3\xA9\xE2\x82\xAC\x81z\nsecond line\nend");
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selection(), Selection(0, 1));
    // Offsets of the first line: a at 0, é 1 to 2, € 3 to 5, 0x81 at 6, z at 7 and the LF at 8, so
    // each Shift+Right lands on 3, 6, 7 and 8.
    for (std::size_t cursor : {3, 6, 7, 8}) {
        key(Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(selection(), Selection(0, cursor));
    }
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(selection(), Selection(0, 7));
    EXPECT_EQ(view_->selectedText(), "a\xC3\xA9\xE2\x82\xAC\x81");
    key(Qt::Key_Left);  // collapses to the selection's start
    EXPECT_EQ(selection(), Selection(0, 0));
    key(Qt::Key_End);
    EXPECT_EQ(selection(), Selection(8, 8));
    key(Qt::Key_Right);  // over the line end
    EXPECT_EQ(selection(), Selection(9, 9));
    key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(view_->selectedText(), "second line");
    // "second line" runs from 9 to 20 and "end" from 21 to 24; the cursor at column 11 goes down
    // to the shorter line's end, 24.
    key(Qt::Key_Down, Qt::ShiftModifier);  // "end" is shorter: its end
    EXPECT_EQ(selection(), Selection(9, 24));
    key(Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(selection(), Selection(9, 0));
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(selection(), Selection(24, 24));
    key(Qt::Key_Up);
    EXPECT_EQ(selection(), Selection(12, 12));  // the same column, 3, a line up
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection(), Selection(0, 24));
}

TEST_F(TextViewTest, MouseSelectsAndCtrlCCopies) {
    show("hello world\nsecond line\n");
    QTest::mousePress(view_->viewport(), Qt::LeftButton, Qt::NoModifier, at(6, 0));
    QTest::mouseMove(view_->viewport(), at(3, 1));
    QTest::mouseRelease(view_->viewport(), Qt::LeftButton, Qt::NoModifier, at(3, 1));
    EXPECT_EQ(selection(), Selection(6, 15));
    // The clipboard is filled first so the check shows that Ctrl+C replaced it.
    QGuiApplication::clipboard()->setText("before");
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "world\nsec");

    // Shift-click keeps the anchor at 6 and moves only the cursor to 0.
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(0, 0));
    EXPECT_EQ(selection(), Selection(6, 0));
    // A double click on column 2 of "second line" selects the whole word.
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 1));
    EXPECT_EQ(view_->selectedText(), "second");

    // Non-ASCII text reaches the clipboard as the characters shown.
    show(
        "Gr\xC3\xB6\xC3\x9F"
        "e");
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Größe"));
}

// 1000 lines with no LF after the last. At the end the first visible line is 1000 minus a page,
// and PageUp takes one more page off: with a page of 10 lines that is 990, then 980.
TEST_F(TextViewTest, ScrollingToTheEndShowsTheLastLine) {
    std::string text;
    for (int n = 0; n < 1000; ++n) {
        text += "line " + std::to_string(n) + (n < 999 ? "\n" : "");
    }
    show(text);
    const std::size_t page = view_->visibleLines();
    ASSERT_GT(page, 2u);
    EXPECT_EQ(view_->firstVisibleLine(), 0u);
    key(Qt::Key_PageDown);
    EXPECT_EQ(view_->firstVisibleLine(), page);
    EXPECT_EQ(view_->lines().lineOf(view_->cursor()), page);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view_->cursor(), text.size());
    EXPECT_LE(view_->firstVisibleLine(), 999u);
    EXPECT_LT(999u, view_->firstVisibleLine() + page);
    EXPECT_EQ(view_->verticalScrollBar()->value(), view_->verticalScrollBar()->maximum());
    key(Qt::Key_PageUp);
    EXPECT_EQ(view_->firstVisibleLine(), 999u + 1 - 2 * page);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view_->firstVisibleLine(), 0u);
    EXPECT_EQ(view_->cursor(), 0u);
}

// Ctrl+End collapses the selection that the Shift keys made, so the following Ctrl+C finds nothing
// selected and leaves "kept" on the clipboard.
TEST_F(TextViewTest, EmptyAndOneLineTextsStayInBounds) {
    for (const std::string text : {"", "just one line"}) {
        SCOPED_TRACE(text);
        show(text);
        for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Left,
                          Qt::Key_Right, Qt::Key_End, Qt::Key_Home}) {
            key(k, Qt::ShiftModifier);
            EXPECT_LE(view_->cursor(), text.size());
        }
        key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(selection(), Selection(text.size(), text.size()));
        EXPECT_EQ(view_->verticalScrollBar()->maximum(), 0);
        QGuiApplication::clipboard()->setText("kept");
        key(Qt::Key_C, Qt::ControlModifier);  // nothing selected: nothing copied
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
        key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(view_->selectedText(), text);
        // grab() runs the paint code on the empty and the one-line text.
        view_->grab();  // paints
    }
}

// The sideways range must cover the whole 100000-character line less the viewport; Down then lands
// at the end of "short", which starts at 100001, and the view scrolls back to 0.
TEST_F(TextViewTest, ALineOfAHundredThousandCharactersScrollsSideways) {
    show(std::string(100000, 'x') + "\nshort");
    QScrollBar* sideways = view_->horizontalScrollBar();
    EXPECT_GE(sideways->maximum(), static_cast<int>(100000 * width_) - view_->viewport()->width());
    key(Qt::Key_End);
    EXPECT_EQ(view_->cursor(), 100000u);
    EXPECT_GT(sideways->value(), static_cast<int>(99000 * width_));
    view_->grab();
    key(Qt::Key_Down);
    EXPECT_EQ(view_->cursor(), 100001u + 5);  // the end of "short"
    EXPECT_EQ(sideways->value(), 0);
}

// The tab in "\tX" reaches column 8, so a click just past the first stop gives offset 1;
// "abcdefgh" fills 8 columns and its tab ends at column 16, so a click there gives 3 + 8 + 1 = 12.
TEST_F(TextViewTest, TabStopsAreEveryEightColumns) {
    show("\tX\nabcdefgh\tY");
    const qreal stop = 8 * width_;  // the font is a fixed one
    auto click = [&](qreal x, int line) {
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(TextView::kMargin + static_cast<int>(x) + 1,
                                 TextView::kMargin + line * view_->lineHeight() + 2));
        return view_->cursor();
    };
    EXPECT_EQ(click(stop, 0), 1u);  // after the tab
    EXPECT_EQ(click(stop + width_, 0), 2u);
    EXPECT_EQ(click(2 * stop, 1), 12u);  // the second tab stop, after "abcdefgh" and a tab
}

TEST_F(TextViewTest, TheSelectionIsPaintedInTheHighlightColours) {
    show("abcdef\nghijkl");
    view_->setSelection(1, 4);
    const QImage image = view_->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    auto colourAt = [&](int column, int line) {
        QPoint p = at(column, line);
        p.setY(TextView::kMargin + line * view_->lineHeight() + 1);  // above the glyphs
        return image.pixelColor(QPoint(static_cast<int>((p.x() + width_ / 2) * ratio),
                                       static_cast<int>(p.y() * ratio)));
    };
    const QPalette& colours = view_->palette();
    EXPECT_EQ(colourAt(2, 0), colours.color(QPalette::Highlight));
    EXPECT_EQ(colourAt(5, 0), colours.color(QPalette::Base));
    EXPECT_EQ(colourAt(2, 1), colours.color(QPalette::Base));
}

}  // namespace
}  // namespace kelvo::testing
