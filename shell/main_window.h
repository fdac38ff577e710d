// The main window's client: its creation and closing, its painting, and the commands it
// dispatches.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

inline constexpr PCSZ kMainClientClass = "Kelvo";

// Registered with the client's class; ends every message in the default procedure.
MRESULT MainWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Installed over the client while it is created: the view and sort commands and the
// container's notifications, then the rest is handed on.
MRESULT MainSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace kelvo
