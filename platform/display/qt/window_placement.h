// Where the screen's own windows open: over or beside the window they belong to, and always on
// the screen that window is on.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace kelvo {

// The primary screen's height, which turns the core's upward y into the screen's downward one;
// 768 without a screen.
int ScreenHeight();

// The screen area (without panels) that `window` is on, or the primary screen's.
QRect AvailableArea(const QWidget* window);

// `size`, no larger than `area`.
QSize FitInto(QSize size, const QRect& area);

// The outer rectangle for a window of outer size `size` centred over `owner` (its frame), moved
// as little as needed and made as small as needed to lie inside `area`.
QRect CentredOver(const QRect& owner, QSize size, const QRect& area);

// The outer rectangle for a window of outer size `size` beside `owner`: on its right where there
// is room, else on its left, narrowed to the room there when that is still wide enough to read,
// else on the side with more room, over the owner; its top level with the owner's; inside `area`.
QRect Beside(const QRect& owner, QSize size, const QRect& area);

// Moves and sizes the top-level `window` to the rectangle that `where` gives for its outer size
// and `owner` (or the screen without one). Before the window manager has framed the window, the
// owner's frame stands in for its own.
void PlaceOnScreen(QWidget* window, const QWidget* owner,
                   QRect (*where)(const QRect&, QSize, const QRect&));

}  // namespace kelvo
