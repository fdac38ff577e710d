#include "platform/display/qt/client_widget.h"

#include <QPainter>

#include "platform/display/qt/paint_replay.h"

namespace kelvo {

ClientWidget::ClientWidget(QWidget* parent) : QWidget(parent) {
    repaintLater_.setSingleShot(true);
    connect(&repaintLater_, &QTimer::timeout, this, [this] { repaintNow(); });
}

void ClientWidget::setDisplayList(DisplayList list) {
    list_ = std::move(list);
    if (repaintLater_.isActive()) {
        return;  // that repaint shows the newest list
    }
    const qint64 since = sinceRepaint_.isValid() ? sinceRepaint_.elapsed() : kRepaintIntervalMs;
    if (since >= kRepaintIntervalMs) {
        repaintNow();
    } else {
        repaintLater_.start(static_cast<int>(kRepaintIntervalMs - since));
    }
}

void ClientWidget::repaintNow() {
    sinceRepaint_.start();
    update();
}

void ClientWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A list that does not erase still draws on the window's background, not on stale pixels.
    painter.fillRect(rect(), WindowBackground());
    ReplayDisplayList(painter, list_, height(), font());
}

}  // namespace kelvo
