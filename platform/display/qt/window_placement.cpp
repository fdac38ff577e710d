#include "platform/display/qt/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kelvo {

namespace {

// The left (or top) edge that keeps `length` inside [low, low + room), as near `wanted` as may be.
int KeptInside(int wanted, int length, int low, int room) {
    return std::max(low, std::min(wanted, low + room - length));
}

QPoint KeptInside(QPoint wanted, QSize size, const QRect& area) {
    return QPoint(KeptInside(wanted.x(), size.width(), area.left(), area.width()),
                  KeptInside(wanted.y(), size.height(), area.top(), area.height()));
}

}  // namespace

QRect AvailableArea(const QWidget* window) {
    QScreen* screen = window != nullptr ? window->screen() : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QSize FitInto(QSize size, const QRect& area) {
    return size.boundedTo(area.size());
}

QPoint CentredOver(const QRect& owner, QSize size, const QRect& area) {
    const QPoint wanted(owner.center().x() - size.width() / 2,
                        owner.center().y() - size.height() / 2);
    return KeptInside(wanted, size, area);
}

QPoint Beside(const QRect& owner, QSize size, const QRect& area) {
    const int roomRight = area.right() - owner.right();
    const int roomLeft = owner.left() - area.left();
    int x = 0;
    if (roomRight >= size.width()) {
        x = owner.right() + 1;
    } else if (roomLeft >= size.width()) {
        x = owner.left() - size.width();
    } else {
        x = roomRight >= roomLeft ? area.right() + 1 - size.width() : area.left();
    }
    return KeptInside(QPoint(x, owner.top()), size, area);
}

void PlaceOnScreen(QWidget* window, const QWidget* owner,
                   QPoint (*where)(const QRect&, QSize, const QRect&)) {
    const QRect area = AvailableArea(owner != nullptr ? owner : window);
    // The frame the window manager adds; none before the window is first shown.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize inner = FitInto(window->size(), area.adjusted(0, 0, -frame.width(), -frame.height()));
    window->resize(inner);
    const QRect ownerRect =
        owner != nullptr && owner->isVisible() ? owner->frameGeometry() : area;
    window->move(where(ownerRect, inner + frame, area));  // move() places the frame's corner
}

}  // namespace kelvo
