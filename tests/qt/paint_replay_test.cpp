// Replaying display lists, colours, fonts and keys: the Qt display's pure translations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/constants.h"
#include "platform/display/qt/key_input.h"
#include "platform/display/qt/paint_replay.h"

namespace kelvo::testing {
namespace {

// Text is smoothed, so its colour is matched loosely; fills match exactly within the tolerance.
bool Near(QColor a, QColor b) {
    // Each channel must differ by less than 60, so an anti-aliased edge such as (220, 30, 30)
    // still counts as kRed (differences 35, 30, 30), while white against red differs by 255 in
    // green and blue and never matches.
    return std::abs(a.red() - b.red()) < 60 && std::abs(a.green() - b.green()) < 60 &&
           std::abs(a.blue() - b.blue()) < 60;
}

// `present`: some pixel of `area` has `color`; otherwise none has.
struct Check {
    // Scanned in Qt image coordinates, row 0 at the top, with top() to bottom() and left() to
    // right() all inclusive.
    QRect area;
    QColor color;
    bool present;
};

// `name` also becomes the gtest parameter name through the generator passed to
// INSTANTIATE_TEST_SUITE_P, so it must contain only letters, digits and underscores.
struct ReplayCase {
    const char* name;
    DisplayList list;
    std::vector<Check> checks;
};

// Only `kind` is set; every other field keeps PaintOp's default, which the helpers below then
// overwrite as each op needs.
PaintOp Op(PaintOp::Kind kind) {
    PaintOp op;
    op.kind = kind;
    return op;
}

// The RECTL is read as {left, bottom, right, top} in list coordinates (y grows upward), as the
// fill case's comments show: {10, 20, 30, 50} covers x 10..29 and y 20..49.
PaintOp Fill(RECTL rect, LONG color) {
    PaintOp op = Op(PaintOp::Kind::FillRect);
    op.rect = rect;
    op.color = color;
    return op;
}

PaintOp Lines(std::vector<POINTL> points, LONG color) {
    // The kind follows the point count: exactly two points give a Line, and any other count,
    // including three, gives a PolyLine.
    PaintOp op = Op(points.size() == 2 ? PaintOp::Kind::Line : PaintOp::Kind::PolyLine);
    op.points = std::move(points);
    op.color = color;
    return op;
}

// `background` only reaches the image when `flags` include DT_ERASERECT; the two erase cases below
// compare the same text with and without that flag.
PaintOp Text(const char* text, RECTL rect, LONG color, LONG background, ULONG flags) {
    PaintOp op = Op(PaintOp::Kind::Text);
    op.text = text;
    op.rect = rect;
    op.color = color;
    op.background = background;
    op.flags = flags;
    return op;
}

PaintOp Pointer(LONG x, LONG y, ULONG flags) {
    PaintOp op = Op(PaintOp::Kind::Pointer);
    // The pointer has no extent of its own, so its position travels as a zero-size rectangle at
    // (x, y).
    op.rect = RECTL{x, y, x, y};
    op.flags = flags;
    return op;
}

// A 1 x 1 area, so the check tests exactly one pixel.
QRect Pixel(int x, int y) {
    return QRect(x, y, 1, 1);
}

// Matches the fill colour of the test image, so a check for kWhite shows that a pixel was left
// unpainted.
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

// The image is 100 by 80 and starts white; Qt's row r is the list's y = 79 - r.
std::vector<ReplayCase> ReplayCases() {
    // Worked flip: the fill {10, 20, 30, 50} covers list rows y 20..49, which land on Qt rows
    // 79-20 = 59 up to 79-49 = 30. The line at y = 10 lands on row 69, and the empty rows 68 and
    // 70 show that it is one pixel thick. The pointer's outline runs from list (10, 10) to (41,
    // 41), which is Qt pixels (10, 69) and (41, 38), leaving the inner 30 x 30 square empty.
    return {
        {"EraseFillsWithTheWindowBackground",
         {Op(PaintOp::Kind::Erase)},
         {{Pixel(0, 0), WindowBackground(), true}, {Pixel(99, 79), WindowBackground(), true}}},
        {"FillIsFlippedAndExcludesRightAndTopEdges",
         {Fill(RECTL{10, 20, 30, 50}, CLR_RED)},
         {{Pixel(10, 59), kRed, true},   // the lower-left corner (10, 20)
          {Pixel(29, 30), kRed, true},   // the upper-right pixel (29, 49)
          {Pixel(30, 45), kRed, false},  // x = 30 is outside
          {Pixel(20, 29), kRed, false},  // y = 50 is outside
          {Pixel(20, 60), kRed, false},  // y = 19 is outside
          {Pixel(9, 45), kRed, false}}},
        {"LineRowIsFlipped",
         {Lines({{0, 10}, {50, 10}}, CLR_BLUE)},
         {{Pixel(25, 69), QColor(0, 0, 255), true},
          {QRect(0, 68, 100, 1), QColor(0, 0, 255), false},
          {QRect(0, 70, 100, 1), QColor(0, 0, 255), false}}},
        {"PolyLineGoesThroughEveryPoint",
         {Lines({{10, 10}, {10, 40}, {40, 40}}, CLR_DARKGREEN)},
         {{Pixel(10, 54), QColor(0, 128, 0), true},
          {Pixel(25, 39), QColor(0, 128, 0), true},
          {Pixel(11, 54), QColor(0, 128, 0), false}}},
        {"TextEraseRectFillsTheBackgroundColour",
         {Text("x", RECTL{50, 0, 100, 30}, CLR_BLACK, CLR_YELLOW, DT_ERASERECT)},
         {{Pixel(99, 79), QColor(255, 255, 0), true}, {Pixel(49, 79), kWhite, true}}},
        {"TextWithoutEraseRectKeepsTheBackground",
         {Text("x", RECTL{50, 0, 100, 30}, CLR_BLACK, CLR_YELLOW, DT_LEFT)},
         {{QRect(50, 50, 50, 30), QColor(255, 255, 0), false}}},
        {"RightAlignedTextIsInTheRightHalf",
         {Text("MM", RECTL{0, 0, 100, 80}, CLR_RED, CLR_BACKGROUND, DT_RIGHT | DT_VCENTER)},
         {{QRect(50, 0, 50, 80), kRed, true}, {QRect(0, 0, 50, 80), kRed, false}}},
        {"CentredTextStaysAwayFromBothSides",
         {Text("M", RECTL{0, 0, 100, 80}, CLR_RED, CLR_BACKGROUND, DT_CENTER | DT_VCENTER)},
         {{QRect(30, 0, 40, 80), kRed, true},
          {QRect(0, 0, 30, 80), kRed, false},
          {QRect(70, 0, 30, 80), kRed, false}}},
        {"BottomTextSitsOnTheRectanglesBottom",
         {Text("M", RECTL{0, 0, 100, 80}, CLR_RED, CLR_BACKGROUND, DT_LEFT | DT_BOTTOM)},
         {{QRect(0, 50, 100, 30), kRed, true}, {QRect(0, 0, 100, 40), kRed, false}}},
        {"TopTextSitsUnderTheRectanglesTop",
         {Text("M", RECTL{0, 0, 100, 80}, CLR_RED, CLR_BACKGROUND, DT_LEFT | DT_TOP)},
         {{QRect(0, 0, 100, 30), kRed, true}, {QRect(0, 40, 100, 40), kRed, false}}},
        {"PointerPlaceholderIsAnOutlineAboveItsPoint",
         {Pointer(10, 10, DP_NORMAL)},
         {{Pixel(10, 69), QColor(0, 0, 0), true},  // lower-left corner at (10, 10)
          {Pixel(41, 38), QColor(0, 0, 0), true},  // upper-right corner
          {QRect(11, 39, 30, 30), QColor(0, 0, 0), false}}},
        {"LaterOperationsPaintOverEarlierOnes",
         {Fill(RECTL{0, 0, 100, 80}, CLR_RED), Op(PaintOp::Kind::Erase)},
         {{QRect(0, 0, 100, 80), kRed, false}}},
    };
}

// gtest finds this overload by argument-dependent lookup and prints a failing parameter by its
// name instead of dumping the bytes of the struct.
void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplayTest : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayTest, PixelsAreWhereTheListSays) {
    const ReplayCase& c = GetParam();
    // 100 x 80 with no alpha channel, the size that every case's coordinates assume.
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(kWhite);
    {
        // The painter lives in its own scope, so painting has ended before any pixel is read back.
        QPainter painter(&image);
        // The image height (80) is what turns list y into Qt row 79 - y; "10.Helv" is the font
        // that the text ops are drawn in.
        ReplayDisplayList(painter, c.list, image.height(), FontFromName("10.Helv"));
    }
    // Each area is scanned only until the first matching pixel, so `found` means "at least one
    // pixel", which is exactly what `present` claims, or, when false, denies.
    for (const Check& check : c.checks) {
        bool found = false;
        for (int y = check.area.top(); y <= check.area.bottom() && !found; ++y) {
            for (int x = check.area.left(); x <= check.area.right() && !found; ++x) {
                found = Near(image.pixelColor(x, y), check.color);
            }
        }
        EXPECT_EQ(found, check.present)
            << "colour " << check.color.name().toStdString() << " in (" << check.area.x() << ", "
            << check.area.y() << ", " << check.area.width() << " x " << check.area.height() << ")";
    }
}

// The lambda gives each instance the case's own name, so a failure reads as
// Cases/ReplayTest.PixelsAreWhereTheListSays/<case name>.
INSTANTIATE_TEST_SUITE_P(Cases, ReplayTest, ::testing::ValuesIn(ReplayCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// `background` changes the answer only for CLR_DEFAULT, which is black as a foreground and
// WindowBackground() as a background; CLR_NEUTRAL is black either way.
TEST(Colors, IndexesMapToTheFixedTable) {
    struct Case {
        LONG index;
        bool background;
        QColor expected;
    } cases[] = {
        {CLR_WHITE, false, QColor(255, 255, 255)},    {CLR_BLACK, false, QColor(0, 0, 0)},
        {CLR_PALEGRAY, false, QColor(204, 204, 204)}, {CLR_DARKGRAY, false, QColor(128, 128, 128)},
        {CLR_BLUE, false, QColor(0, 0, 255)},         {CLR_RED, false, QColor(255, 0, 0)},
        {CLR_PINK, false, QColor(255, 0, 255)},       {CLR_GREEN, false, QColor(0, 255, 0)},
        {CLR_CYAN, false, QColor(0, 255, 255)},       {CLR_YELLOW, false, QColor(255, 255, 0)},
        {CLR_NEUTRAL, false, QColor(0, 0, 0)},        {CLR_DARKBLUE, false, QColor(0, 0, 128)},
        {CLR_DARKRED, false, QColor(128, 0, 0)},      {CLR_DARKPINK, false, QColor(128, 0, 128)},
        {CLR_DARKGREEN, false, QColor(0, 128, 0)},    {CLR_DARKCYAN, false, QColor(0, 128, 128)},
        {CLR_BROWN, false, QColor(128, 128, 0)},      {CLR_BACKGROUND, false, WindowBackground()},
        {CLR_DEFAULT, false, QColor(0, 0, 0)},        {CLR_DEFAULT, true, WindowBackground()},
    };
    for (const Case& c : cases) {
        // This is exact QColor equality, not Near, so every entry in the table must match to the
        // unit.
        EXPECT_EQ(ColorOf(c.index, c.background), c.expected) << "index " << c.index;
    }
    // Pale grey bands must stand out from the background they are drawn on.
    EXPECT_NE(WindowBackground(), ColorOf(CLR_PALEGRAY));
}

// A name is "<points>.<face>", and the number before the dot becomes the point size, for example
// "12.Tms Rmn" gives 12.
TEST(Fonts, FaceNamesMapToQtFaces) {
    // Read from Qt itself, so "10.Courier" is checked against whatever fixed face this system
    // provides rather than against a named family.
    const QString fixedFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    struct Case {
        const char* name;
        int pointSize;
        bool fixedPitch;
    } cases[] = {
        {"10.Helv", 10, false},    {"8.Helv", 8, false},
        {"12.Tms Rmn", 12, false}, {"10.System Monospaced", 10, true},
        {"10.Courier", 10, true},  {"9.System Proportional", 9, false},
    };
    for (const Case& c : cases) {
        QFont font = FontFromName(c.name);
        EXPECT_EQ(font.pointSize(), c.pointSize) << c.name;
        // What a monospace face means to the program: every letter is as wide as any other.
        QFontMetrics fm(font);
        // Pitch is judged by width: four narrow i's advance as far as four wide M's only in a
        // monospace face.
        EXPECT_EQ(fm.horizontalAdvance("iiii") == fm.horizontalAdvance("MMMM"), c.fixedPitch)
            << c.name;
    }
    EXPECT_EQ(FontFromName("10.Courier").family(), fixedFamily);
    EXPECT_EQ(FontFromName("10.Helv").styleHint(), QFont::SansSerif);
    EXPECT_EQ(FontFromName("12.Tms Rmn").styleHint(), QFont::Serif);
    // "System Proportional" takes the application font's family, and the empty name below takes
    // the whole application font, size included.
    EXPECT_EQ(FontFromName("9.System Proportional").family(), QApplication::font().family());
    EXPECT_EQ(FontFromName(""), QApplication::font());
}

TEST(Keys, QtKeysBecomeCharMessages) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool release;
        std::vector<CharMessage> expected;
    };
    // Flags combine KC_CHAR for text, KC_VIRTUALKEY for a key with a virtual code, KC_SHIFT,
    // KC_CTRL and KC_ALT for modifiers, and KC_KEYUP on release. In these cases Ctrl+O carries 'o'
    // from the key rather than Qt's control character, Return and keypad Enter drop their "\r"
    // text, a released Ctrl carries KC_CTRL even though it is reported with no modifiers, é yields
    // one message per UTF-8 byte, and Caps Lock with no text yields none.
    const Case cases[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, "a", false, {{KC_CHAR, 'a', 0}}},
        {"shifted letter",
         Qt::Key_A,
         Qt::ShiftModifier,
         "A",
         false,
         {{KC_CHAR | KC_SHIFT, 'A', 0}}},
        {"ctrl letter types the letter",
         Qt::Key_O,
         Qt::ControlModifier,
         "\x0f",
         false,
         {{KC_CHAR | KC_CTRL, 'o', 0}}},
        {"alt letter", Qt::Key_F, Qt::AltModifier, "f", false, {{KC_CHAR | KC_ALT, 'f', 0}}},
        {"letter released", Qt::Key_A, Qt::NoModifier, "a", true, {{KC_CHAR | KC_KEYUP, 'a', 0}}},
        {"space is both",
         Qt::Key_Space,
         Qt::NoModifier,
         " ",
         false,
         {{KC_CHAR | KC_VIRTUALKEY, ' ', VK_SPACE}}},
        {"return is a key, not text",
         Qt::Key_Return,
         Qt::NoModifier,
         "\r",
         false,
         {{KC_VIRTUALKEY, 0, VK_NEWLINE}}},
        {"keypad enter",
         Qt::Key_Enter,
         Qt::KeypadModifier,
         "\r",
         false,
         {{KC_VIRTUALKEY, 0, VK_ENTER}}},
        {"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", false, {{KC_VIRTUALKEY, 0, VK_ESC}}},
        {"tab", Qt::Key_Tab, Qt::NoModifier, "\t", false, {{KC_VIRTUALKEY, 0, VK_TAB}}},
        {"delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", false, {{KC_VIRTUALKEY, 0, VK_DELETE}}},
        {"F1", Qt::Key_F1, Qt::NoModifier, "", false, {{KC_VIRTUALKEY, 0, VK_F1}}},
        {"F12", Qt::Key_F12, Qt::NoModifier, "", false, {{KC_VIRTUALKEY, 0, VK_F12}}},
        {"arrow released",
         Qt::Key_Left,
         Qt::NoModifier,
         "",
         true,
         {{KC_VIRTUALKEY | KC_KEYUP, 0, VK_LEFT}}},
        {"shift itself",
         Qt::Key_Shift,
         Qt::ShiftModifier,
         "",
         false,
         {{KC_VIRTUALKEY | KC_SHIFT, 0, VK_SHIFT}}},
        {"ctrl released",
         Qt::Key_Control,
         Qt::NoModifier,
         "",
         true,
         {{KC_VIRTUALKEY | KC_CTRL | KC_KEYUP, 0, VK_CTRL}}},
        {"accented letter is its UTF-8 bytes",
         Qt::Key_Eacute,
         Qt::NoModifier,
         QString::fromUtf8("\xc3\xa9"),
         false,
         {{KC_CHAR, 0xC3, 0}, {KC_CHAR, 0xA9, 0}}},
        {"unknown key without text", Qt::Key_CapsLock, Qt::NoModifier, "", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<CharMessage> got = CharMessagesFor(c.key, c.modifiers, c.text, c.release);
        // ASSERT_EQ leaves the test on a count mismatch, so the loop below never indexes past the
        // shorter vector.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].flags, c.expected[i].flags) << c.name;
            EXPECT_EQ(got[i].character, c.expected[i].character) << c.name;
            EXPECT_EQ(got[i].virtualKey, c.expected[i].virtualKey) << c.name;
        }
    }
}

}  // namespace
}  // namespace kelvo::testing
