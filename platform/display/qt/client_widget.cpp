#include "platform/display/qt/client_widget.h"

#include <QPainter>

#include "platform/display/qt/paint_replay.h"

namespace kelvo {

void ClientWidget::setDisplayList(DisplayList list) {
    list_ = std::move(list);
    update();
}

void ClientWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A list that does not erase still draws on the window's background, not on stale pixels.
    painter.fillRect(rect(), WindowBackground());
    ReplayDisplayList(painter, list_, height(), font());
}

}  // namespace kelvo
