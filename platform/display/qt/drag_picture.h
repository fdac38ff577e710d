// The picture a drag of members shows under the pointer: their icons stacked diagonally.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <vector>

#include "platform/display/display.h"

namespace kelvo {

// The first few pictures drawn at their offsets (x to the right, y upwards) into one pixmap;
// `hotSpot` receives where the pointer holds it. Null when no picture has an image.
QPixmap DragPixmap(const std::vector<DragPicture>& pictures, QPoint* hotSpot);

}  // namespace kelvo
