#include "platform/display/qt/window_placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kelvo {

namespace {

// Narrower than this, a window beside its owner is too narrow to read: it goes over it instead.
constexpr int kMinBesideWidth = 320;

// The left (or top) edge that keeps `length` inside [low, low + room), as near `wanted` as may be.
int KeptInside(int wanted, int length, int low, int room) {
    return std::max(low, std::min(wanted, low + room - length));
}

QRect KeptInside(QPoint wanted, QSize size, const QRect& area) {
    size = FitInto(size, area);
    return QRect(QPoint(KeptInside(wanted.x(), size.width(), area.left(), area.width()),
                        KeptInside(wanted.y(), size.height(), area.top(), area.height())),
                 size);
}

// The frame around a top-level widget: what the window manager adds.
QMargins FrameOf(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

}  // namespace

int ScreenHeight() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().height() : 768;
}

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

QRect CentredOver(const QRect& owner, QSize size, const QRect& area) {
    size = FitInto(size, area);
    const QPoint wanted(owner.center().x() + 1 - size.width() / 2,
                        owner.center().y() + 1 - size.height() / 2);
    return KeptInside(wanted, size, area);
}

QRect Beside(const QRect& owner, QSize size, const QRect& area) {
    const int roomRight = area.right() - owner.right();
    const int roomLeft = owner.left() - area.left();
    const int room = std::max(roomRight, roomLeft);
    if (room < kMinBesideWidth) {
        // No side is wide enough: over the owner, at the side with more room.
        const int x = roomRight >= roomLeft ? area.right() + 1 - size.width() : area.left();
        return KeptInside(QPoint(x, owner.top()), size, area);
    }
    size.setWidth(std::min(size.width(), room));
    const bool right = roomRight >= size.width() || roomRight >= roomLeft;
    const int x = right ? owner.right() + 1 : owner.left() - size.width();
    return KeptInside(QPoint(x, owner.top()), size, area);
}

void PlaceOnScreen(QWidget* window, const QWidget* owner,
                   QRect (*where)(const QRect&, QSize, const QRect&)) {
    const QRect area = AvailableArea(owner != nullptr ? owner : window);
    QMargins frame = FrameOf(window);
    if (frame.isNull() && !window->isVisible() && owner != nullptr) {
        frame = FrameOf(owner);
    }
    const QRect ownerRect = owner != nullptr && owner->isVisible() ? owner->frameGeometry() : area;
    const QRect outer = where(ownerRect, window->size().grownBy(frame), area);
    const QRect inner = outer.marginsRemoved(frame);
    window->resize(inner.size());
    window->move(outer.topLeft());  // move() places the frame's corner
}

}  // namespace kelvo
