// Push buttons: a click tells the owner with WM_COMMAND (WM_HELP for a help button).
#include "platform/core/builtin_classes.h"

namespace kelvo {

namespace {

void Press(HWND hwnd) {
    if (!WinIsWindowEnabled(hwnd)) {
        return;
    }
    ULONG style = WinQueryWindowULong(hwnd, 4);
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner == 0) {
        owner = WinQueryWindow(hwnd, QW_PARENT);
    }
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    ULONG msg = (style & BS_HELP) != 0         ? WM_HELP
                : (style & BS_SYSCOMMAND) != 0 ? WM_SYSCOMMAND
                                               : WM_COMMAND;
    WinPostMsg(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
}

}  // namespace

MRESULT ButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: {
            // The style is kept in the second window word for the click handling.
            const auto* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
            WinSetWindowULong(hwnd, 4, cs->flStyle);
            return nullptr;
        }
        case WM_BUTTON1CLICK:
            Press(hwnd);
            return MRFROMLONG(TRUE);
        case WM_CHAR: {
            USHORT flags = SHORT1FROMMP(mp1);
            USHORT vkey = SHORT2FROMMP(mp2);
            if ((flags & KC_VIRTUALKEY) != 0 && (flags & KC_KEYUP) == 0 &&
                (vkey == VK_SPACE || vkey == VK_ENTER || vkey == VK_NEWLINE)) {
                Press(hwnd);
                return MRFROMLONG(TRUE);
            }
            return nullptr;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT StaticWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace kelvo
