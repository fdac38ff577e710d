/*
 * Implements TextView by mapping byte offsets onto laid-out characters one line at a time.
 * shownLine turns a line's UTF-8 bytes into a QString, a byte map and a single unwrapped
 * QTextLayout, and caches up to kKeptLines of them; characterAt and byteAt convert between bytes
 * in the line and positions in that layout. Selection and cursor are byte offsets into the shared
 * text. Most key and mouse input moves them through moveCursor, setSelection snaps them onto
 * character starts, and the cursor is then scrolled into sight. The vertical scroll bar counts
 * lines and the horizontal one pixels, with contentWidth_ only growing as wider lines are laid out
 * until setText or a font change resets it.
 */
#include "platform/display/qt/text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/services/shown_text.h"

namespace kelvo {

namespace {

// Tab stops every so many columns.
constexpr int kTabColumns = 8;
// Laid-out lines kept for painting again, a few screens' worth.
constexpr std::size_t kKeptLines = 512;
// Wide enough that a line of any length is laid out whole.
constexpr qreal kUnboundedWidth = 16e6;

// A byte of the form 10xxxxxx, which follows the lead byte of a multi-byte UTF-8 character.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The code of the valid UTF-8 character at `bytes[at]` and its length, or a length of 0.
std::pair<char32_t, int> DecodeAt(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;
    // Lead bytes C0 and C1 could only start overlong two-byte forms, so two-byte leads start at
    // C2; F4 is the last lead that can reach U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    // A character cut short by the end of the line is not valid.
    if (at + static_cast<std::size_t>(length) > bytes.size()) {
        return {0, 0};
    }
    for (int i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        if (!IsContinuation(c)) {
            return {0, 0};
        }
        // Each continuation byte adds six bits: for E2 82 AC the lead gives 0x2, then 0x82, then
        // 0x20AC, which is at least 0x800 and so accepted.
        code = (code << 6) | (c & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 gives 0, below 0x800), codes past U+10FFFF and UTF-16
    // surrogates.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {0, 0};
    }
    return {code, length};
}

// Letters, digits and the underscore make up the words a double click selects.
bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

}  // namespace

// Starts with an empty shared text so text_ is not null, and fontChanged then sets up the scroll
// bars for it.
TextView::TextView(QWidget* parent)
    : QAbstractScrollArea(parent), text_(std::make_shared<const std::string>()) {
    setFocusPolicy(Qt::StrongFocus);
    // The view takes no typed input, so no input method is opened on it.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    fontChanged();
}

TextView::~TextView() = default;

void TextView::setText(std::shared_ptr<const std::string> text) {
    // A null text shows as empty, keeping text_ non-null for every other method.
    text_ = text ? std::move(text) : std::make_shared<const std::string>();
    lines_ = LineIndex(*text_);
    // Cached layouts belong to the old text's lines.
    shown_.clear();
    anchor_ = cursor_ = 0;
    wantedX_ = -1;
    // Reset before measuring, because widen only ever grows the width.
    contentWidth_ = 0;
    // The longest line sets the first horizontal range; lines laid out later while painting may
    // still widen it.
    widen(shownLine(lines_.longestLine()).layout->lineAt(0).naturalTextWidth());
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void TextView::setSelection(std::size_t anchor, std::size_t cursor) {
    // On a character's first byte, as the keys and the mouse leave them.
    auto snap = [this](std::size_t offset) {
        // An offset past the end is clamped to it, and one inside a character moves forward to the
        // next character's start: in a line "aé" (bytes 61 C3 A9, byteOf {0, 1, 3}) byte 2 becomes
        // character 2 and so byte 3.
        offset = std::min(offset, text_->size());
        const std::size_t line = lines_.lineOf(offset);
        const ShownLine& shown = shownLine(line);
        const std::size_t start = lines_.lineStart(line);
        return start + byteAt(shown, characterAt(shown, offset - start));
    };
    anchor_ = snap(anchor);
    cursor_ = snap(cursor);
    wantedX_ = -1;
    ensureCursorVisible();
    viewport()->update();
}

std::string TextView::selectedText() const {
    // The anchor comes after the cursor when the user selected backwards.
    const std::size_t from = std::min(anchor_, cursor_);
    const std::size_t to = std::max(anchor_, cursor_);
    return text_->substr(from, to - from);
}

void TextView::copy() const {
    // An empty selection leaves the clipboard as it was.
    if (anchor_ != cursor_) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(selectedText()));
    }
}

