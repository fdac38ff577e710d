// A read-only view of a large text: the text is kept once, as the UTF-8 bytes the core shares
// with it, with an index of its lines; only the lines in sight are laid out and painted. No word
// wrap; the user selects with the mouse and the keyboard and copies to the desktop's clipboard.
// Positions are byte offsets into the text, as the core counts them.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/qt/line_index.h"

class QTextLayout;

namespace kelvo {

class TextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    // Room around the text, as a text edit leaves it.
    static constexpr int kMargin = 4;

    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    // Shows `text` (never null); the selection collapses to the start and the view goes back to
    // the first line.
    void setText(std::shared_ptr<const std::string> text);
    const std::string& text() const { return *text_; }
    const std::shared_ptr<const std::string>& sharedText() const { return text_; }
    const LineIndex& lines() const { return lines_; }

    std::size_t anchor() const { return anchor_; }
    std::size_t cursor() const { return cursor_; }
    // Both ends are kept inside the text and on character boundaries; the cursor is scrolled
    // into sight.
    void setSelection(std::size_t anchor, std::size_t cursor);
    std::string selectedText() const;
    void copy() const;
    void selectAll();

    // The first line in sight, and how many lines the view shows whole.
    std::size_t firstVisibleLine() const;
    std::size_t visibleLines() const;
    int lineHeight() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // A line as characters, and for each character the byte offset where it starts within the
    // line (one more entry for the line's end); empty when every byte is a character.
    struct ShownLine {
        QString characters;
        std::vector<std::size_t> byteOf;
        std::unique_ptr<QTextLayout> layout;
    };

    ShownLine& shownLine(std::size_t line);
    int characterAt(const ShownLine& shown, std::size_t byteInLine) const;
    std::size_t byteAt(const ShownLine& shown, int character) const;
    std::size_t offsetAt(QPoint point);
    int cursorX(std::size_t offset);
    void moveCursor(std::size_t to, bool extend);
    void moveVertically(long lines, bool extend);
    void ensureCursorVisible();
    void fontChanged();
    void updateScrollBars();
    void widen(qreal width);
    qreal textLeft() const;

    std::shared_ptr<const std::string> text_;
    LineIndex lines_;
    std::size_t anchor_ = 0;
    std::size_t cursor_ = 0;
    int wantedX_ = -1;  // the x that up and down keep, or -1 for the cursor's own
    qreal contentWidth_ = 0;
    std::map<std::size_t, ShownLine> shown_;  // laid-out lines, near the ones in sight
};

}  // namespace kelvo
