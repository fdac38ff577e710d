// Dialogs, message boxes, menus and the keyboard focus.
#pragma once

#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"

namespace kelvo {

struct DialogTemplate;

// Dialogs. A dialog is a frame whose procedure is the caller's; WM_INITDLG carries the creation
// parameter in mp2. Modal loops run on the calling thread and disable the owner's frame.
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID params);
HWND WinCreateDlg(HWND parent, HWND owner, PFNWP proc, const DialogTemplate* dialog, PVOID params);
ULONG WinProcessDlg(HWND dialog);
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID params);
BOOL WinDismissDlg(HWND dialog, ULONG result);
MRESULT WinDefDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2);
ULONG WinQueryDlgItemText(HWND dialog, ULONG id, LONG cb, PSZ buffer);
BOOL WinSetDlgItemText(HWND dialog, ULONG id, PCSZ text);
BOOL WinEnableControl(HWND dialog, ULONG id, BOOL enable);
// Pixels of a dialog unit for a font text ("8.Helv"; empty for the default font).
SIZEL DialogUnitSize(const char* font);

// Message boxes: modal on the calling thread, whatever thread that is.
ULONG WinMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ title, ULONG id, ULONG style);

// Menus. A menu loaded for a frame becomes its menu bar; for any other owner, a pop-up menu.
HWND WinLoadMenu(HWND owner, HMODULE module, ULONG id);
BOOL WinPopupMenu(HWND parent, HWND owner, HWND menu, LONG x, LONG y, LONG item, ULONG options);

// The keyboard focus.
BOOL WinSetFocus(HWND desktop, HWND hwnd);
HWND WinQueryFocus(HWND desktop);

}  // namespace kelvo
