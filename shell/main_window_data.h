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
};

inline MainWindowData* DataOf(HWND client) {
    return static_cast<MainWindowData*>(WinQueryWindowPtr(client, QWL_USER));
}

}  // namespace kelvo