void TextView::selectAll() {
    anchor_ = 0;
    // The cursor goes to the end, so ensureCursorVisible scrolls there.
    cursor_ = text_->size();
    wantedX_ = -1;
    ensureCursorVisible();
    viewport()->update();
}

std::size_t TextView::firstVisibleLine() const {
    // The vertical scroll bar counts whole lines, not pixels, so its value is the first shown
    // line's index.
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

std::size_t TextView::visibleLines() const {
    // Whole lines below the top margin, at least one: a 100-pixel viewport with 16-pixel lines
    // shows (100 - 4) / 16 = 6.
    return static_cast<std::size_t>(std::max(1, (viewport()->height() - kMargin) / lineHeight()));
}

int TextView::lineHeight() const {
    // Rounded up to whole pixels so rows sit at whole-pixel steps of line times height.
    return std::max(1, static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing())));
}

// ---- Lines as characters.

TextView::ShownLine& TextView::shownLine(std::size_t line) {
    // An index past the end shows the last line.
    line = std::min(line, lines_.lineCount() - 1);
    if (auto found = shown_.find(line); found != shown_.end()) {
        return found->second;
    }
    // A full cache is emptied at once rather than trimmed; lines are laid out again as they come
    // into sight.
    if (shown_.size() >= kKeptLines) {
        shown_.clear();
    }
    ShownLine shown;
    const std::size_t start = lines_.lineStart(line);
    const std::string_view bytes(text_->data() + start, lines_.lineEnd(line) - start);
    // Pure ASCII: each byte is one character, so byteOf stays empty and character and byte indices
    // agree.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        shown.characters = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } else {
        shown.characters.reserve(static_cast<qsizetype>(bytes.size()));
        shown.byteOf.reserve(bytes.size() + 1);
        for (std::size_t i = 0; i < bytes.size();) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c < 0x80) {
                shown.characters += QChar(c);
                shown.byteOf.push_back(i++);
                continue;
            }
            const auto [code, length] = DecodeAt(bytes, i);
            if (length == 0) {
                // A byte that is not UTF-8 is a character of its own, as the core shows it.
                shown.characters += QString::fromStdString(ToShownText(bytes.substr(i, 1)));
                shown.byteOf.push_back(i++);
                continue;
            }
            // A character above U+FFFF becomes two UTF-16 units, and byteOf gets an entry for
            // each.
            const char32_t one = code;
            const QString character = QString::fromUcs4(&one, 1);
            for (qsizetype unit = 0; unit < character.size(); ++unit) {
                shown.byteOf.push_back(i);  // the units of one character start at its byte
            }
            shown.characters += character;
            i += static_cast<std::size_t>(length);
        }
        // The closing entry maps the position after the last character to the line's byte length,
        // so byteAt can reach the line end.
        shown.byteOf.push_back(bytes.size());
    }
    shown.layout = std::make_unique<QTextLayout>(shown.characters, font());
    QTextOption option;
    // Without wrapping each text line is a single QTextLine, which the rest of the class reads as
    // lineAt(0).
    option.setWrapMode(QTextOption::NoWrap);
    // A blank's width is a column of a fixed font (its average width may differ).
    option.setTabStopDistance(kTabColumns * QFontMetricsF(font()).horizontalAdvance(u' '));
    shown.layout->setTextOption(option);
    shown.layout->setCacheEnabled(true);
    shown.layout->beginLayout();
    QTextLine laid = shown.layout->createLine();
    if (laid.isValid()) {
        laid.setLineWidth(kUnboundedWidth);
        // The line sits at the layout's origin; drawing and the x conversions add the text's left
        // edge and row themselves.
        laid.setPosition(QPointF(0, 0));
    }
    shown.layout->endLayout();
    return shown_.emplace(line, std::move(shown)).first->second;
}

// lower_bound finds the first unit starting at or after the byte: with byteOf {0, 1, 3}, byte 1
// gives character 1 and byte 2, inside the two-byte character, gives character 2; of two units of
// one character it picks the first.
int TextView::characterAt(const ShownLine& shown, std::size_t byteInLine) const {
    if (shown.byteOf.empty()) {
        // ASCII line: byte and character indices agree, capped at the line's length.
        return static_cast<int>(std::min<std::size_t>(byteInLine, shown.characters.size()));
    }
    const auto at = std::lower_bound(shown.byteOf.begin(), shown.byteOf.end(), byteInLine);
    return static_cast<int>(
        std::min<std::ptrdiff_t>(at - shown.byteOf.begin(), shown.characters.size()));
}

