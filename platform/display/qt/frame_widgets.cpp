#include "platform/display/qt/frame_widgets.h"

#include <QWidget>

#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/client_widget.h"
#include "platform/display/qt/resource_images.h"

namespace kelvo {

QWidget* CreateFrame(const WindowInfo& info, QWidget* parentWidget) {
    auto* frame = new QWidget(parentWidget);
    if (info.dialog && parentWidget == nullptr) {
        Qt::WindowFlags flags = Qt::Dialog;
        if ((info.frameFlags & FCF_MINBUTTON) != 0) {
            // A dialog the user may put aside while it works: minimise, no maximise.
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        }
        frame->setWindowFlags(flags);
    }
    frame->setWindowTitle(QString::fromStdString(info.text));
    if ((info.frameFlags & FCF_ICON) != 0) {
        frame->setWindowIcon(ResourceIcon(info.resourceId, info.resourceModule));
    }
    frame->setMinimumSize(0, 0);
    frame->setFocusPolicy(Qt::StrongFocus);
    return frame;
}

QWidget* CreateClient(QWidget* parentWidget) {
    auto* client = new ClientWidget(parentWidget);
    client->setFocusPolicy(Qt::StrongFocus);
    return client;
}

void ShowMinimized(WindowEntry& entry, bool minimized) {
    entry.minimized = minimized;
    const Qt::WindowStates state = entry.widget->windowState();
    entry.widget->setWindowState(minimized ? state | Qt::WindowMinimized
                                           : state & ~Qt::WindowMinimized);
}

void ReportWindowState(HWND hwnd, WindowEntry& entry) {
    const bool minimized = entry.widget->isMinimized();
    if (minimized == entry.minimized) {
        return;  // the core's own change coming back
    }
    entry.minimized = minimized;
    WinPostMsg(hwnd, WM_SYSCOMMAND,
               MPFROMSHORT(static_cast<USHORT>(minimized ? SC_MINIMIZE : SC_RESTORE)),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

void ShowFrameTitle(WindowEntry& entry, const std::string& text) {
    entry.widget->setWindowTitle(QString::fromStdString(text));
    if (entry.box) {
        entry.box->setWindowTitle(QString::fromStdString(text));
    }
}

}  // namespace kelvo
