// Dialogs made from templates, and their default behaviour.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>

#include "platform/core/builtin_classes.h"
#include "platform/core/dialog_api.h"
#include "platform/core/resource_types.h"
#include "platform/core/tab_order.h"
#include "platform/core/window_table.h"

namespace kelvo {

namespace {

// The window WinSetFocus last accepted, HWND_DESKTOP included. WinQueryFocus hides one that has
// since been destroyed.
std::atomic<HWND> focusWindow{0};

// Integer scaling that truncates: 10 units at 7 pixels over a divisor of 4 gives 70 / 4 = 17.
LONG Scale(LONG units, LONG pixels, LONG divisor) {
    return units * pixels / divisor;
}

// Controls in tab order: the dialog's children that can take the focus, as a user reads them.
std::vector<HWND> TabStops(HWND dialog) {
    // Only children that are tab stops, visible and not disabled are collected.
    std::vector<TabStop> stops;
    for (HWND child : WindowTable::instance().childrenOf(dialog)) {
        bool usable = false;
        TabStop stop{child};
        // Window fields are read on the window's owner thread. The lambda copies the style test
        // and the geometry out so the choice can be made here.
        OnOwnerThread(child, [&](Window& w) {
            usable = (w.style & WS_TABSTOP) != 0 && (w.style & WS_VISIBLE) != 0 &&
                     (w.style & WS_DISABLED) == 0;
            stop = TabStop{child, w.x, w.y, w.cx, w.cy};
        });
        if (usable) {
            stops.push_back(stop);
        }
    }
    // ReadingOrder gets each stop's position and size, so child order alone does not decide the
    // tab order.
    return ReadingOrder(std::move(stops));
}

// Returns the first visible button child with BS_DEFAULT, in the order childrenOf gives, or 0 when
// there is none.
HWND DefaultButton(HWND dialog) {
    for (HWND child : WindowTable::instance().childrenOf(dialog)) {
        bool isDefault = false;
        OnOwnerThread(child, [&](Window& w) {
            isDefault = w.windowClass->kind == WindowKind::Button && (w.style & BS_DEFAULT) != 0 &&
                        (w.style & WS_VISIBLE) != 0;
        });
        if (isDefault) {
            return child;
        }
    }
    return 0;
}

void MoveFocus(HWND dialog, bool backwards) {
    std::vector<HWND> stops = TabStops(dialog);
    if (stops.empty()) {
        return;
    }
    // If the focus lies outside this dialog, or on a control that is no tab stop, index stays 0
    // and the first stop gets the focus.
    auto it = std::find(stops.begin(), stops.end(), focusWindow.load());
    std::size_t index = 0;
    if (it != stops.end()) {
        auto at = static_cast<std::size_t>(it - stops.begin());
        // Wraps both ways. With 3 stops and the focus on index 0, backwards gives (0 + 3 - 1) % 3
        // = 2 and forwards gives 1. On index 2, forwards gives 0.
        index = backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    }
    WinSetFocus(HWND_DESKTOP, stops[index]);
}

}  // namespace

SIZEL DialogUnitSize(const char* font) {
    // A null font is measured as the empty text, which the header names as the default font. Both
    // sizes are kept at 1 or more.
    FontMetrics metrics = CurrentDisplay().fontMetrics(font != nullptr ? font : "");
    // Four units to the average character's width, eight to the line's height.
    return SIZEL{std::max<LONG>(metrics.averageCharWidth, 1), std::max<LONG>(metrics.height, 1)};
}

// Builds the frame hidden, adds the template's controls, installs the caller's procedure, sends
// WM_INITDLG and only then shows the frame. A null template or procedure, or a frame that cannot
// be created, gives 0.
HWND WinCreateDlg(HWND parent, HWND owner, PFNWP proc, const DialogTemplate* dialog, PVOID params) {
    if (dialog == nullptr || proc == nullptr) {
        return 0;
    }
    // The font and title are copied into std::string so that c_str() gives terminated texts that
    // outlive the calls below.
    std::string font(dialog->font);
    SIZEL unit = DialogUnitSize(font.c_str());
    // Template units become pixels: x by a quarter of the unit's width and y by an eighth of its
    // height. With a 6 by 12 unit, x = 40 gives 240 / 4 = 60 and y = 16 gives 192 / 8 = 24.
    auto px = [&](LONG x) { return Scale(x, unit.cx, 4); };
    auto py = [&](LONG y) { return Scale(y, unit.cy, 8); };

    // A dialog opens where its template puts it, measured from its owner's frame.
    LONG originX = 0, originY = 0;
    // With no owner frame, or when its position cannot be read, the origin stays at the desktop's
    // 0,0.
    if (HWND ownerFrame = TopLevelOf(owner); ownerFrame != 0) {
        SWP swp;
        if (WinQueryWindowPos(ownerFrame, &swp)) {
            originX = swp.x;
            originY = swp.y;
        }
    }
    CREATESTRUCT cs;
    cs.hwndParent = parent == 0 ? HWND_DESKTOP : parent;
    cs.pszClass = WC_FRAME;
    std::string title(dialog->title);
    cs.pszText = title.c_str();
    // The frame is created hidden whatever the template says. Whether it shows is decided after
    // WM_INITDLG below.
    cs.flStyle = dialog->style & ~WS_VISIBLE;
    cs.cx = px(dialog->cx);
    cs.cy = py(dialog->cy);
    LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // Keeps the dialog on screen: on a screen 800 wide, a dialog 300 wide may sit from 0 to 500.
    // The std::max keeps the upper bound from falling below 0, as std::clamp needs, so a dialog
    // wider than the screen lands at 0.
    cs.x = std::clamp<LONG>(originX + px(dialog->x), 0, std::max<LONG>(screenCx - cs.cx, 0));
    cs.y = std::clamp<LONG>(originY + py(dialog->y), 0, std::max<LONG>(screenCy - cs.cy, 0));
    cs.hwndOwner = owner;
    cs.hwndInsertBehind = HWND_TOP;
    cs.id = dialog->id;
    // Marks the frame as a dialog and carries the template's frame flags and id into window
    // creation.
    FrameExtras extras;
    extras.flags = dialog->frameFlags;
    extras.resourceId = dialog->id;
    extras.dialog = true;
    HWND frame = CreateWindowWith(cs, &extras);
    if (frame == 0) {
        return 0;
    }
    if (!font.empty()) {
        // The length passed counts the terminator that std::string keeps after data().
        WinSetPresParam(frame, PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1), font.data());
    }
    // Controls are created in template order and placed in pixels relative to the frame, which is
    // also their owner. A control that fails is only left out, and the rest are still created.
    for (const ControlTemplate& control : dialog->controls) {
        std::string className(control.className);
        std::string text(control.text);
        // Control data reaches the control's creation as a pointer to the template's span.
        HWND hwnd = WinCreateWindow(
            frame, className.c_str(), text.c_str(), control.style, px(control.x), py(control.y),
            px(control.cx), py(control.cy), frame, HWND_TOP, control.id,
            control.controlData.empty()
                ? nullptr
                : const_cast<void*>(static_cast<const void*>(&control.controlData)),
            nullptr);
        if (hwnd != 0 && !control.font.empty()) {
            std::string controlFont(control.font);
            WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(controlFont.size() + 1),
                            controlFont.data());
        }
    }
    // The caller's procedure is put in place only after the frame and all its controls exist, and
    // before WM_INITDLG is sent.
    WinSubclassWindow(frame, proc);
    std::vector<HWND> stops = TabStops(frame);
    HWND first = stops.empty() ? 0 : stops.front();
    // A procedure that returns zero for WM_INITDLG lets the first tab stop take the focus. A
    // nonzero return leaves the focus as the procedure set it.
    if (WinSendMsg(frame, WM_INITDLG, MPFROMHWND(first), MPFROMP(params)) == nullptr &&
        first != 0) {
        WinSetFocus(HWND_DESKTOP, first);
    }
    // A dialog that ended during WM_INITDLG (it did its work at once) never shows.
    if ((dialog->style & WS_VISIBLE) != 0 && WinIsWindow(0, frame) && !IsDismissPending(frame)) {
        WinShowWindow(frame, TRUE);
    }
    return frame;
}

