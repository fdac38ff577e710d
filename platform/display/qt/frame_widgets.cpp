/*
 * Makes the widgets behind frames and client windows and keeps a frame's title in step with its
 * message box.
 */
#include "platform/display/qt/frame_widgets.h"

#include <QWidget>

#include "platform/core/window_system.h"
#include "platform/display/qt/client_widget.h"
#include "platform/display/qt/resource_images.h"

namespace kelvo {

QWidget* CreateFrame(const WindowInfo& info, QWidget* parentWidget) {
    auto* frame = new QWidget(parentWidget);
    // Only a dialog without a parent becomes a Qt::Dialog window; a frame inside another stays a
    // child widget.
    if (info.dialog && parentWidget == nullptr) {
        frame->setWindowFlags(Qt::Dialog);
    }
    frame->setWindowTitle(QString::fromStdString(info.text));
    if ((info.frameFlags & FCF_ICON) != 0) {
        frame->setWindowIcon(ResourceIcon(info.resourceId, info.resourceModule));
    }
    // No lower size limit, so the frame can be sized down to nothing.
    frame->setMinimumSize(0, 0);
    frame->setFocusPolicy(Qt::StrongFocus);
    return frame;
}

QWidget* CreateClient(QWidget* parentWidget) {
    auto* client = new ClientWidget(parentWidget);
    client->setFocusPolicy(Qt::StrongFocus);
    return client;
}

void ShowFrameTitle(WindowEntry& entry, const std::string& text) {
    entry.widget->setWindowTitle(QString::fromStdString(text));
    // A frame without a message box gets the title only on its own widget.
    if (entry.box) {
        entry.box->setWindowTitle(QString::fromStdString(text));
    }
}

}  // namespace kelvo
