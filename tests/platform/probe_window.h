// A window whose procedure is a test's function: the function is handed over as creation data.
#pragma once

#include <functional>

#include "platform/core/window_system.h"

namespace kelvo::testing {

using ProbeFn = std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)>;

inline MRESULT ProbeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE && mp1 != nullptr) {
        WinSetWindowPtr(hwnd, QWL_USER, mp1);
    }
    auto* fn = static_cast<ProbeFn*>(WinQueryWindowPtr(hwnd, QWL_USER));
    if (fn != nullptr && *fn) {
        return (*fn)(hwnd, msg, mp1, mp2);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Creates a window of class "Probe" on the calling thread; `fn` must outlive the window.
inline HWND CreateProbe(ProbeFn* fn, HWND parent = HWND_OBJECT, ULONG style = 0, USHORT id = 0,
                        LONG cx = 0, LONG cy = 0) {
    WinRegisterClass(0, "Probe", ProbeProc, CS_SIZEREDRAW, 8);
    return WinCreateWindow(parent, "Probe", "", style, 0, 0, cx, cy, parent, HWND_TOP, id, fn,
                           nullptr);
}

}  // namespace kelvo::testing
