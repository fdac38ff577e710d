// The window classes the window system provides itself, and the creation path they share.
#pragma once

#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"

namespace kelvo {

// What a frame is created with beyond an ordinary window.
struct FrameExtras {
    ULONG flags = 0;             // FCF_*
    ULONG resourceId = 0;        // menu, icon and accelerator table; a dialog's template
    HMODULE resourceModule = 0;  // the module that holds them
    bool dialog = false;
    bool messageBox = false;
    ULONG messageStyle = 0;
};

HWND CreateWindowWith(const CREATESTRUCT& cs, const FrameExtras* frame);

// Registers the window system's own classes once per process.
void RegisterBuiltinClasses();
// Each family of controls registers its classes (called once, from RegisterBuiltinClasses).
void RegisterControlClasses();  // buttons, statics, entry fields, list boxes, multi-line fields
void RegisterMenuClass();

MRESULT FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Modal windows disable their owner's frame; a frame stays disabled while any of them runs.
void LockForModal(HWND frame);
void UnlockForModal(HWND frame);
// The top-level window that holds `hwnd` (itself when it is one); 0 for object windows.
HWND TopLevelOf(HWND hwnd);
// Runs a modal loop on the calling thread until the dialog is dismissed; returns its result. A
// dialog dismissed before its loop (during WM_INITDLG) is never shown: the result comes at once.
ULONG RunModalLoop(HWND dialog);
// The dialog was dismissed and no modal loop has taken the dismissal yet.
bool IsDismissPending(HWND dialog);
// The window whose modal loop started last of those still running, on any thread; 0 for none.
HWND NewestModalWindow();
// Help for a frame's help commands, from the help instance associated with the frame that holds
// `window` (when there is one): F1 on the highlighted menu item `item` of a menu that `window`
// owns, and the system commands SC_HELPINDEX, SC_HELPEXTENDED and SC_HELPKEYS. False when no
// help instance is associated.
bool HelpForMenuItem(HWND window, USHORT item);
bool HelpForSystemCommand(HWND window, USHORT command);
// Translates a key by the accelerator table of the window's frame; true when it became a command.
bool TranslateAccelerator(HWND hwnd, MPARAM mp1, MPARAM mp2);

// The frame's client area for its size and flags, in frame coordinates.
RECTL FrameClientRect(ULONG flags, LONG cx, LONG cy, bool hasMenu);

}  // namespace kelvo
