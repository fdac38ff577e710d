// The settings notebook's five pages, each a dialog of its own. Each shows the settings when it
// is created (WM_INITDLG) and stores its controls into them on UM_APPLYPAGE; the Setup page
// then captures the window states asked for and writes the profile.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace kelvo {

MRESULT SetupPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ContainerPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT AddPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ExtractPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT DragDropPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// What every page does with the messages it leaves: Enter, Escape and F1 typed inside a page are
// the notebook dialog's (Save, Cancel, Help), and a command never ends a page on its own.
MRESULT PageDefaultProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Paths are at most 259 characters, as the profile keeps them.
inline constexpr LONG kPathLimit = 260;

// Page controls.
bool IsChecked(HWND page, USHORT id);
void SetCheck(HWND page, USHORT id, bool on);
// The entry field's text, at most `limit` - 1 characters.
std::string FieldText(HWND page, USHORT id, LONG limit);
// A spin button's value read as its text, as a number (0 when the text holds none).
long SpinValue(HWND page, USHORT id, USHORT bufferSize);

}  // namespace kelvo