std::size_t TextView::byteAt(const ShownLine& shown, int character) const {
    // Out-of-range characters clamp to the line's start or end.
    character = std::clamp<int>(character, 0, static_cast<int>(shown.characters.size()));
    if (shown.byteOf.empty()) {
        return static_cast<std::size_t>(character);
    }
    return shown.byteOf[static_cast<std::size_t>(character)];
}

qreal TextView::textLeft() const {
    // The text's left edge in viewport coordinates, while layout x values are in content pixels
    // from the line start.
    return kMargin - horizontalScrollBar()->value();
}

std::size_t TextView::offsetAt(QPoint point) {
    const long first = static_cast<long>(firstVisibleLine());
    const int y = point.y() - kMargin;
    // Integer division rounds toward zero, so a point above the top margin needs the extra -1: y =
    // -5 with 16-pixel lines gives the line above the first shown, which lets a drag above the
    // view scroll up.
    long line = first + (y < 0 ? -1 + y / lineHeight() : y / lineHeight());
    // Points below the last line fall on it.
    line = std::clamp<long>(line, 0, static_cast<long>(lines_.lineCount()) - 1);
    const ShownLine& shown = shownLine(static_cast<std::size_t>(line));
    // xToCursor takes the x within the line and picks the nearest cursor position.
    const int character = shown.layout->lineAt(0).xToCursor(point.x() - textLeft());
    return lines_.lineStart(static_cast<std::size_t>(line)) + byteAt(shown, character);
}

int TextView::cursorX(std::size_t offset) {
    const std::size_t line = lines_.lineOf(offset);
    const ShownLine& shown = shownLine(line);
    const int character = characterAt(shown, offset - lines_.lineStart(line));
    // In content pixels from the line's start, not viewport coordinates; ensureCursorVisible
    // compares it with the horizontal scroll value.
    return static_cast<int>(std::lround(shown.layout->lineAt(0).cursorToX(character)));
}

// ---- Moving the cursor.

void TextView::moveCursor(std::size_t to, bool extend) {
    // moveCursor leaves wantedX_ alone; each caller sets it.
    cursor_ = std::min(to, text_->size());
    if (!extend) {
        // Without extend the selection collapses onto the cursor.
        anchor_ = cursor_;
    }
    ensureCursorVisible();
    viewport()->update();
}

void TextView::moveVertically(long lines, bool extend) {
    // Repeated up or down moves keep the first x, so the cursor returns to its column after
    // passing a shorter line.
    const int x = wantedX_ >= 0 ? wantedX_ : cursorX(cursor_);
    const long last = static_cast<long>(lines_.lineCount()) - 1;
    const long line = std::clamp<long>(static_cast<long>(lines_.lineOf(cursor_)) + lines, 0, last);
    const ShownLine& shown = shownLine(static_cast<std::size_t>(line));
    const int character = shown.layout->lineAt(0).xToCursor(x);
    moveCursor(lines_.lineStart(static_cast<std::size_t>(line)) + byteAt(shown, character), extend);
    // Set after moveCursor: it is the x to keep for the next vertical move, not the new cursor's
    // own.
    wantedX_ = x;
}

void TextView::ensureCursorVisible() {
    const std::size_t line = lines_.lineOf(cursor_);
    const std::size_t first = firstVisibleLine();
    const std::size_t count = visibleLines();
    if (line < first) {
        verticalScrollBar()->setValue(static_cast<int>(line));
    } else if (line >= first + count) {
        verticalScrollBar()->setValue(static_cast<int>(line + 1 - count));
    }
    const int x = cursorX(cursor_);
    // The scroll range must reach x before the scroll bar can be set to it.
    widen(x);
    const int left = horizontalScrollBar()->value();
    const int room = std::max(1, viewport()->width() - 2 * kMargin);
    if (x < left) {
        // Back towards the start: the cursor lands mid-view, or at its place on the first screen.
        horizontalScrollBar()->setValue(std::max(0, x - room / 2));
    } else if (x >= left + room) {
        // Puts the cursor on the last pixel column in view.
        horizontalScrollBar()->setValue(x - room + 1);
    }
}

// ---- Geometry.

