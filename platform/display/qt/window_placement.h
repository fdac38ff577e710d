// Where the screen's own windows open: over or beside the window they belong to, and always on
// the screen that window is on.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace kelvo {

// The screen area (without panels) that `window` is on, or the primary screen's.
QRect AvailableArea(const QWidget* window);

// `size`, no larger than `area`.
QSize FitInto(QSize size, const QRect& area);

// The top left corner for a window of outer size `size` that is centred over `owner` (its frame),
// moved as little as needed to lie inside `area`.
QPoint CentredOver(const QRect& owner, QSize size, const QRect& area);

// The top left corner for a window of outer size `size` beside `owner`: on its right where there
// is room, else on its left, else on the side with more room; its top level with the owner's; the
// whole window inside `area`.
QPoint Beside(const QRect& owner, QSize size, const QRect& area);

// Moves the top-level `window` (and sizes it down to fit) to the place the function gives for
// its outer size; its frame is counted once the window manager has given it one.
void PlaceOnScreen(QWidget* window, const QWidget* owner,
                   QPoint (*where)(const QRect&, QSize, const QRect&));

}  // namespace kelvo
