// The window classes the window system provides itself, and the creation path they share.
#pragma once

#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"

namespace kelvo {

// What a frame is created with beyond an ordinary window.
struct FrameExtras {
    ULONG flags = 0;       // FCF_*
    ULONG resourceId = 0;  // menu, icon and accelerator table
};

HWND CreateWindowWith(const CREATESTRUCT& cs, const FrameExtras* frame);

// Registers the window system's own classes once per process.
void RegisterBuiltinClasses();
// Each family of controls registers its classes (called once, from RegisterBuiltinClasses).
void RegisterControlClasses();  // buttons, statics, entry fields, list boxes, multi-line fields
void RegisterMenuClass();

MRESULT FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The frame's client area for its size and flags, in frame coordinates.
RECTL FrameClientRect(ULONG flags, LONG cx, LONG cy, bool hasMenu);

}  // namespace kelvo
