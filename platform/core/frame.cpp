// Frame windows: the top-level window with title, borders and a client.
#include <mutex>

#include "platform/core/builtin_classes.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_table.h"

namespace kelvo {

// Returns the client's rectangle within a frame of cx by cy, with y counted from the bottom. The
// border is inset on every side, and the title bar and menu heights are added to the top inset
// only. Example: cx 400, cy 300, a size border of 4 and a title bar of 20 with no menu give {4, 4,
// 396, 276}.
RECTL FrameClientRect(ULONG flags, LONG cx, LONG cy, bool hasMenu) {
    LONG bx = 0, by = 0;
    // Only one border kind counts, in this order of precedence. With no border flag, the inset is
    // zero.
    if ((flags & FCF_SIZEBORDER) != 0) {
        bx = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
        by = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    } else if ((flags & FCF_DLGBORDER) != 0) {
        bx = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
        by = WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME);
    } else if ((flags & FCF_BORDER) != 0) {
        bx = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
        by = WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
    }
    LONG top = by;
    if ((flags & FCF_TITLEBAR) != 0) {
        top += WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    }
    if (hasMenu) {
        top += WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    }
    RECTL rect{bx, by, cx - bx, cy - top};
    // A frame smaller than its decorations gets an empty rectangle, never a negative width or
    // height.
    if (rect.xRight < rect.xLeft) {
        rect.xRight = rect.xLeft;
    }
    if (rect.yTop < rect.yBottom) {
        rect.yTop = rect.yBottom;
    }
    return rect;
}

namespace {

// Fits the FID_CLIENT child into the frame's current size. If either the position query or the
// owner-thread read of the frame flags fails, nothing moves.
void LayOutFrame(HWND frame) {
    SWP swp;
    ULONG flags = 0;
    if (!WinQueryWindowPos(frame, &swp) ||
        !OnOwnerThread(frame, [&](Window& w) { flags = w.frameFlags; })) {
        return;
    }
    // Room for a menu depends on an existing FID_MENU child, not on FCF_MENU. A menu loaded after
    // this call leaves no room until the next layout.
    bool hasMenu = WinWindowFromID(frame, FID_MENU) != 0;
    RECTL rect = FrameClientRect(flags, swp.cx, swp.cy, hasMenu);
    if (HWND client = WinWindowFromID(frame, FID_CLIENT)) {
        WinSetWindowPos(client, 0, rect.xLeft, rect.yBottom, rect.xRight - rect.xLeft,
                        rect.yTop - rect.yBottom, SWP_MOVE | SWP_SIZE);
    }
}

// Command, help, control and menu notifications go to the client, and so does every application
// message from WM_USER upward.
bool ForwardsToClient(ULONG msg) {
    return msg == WM_COMMAND || msg == WM_HELP || msg == WM_CONTROL || msg == WM_INITMENU ||
           msg == WM_MENUSELECT || msg == WM_MENUEND || msg >= WM_USER;
}

}  // namespace

MRESULT FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        // Each size change refits the client, which then gets its own WM_SIZE.
        case WM_SIZE:
            LayOutFrame(hwnd);
            return nullptr;
        case WM_SYSCOMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case SC_CLOSE:
                    // Posted so that the close runs after this system command has returned.
                    WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
                    break;
                case SC_MINIMIZE:
                    WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MINIMIZE);
                    break;
                case SC_RESTORE:
                    WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
                    break;
                case SC_HELPINDEX:
                case SC_HELPEXTENDED:
                case SC_HELPKEYS:
                    // The help manager answers them when a help instance is associated.
                    HelpForSystemCommand(hwnd, SHORT1FROMMP(mp1));
                    break;
                default:
                    break;
            }
            return nullptr;
        case WM_CLOSE:
            // The client decides; without one, closing the frame ends the thread's loop.
            if (HWND client = WinWindowFromID(hwnd, FID_CLIENT)) {
                return WinSendMsg(client, WM_CLOSE, mp1, mp2);
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_SETICON:
            OnOwnerThread(hwnd,
                          [&](Window& w) { w.icon = static_cast<HPOINTER>(LONGFROMMP(mp1)); });
            return MRFROMLONG(TRUE);
        default:
            if (ForwardsToClient(msg)) {
                if (HWND client = WinWindowFromID(hwnd, FID_CLIENT)) {
                    return WinSendMsg(client, msg, mp1, mp2);
                }
                // With no client, a forwarded message is swallowed and answers 0 instead of
                // getting default processing.
                return nullptr;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, ULONG* createFlags, PCSZ clientClass,
                        PCSZ title, ULONG clientStyle, HMODULE module, ULONG resourceId,
                        HWND* client) {
    // A null createFlags means no FCF flags at all: no shell position, borders, title or menu.
    ULONG flags = createFlags != nullptr ? *createFlags : 0;
    CREATESTRUCT cs;
    cs.hwndParent = parent;
    cs.pszClass = WC_FRAME;
    cs.pszText = title;
    // Created hidden so that it appears only after the client and menu are in place. A requested
    // WS_VISIBLE is applied at the end.
    cs.flStyle = frameStyle & ~WS_VISIBLE;
    if ((flags & FCF_SHELLPOSITION) != 0) {
        // Where a new top-level window opens when the program does not say.
        LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        // Example: on a 1920 by 1080 screen this gives 1152 by 648 at x 192, y 1080 - 648 - 108 =
        // 324. The top edge then sits a tenth of the screen below its top.
        cs.cx = screenCx * 3 / 5;
        cs.cy = screenCy * 3 / 5;
        cs.x = screenCx / 10;
        cs.y = screenCy - cs.cy - screenCy / 10;
    }
    FrameExtras extras{flags, resourceId, module};
    HWND frame = CreateWindowWith(cs, &extras);
    if (frame == 0) {
        return 0;
    }
    HWND clientWindow = 0;
    // A null or empty class name makes no client, and *client receives 0.
    if (clientClass != nullptr && *clientClass != '\0') {
        // Created empty: the layout below sizes it, so that it gets its first WM_SIZE.
        clientWindow = WinCreateWindow(frame, clientClass, nullptr, clientStyle | WS_VISIBLE, 0, 0,
                                       0, 0, frame, HWND_TOP, FID_CLIENT, nullptr, nullptr);
    }
    if (client != nullptr) {
        *client = clientWindow;
    }
    if ((flags & FCF_MENU) != 0) {
        // Loaded before the layout so that the menu's height is taken from the client.
        WinLoadMenu(frame, module, resourceId);
    }
    LayOutFrame(frame);
    if ((frameStyle & WS_VISIBLE) != 0) {
        WinShowWindow(frame, TRUE);
    }
    return frame;
}

}  // namespace kelvo