void TextView::fontChanged() {
    // The cached layouts were made with the old font.
    shown_.clear();
    contentWidth_ = 0;
    // Only with lines to measure, as shownLine reads line lineCount() - 1.
    if (lines_.lineCount() > 0) {
        widen(shownLine(lines_.longestLine()).layout->lineAt(0).naturalTextWidth());
    }
    updateScrollBars();
    viewport()->update();
}

void TextView::widen(qreal width) {
    // The width only grows; setText and fontChanged reset it.
    if (width > contentWidth_) {
        contentWidth_ = width;
        updateScrollBars();
    }
}

void TextView::updateScrollBars() {
    const auto count = static_cast<long>(visibleLines());
    QScrollBar* vertical = verticalScrollBar();
    // The range is in lines: 100 lines with 20 in sight scroll from 0 to 80, so the last line can
    // reach the bottom.
    vertical->setRange(
        0, static_cast<int>(std::max<long>(0, static_cast<long>(lines_.lineCount()) - count)));
    vertical->setPageStep(static_cast<int>(count));
    vertical->setSingleStep(1);
    const int room = viewport()->width();
    // Room for the cursor after the widest line's last character.
    const int content = static_cast<int>(std::ceil(contentWidth_)) + 2 * kMargin + 1;
    QScrollBar* horizontal = horizontalScrollBar();
    // The range is in pixels: a widest line of 1000.3 gives 1001 + 8 + 1 = 1010, so a 600-pixel
    // viewport scrolls from 0 to 410.
    horizontal->setRange(0, std::max(0, content - room));
    horizontal->setPageStep(std::max(1, room));
    horizontal->setSingleStep(
        std::max(1, static_cast<int>(QFontMetricsF(font()).horizontalAdvance(u' '))));
}

void TextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes how many lines fit and the room across.
    updateScrollBars();
}

void TextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A new font changes every width and the line height.
    if (event->type() == QEvent::FontChange) {
        fontChanged();
    }
}

// ---- Painting.

void TextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colors = palette();
    painter.fillRect(viewport()->rect(), colors.base());
    painter.setPen(colors.text().color());
    const std::size_t from = std::min(anchor_, cursor_);
    const std::size_t to = std::max(anchor_, cursor_);
    const int height = lineHeight();
    const qreal left = textLeft();
    const std::size_t first = firstVisibleLine();
    // The partly shown line at the bottom too.
    const std::size_t last = std::min(lines_.lineCount(), first + visibleLines() + 1);
    qreal widest = 0;
    for (std::size_t line = first; line < last; ++line) {
        const ShownLine& shown = shownLine(line);
        const QTextLine laid = shown.layout->lineAt(0);
        // Rows start at the top margin and step by whole line heights from the first line in
        // sight.
        const QPointF at(left, kMargin + static_cast<qreal>(line - first) * height);
        const std::size_t start = lines_.lineStart(line);
        const std::size_t end = lines_.lineEnd(line);
        QList<QTextLayout::FormatRange> selections;
        // from <= end takes in a selection that starts at this line's end, so the selected line
        // end still shows.
        if (from < to && from <= end && to > start) {
            QTextLayout::FormatRange range;
            range.start = characterAt(shown, std::max(from, start) - start);
            // Both ends are cut to this line, then turned from bytes into layout characters.
            range.length = characterAt(shown, std::min(to, end) - start) - range.start;
            range.format.setBackground(colors.highlight());
            range.format.setForeground(colors.highlightedText());
            selections << range;
            if (to > end) {
                // The line end is selected: a space's width past the text shows it.
                painter.fillRect(QRectF(at.x() + laid.naturalTextWidth(), at.y(),
                                        QFontMetricsF(font()).horizontalAdvance(u' '), height),
                                 colors.highlight());
            }
        }
        shown.layout->draw(&painter, at, selections);
        // cursor_ <= end lets the cursor show after the line's last character.
        if (hasFocus() && cursor_ >= start && cursor_ <= end) {
            shown.layout->drawCursor(&painter, at, characterAt(shown, cursor_ - start));
        }
        // Lines laid out for painting may be wider than any measured so far.
        widest = std::max(widest, laid.naturalTextWidth());
    }
    if (widest > contentWidth_) {
        // Not while painting: the scroll bars may change the viewport's size.
        QMetaObject::invokeMethod(
            this, [this, widest] { widen(widest); }, Qt::QueuedConnection);
    }
}

void TextView::scrollContentsBy(int, int) {
    // Painting reads both scroll positions itself, so repainting the whole viewport shows any
    // scroll.
    viewport()->update();
}

// ---- The user's input.