// Default handling for dialog procedures; messages not listed here go to the frame procedure.
MRESULT WinDefDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            return nullptr;
        case WM_COMMAND:
            // Any command dismisses the dialog, with the command's id (the low word of mp1) as the
            // result.
            WinDismissDlg(dialog, SHORT1FROMMP(mp1));
            return nullptr;
        case WM_CLOSE:
            // Closing becomes a posted cancel command, so by default it ends in WinDismissDlg with
            // DID_CANCEL.
            WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                       MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return nullptr;
        case WM_HELP:
            return nullptr;
        case WM_CHAR: {
            USHORT flags = SHORT1FROMMP(mp1);
            USHORT vkey = SHORT2FROMMP(mp2);
            // Only presses of virtual keys are handled. Key releases and character keys return
            // zero and are not consumed.
            if ((flags & KC_KEYUP) != 0 || (flags & KC_VIRTUALKEY) == 0) {
                return nullptr;
            }
            switch (vkey) {
                case VK_ESC:
                    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                               MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
                    return MRFROMLONG(TRUE);
                case VK_ENTER:
                case VK_NEWLINE:
                    // Enter is consumed even when the dialog has no default button.
                    if (HWND button = DefaultButton(dialog); button != 0) {
                        WinSendMsg(button, BM_CLICK, nullptr, nullptr);
                    }
                    return MRFROMLONG(TRUE);
                case VK_F1:
                    WinPostMsg(dialog, WM_HELP, MPFROMSHORT(0),
                               MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
                    return MRFROMLONG(TRUE);
                case VK_TAB:
                    // Shift with Tab moves the focus to the previous tab stop instead of the next.
                    MoveFocus(dialog, (flags & KC_SHIFT) != 0);
                    return MRFROMLONG(TRUE);
                default:
                    return nullptr;
            }
        }
        default:
            return FrameWndProc(dialog, msg, mp1, mp2);
    }
}

MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinSendMsg(WinWindowFromID(dialog, id), msg, mp1, mp2);
}

ULONG WinQueryDlgItemText(HWND dialog, ULONG id, LONG cb, PSZ buffer) {
    HWND item = WinWindowFromID(dialog, id);
    if (item == 0) {
        // A missing item still leaves an empty, terminated buffer when there is room for one byte.
        if (cb > 0 && buffer != nullptr) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return static_cast<ULONG>(WinQueryWindowText(item, cb, buffer));
}

BOOL WinSetDlgItemText(HWND dialog, ULONG id, PCSZ text) {
    return WinSetWindowText(WinWindowFromID(dialog, id), text);
}

BOOL WinEnableControl(HWND dialog, ULONG id, BOOL enable) {
    return WinEnableWindow(WinWindowFromID(dialog, id), enable);
}

BOOL WinSetFocus(HWND, HWND hwnd) {
    // Accepts HWND_DESKTOP or any existing window. The display is told only when the stored focus
    // actually changes.
    if (hwnd != HWND_DESKTOP && !WinIsWindow(0, hwnd)) {
        return FALSE;
    }
    if (focusWindow.exchange(hwnd) != hwnd) {
        CurrentDisplay().focus(hwnd);
    }
    return TRUE;
}

HWND WinQueryFocus(HWND) {
    HWND hwnd = focusWindow.load();
    return WinIsWindow(0, hwnd) ? hwnd : 0;
}

}  // namespace kelvo
