// The main client's own data, kept in its window word.
#pragma once

#include <string>

#include "platform/core/constants.h"
#include "platform/core/window_system.h"

namespace kelvo {

struct MainWindowData {
    std::string lastOpenDir;  // the folder of the archive last chosen in the Open dialog
    // The two pop-up menus, loaded at their first use and shown again after that.
    HWND backgroundMenu = 0;
    HWND recordMenu = 0;
    // Drag and drop: set while marked members are being dragged out of the container.
    bool dragOut = false;
    // The full name a drop target asked the dragged members to be rendered to; its folder is
    // where they are extracted.
    std::string renderTarget;
    // Shown in the status line instead of the status text while not empty.
    std::string statusHint;
    // Progress dialogs open: an operation is under way while this is not 0.
    int operationsRunning = 0;
};

inline MainWindowData* DataOf(HWND client) {
    return static_cast<MainWindowData*>(WinQueryWindowPtr(client, QWL_USER));
}

}  // namespace kelvo