void TextView::keyPressEvent(QKeyEvent* event) {
    // Standard shortcuts come first, so the platform's own keys for copy and select all work.
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    const std::size_t line = lines_.lineOf(cursor_);
    const std::size_t start = lines_.lineStart(line);
    const auto page = static_cast<long>(visibleLines());
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const bool left = event->key() == Qt::Key_Left;
            // With a selection and no Shift, Left and Right collapse it to its near end instead of
            // moving.
            if (!extend && anchor_ != cursor_) {
                moveCursor(left ? std::min(anchor_, cursor_) : std::max(anchor_, cursor_), false);
            } else if (left && cursor_ == start) {
                // At a line's start Left goes to the previous line's end, stepping over the line
                // break's bytes at once.
                moveCursor(line > 0 ? lines_.lineEnd(line - 1) : 0, extend);
            } else if (!left && cursor_ == lines_.lineEnd(line)) {
                // At the end of the last line Right stays put.
                moveCursor(line + 1 < lines_.lineCount() ? lines_.lineStart(line + 1) : cursor_,
                           extend);
            } else {
                const ShownLine& shown = shownLine(line);
                const int character = characterAt(shown, cursor_ - start);
                // The layout's cursor positions step over a character of two UTF-16 units in one
                // move.
                const int next = left ? shown.layout->previousCursorPosition(character)
                                      : shown.layout->nextCursorPosition(character);
                moveCursor(start + byteAt(shown, next), extend);
            }
            // A sideways move drops the kept column.
            wantedX_ = -1;
            return;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
            moveVertically(event->key() == Qt::Key_Up ? -1 : 1, extend);
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            const long by = event->key() == Qt::Key_PageUp ? -page : page;
            // The view scrolls a page first and the cursor follows by the same count, so it keeps
            // its place on screen where the text allows.
            verticalScrollBar()->setValue(verticalScrollBar()->value() + static_cast<int>(by));
            moveVertically(by, extend);
            return;
        }
        case Qt::Key_Home:
            // With Control, Home and End go to the text's start and end rather than the line's.
            moveCursor(control ? 0 : start, extend);
            wantedX_ = -1;
            return;
        case Qt::Key_End:
            moveCursor(control ? text_->size() : lines_.lineEnd(line), extend);
            wantedX_ = -1;
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void TextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Shift-click extends the selection from the kept anchor.
    moveCursor(offsetAt(event->position().toPoint()),
               (event->modifiers() & Qt::ShiftModifier) != 0);
    wantedX_ = -1;
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
    // Moves without the left button held select nothing.
    if ((event->buttons() & Qt::LeftButton) == 0) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    // Dragging past an edge scrolls, as the cursor follows the pointer.
    moveCursor(offsetAt(event->position().toPoint()), true);
    wantedX_ = -1;
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Where the desktop has a selection clipboard, a finished left-button selection is put there
    // as well.
    if (event->button() == Qt::LeftButton && anchor_ != cursor_ && clipboard->supportsSelection()) {
        clipboard->setText(QString::fromStdString(selectedText()), QClipboard::Selection);
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // The word under the pointer.
    const std::size_t offset = offsetAt(event->position().toPoint());
    const std::size_t line = lines_.lineOf(offset);
    const std::size_t start = lines_.lineStart(line);
    const ShownLine& shown = shownLine(line);
    int from = characterAt(shown, offset - start);
    int to = from;
    const QString& characters = shown.characters;
    // Spreads both ways from the character under the pointer over word characters: in "foo bar" a
    // click at character 3, the blank, stays at 3 on the right and runs back to 0, selecting
    // "foo".
    while (from > 0 && IsWordCharacter(characters[from - 1])) {
        --from;
    }
    while (to < characters.size() && IsWordCharacter(characters[to])) {
        ++to;
    }
    // The anchor is set first so moveCursor with extend keeps it, leaving the cursor at the word's
    // end.
    anchor_ = start + byteAt(shown, from);
    moveCursor(start + byteAt(shown, to), true);
    wantedX_ = -1;
}

void TextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The cursor is drawn only with focus, so gaining or losing it repaints.
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, [this] { copy(); });
    copyAction->setShortcut(QKeySequence::Copy);
    // Copy is offered only with a selection, Select All only with some text.
    copyAction->setEnabled(anchor_ != cursor_);
    QAction* all = menu.addAction(tr("Select All"), this, [this] { selectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!text_->empty());
    menu.exec(event->globalPos());
}

}  // namespace kelvo
