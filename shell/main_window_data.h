// The main client's own data, kept in its window word.
#pragma once

#include <string>

#include "platform/core/constants.h"
#include "platform/core/window_system.h"

namespace kelvo {

struct MainWindowData {
    std::string lastOpenDir;  // the folder of the archive last chosen in the Open dialog
};

inline MainWindowData* DataOf(HWND client) {
    return static_cast<MainWindowData*>(WinQueryWindowPtr(client, QWL_USER));
}

}  // namespace kelvo
