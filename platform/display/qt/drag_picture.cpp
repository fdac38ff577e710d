/*
 * Turns the icons of up to six dragged members into one pixmap, each icon placed at its member's
 * offset. The offsets are flipped to Qt's downward y, their union gives the pixmap's size, and the
 * first member's icon is drawn last so it lies on top.
 */
#include "platform/display/qt/drag_picture.h"

#include <QPainter>
#include <algorithm>

#include "platform/display/qt/resource_images.h"

namespace kelvo {

namespace {

// More icons than this make a long diagonal that says nothing more.
constexpr std::size_t kMostPictures = 6;

}  // namespace

QPixmap DragPixmap(const std::vector<DragPicture>& pictures, QPoint* hotSpot) {
    struct Placed {
        QPixmap image;
        QPoint at;  // Qt's coordinates: y downwards
    };
    std::vector<Placed> placed;
    QRect bounds;
    for (const DragPicture& picture : pictures) {
        // Only icons that load count toward the limit: a member without an image is skipped and
        // does not use a place.
        if (placed.size() == kMostPictures) {
            break;
        }
        QPixmap image = PointerPixmap(picture.icon);
        if (image.isNull()) {
            continue;
        }
        // The picture's y points upwards, so it is negated: a picture at (10, 20) lands at (10,
        // -20).
        const QPoint at(static_cast<int>(picture.x), -static_cast<int>(picture.y));
        // The first union with the default null rect yields the icon's own rect.
        bounds = bounds.united(QRect(at, image.size()));
        placed.push_back(Placed{std::move(image), at});
    }
    if (placed.empty()) {
        return {};
    }
    QPixmap result(bounds.size());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // The first member's icon lies on top.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        painter.drawPixmap(it->at - bounds.topLeft(), it->image);
    }
    painter.end();
    // The pointer holds the middle of the first icon. Example: first at (0, 0), 32 by 32, second
    // at (8, -8): bounds start at (0, -8), so the hot spot is (16, 24).
    if (hotSpot != nullptr) {
        const Placed& first = placed.front();
        *hotSpot =
            first.at - bounds.topLeft() + QPoint(first.image.width() / 2, first.image.height() / 2);
    }
    return result;
}

}  // namespace kelvo
