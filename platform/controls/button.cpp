// Buttons: a push button tells its owner with WM_COMMAND (WM_HELP for a help button); check
// boxes and radio buttons keep a check state and tell their owner with WM_CONTROL BN_CLICKED.
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/owner_thread.h"
#include "platform/core/window_data.h"
#include "platform/core/window_table.h"

namespace kelvo {

MRESULT NotifyOwner(HWND hwnd, USHORT code);
MRESULT ForwardKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2);

namespace {

// The check state; a push button keeps 0, since BM_SETCHECK and Click leave it alone.
struct ButtonData : ControlData {
    USHORT checked = 0;  // 0 unchecked, 1 checked, 2 indeterminate
};

// Only for a window whose procedure has checked its data on entry.
ButtonData& DataOf(Window& w) {
    return *WindowDataOf<ButtonData>(w);
}

ULONG PrimaryStyle(ULONG style) {
    return style & BS_PRIMARYSTYLES;
}

bool IsRadio(ULONG style) {
    ULONG primary = PrimaryStyle(style);
    return primary == BS_RADIOBUTTON || primary == BS_AUTORADIOBUTTON;
}

bool IsPush(ULONG style) {
    ULONG primary = PrimaryStyle(style);
    return primary == BS_PUSHBUTTON || primary == BS_USERBUTTON;
}

// Does nothing when the state is unchanged. The display is told only for a mirrored window, but
// the state is kept either way.
void SetCheck(HWND hwnd, Window& w, USHORT state) {
    ButtonData& data = DataOf(w);
    if (data.checked == state) {
        return;
    }
    data.checked = state;
    if (w.mirrored) {
        CurrentDisplay().buttonChecked(hwnd, state);
    }
}

// The radio buttons of the group `hwnd` belongs to, in z-order: from the nearest sibling at or
// before it with WS_GROUP up to the next sibling with WS_GROUP.
std::vector<HWND> RadioGroup(HWND hwnd) {
    // Each sibling's style and class are read on that sibling's owner thread. The walk back stops
    // at the first sibling even when it has no WS_GROUP. Siblings inside the range that are not
    // radio buttons are skipped without ending the group.
    auto& table = WindowTable::instance();
    std::vector<HWND> siblings = table.childrenOf(table.parentOf(hwnd));
    struct Info {
        HWND hwnd;
        ULONG style;
        bool button;
    };
    std::vector<Info> infos;
    std::size_t self = 0;
    for (HWND sibling : siblings) {
        Info info{sibling, 0, false};
        OnOwnerThread(sibling, [&](Window& w) {
            info.style = w.style;
            info.button = w.windowClass->kind == WindowKind::Button;
        });
        if (sibling == hwnd) {
            self = infos.size();
        }
        infos.push_back(info);
    }
    std::size_t first = self;
    while (first > 0 && (infos[first].style & WS_GROUP) == 0) {
        --first;
    }
    std::vector<HWND> group;
    for (std::size_t i = first; i < infos.size(); ++i) {
        if (i > first && (infos[i].style & WS_GROUP) != 0) {
            break;
        }
        if (infos[i].button && IsRadio(infos[i].style)) {
            group.push_back(infos[i].hwnd);
        }
    }
    return group;
}

void PostCommand(HWND hwnd, ULONG style) {
    // A button with no owner falls back to its parent. The message is posted, so the owner acts on
    // it after this returns.
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner == 0) {
        owner = WinQueryWindow(hwnd, QW_PARENT);
    }
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    // BS_HELP wins over BS_SYSCOMMAND when both are set.
    ULONG msg = (style & BS_HELP) != 0         ? WM_HELP
                : (style & BS_SYSCOMMAND) != 0 ? WM_SYSCOMMAND
                                               : WM_COMMAND;
    WinPostMsg(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
}

// A click by the user (or BM_CLICK): the automatic forms change their state first.
void Click(HWND hwnd) {
    Window* w = OwnWindow(hwnd);
    if (w == nullptr || (w->style & WS_DISABLED) != 0 || !WinIsWindowEnabled(hwnd)) {
        return;
    }
    ULONG style = w->style;
    // A push button posts its command and sends no BN_CLICKED.
    if (IsPush(style)) {
        PostCommand(hwnd, style);
        return;
    }
    switch (PrimaryStyle(style)) {
        case BS_AUTOCHECKBOX:
            // An indeterminate automatic check box goes to unchecked, so the states run 0 → 1, 1 →
            // 0 and 2 → 0.
            SetCheck(hwnd, *w, DataOf(*w).checked == 0 ? 1 : 0);
            break;
        case BS_AUTO3STATE:
            // The state cycles 0 → 1 → 2 → 0.
            SetCheck(hwnd, *w, static_cast<USHORT>((DataOf(*w).checked + 1) % 3));
            break;
        case BS_AUTORADIOBUTTON:
            // The others are cleared through BM_SETCHECK, so each one updates its own display,
            // before this button is checked.
            for (HWND other : RadioGroup(hwnd)) {
                if (other != hwnd) {
                    WinSendMsg(other, BM_SETCHECK, MPFROMSHORT(0), nullptr);
                }
            }
            SetCheck(hwnd, *w, 1);
            break;
        // Check boxes and radio buttons that are not automatic keep their state; the owner still
        // hears BN_CLICKED and decides.
        default:
            break;
    }
    NotifyOwner(hwnd, BN_CLICKED);
}

bool UsesKey(ULONG style, USHORT vkey) {
    // Space clicks every kind of button, but Enter clicks only push buttons; from any other button
    // it is forwarded to the owner.
    if (vkey == VK_SPACE) {
        return true;
    }
    return IsPush(style) && (vkey == VK_ENTER || vkey == VK_NEWLINE);
}

}  // namespace

MRESULT ButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = OwnWindow(hwnd);
    if (w == nullptr || EnsureWindowData<ButtonData>(*w) == nullptr) {
        // Not a live window of this thread, or one that keeps another control's data.
        return nullptr;
    }
    switch (msg) {
        case WM_BUTTON1CLICK:
        case BM_CLICK:
            Click(hwnd);
            return MRFROMLONG(TRUE);
        case WM_CHAR: {
            USHORT flags = SHORT1FROMMP(mp1);
            USHORT vkey = SHORT2FROMMP(mp2);
            if ((flags & KC_VIRTUALKEY) == 0 || !UsesKey(w->style, vkey)) {
                return ForwardKeyToOwner(hwnd, mp1, mp2);
            }
            // Acts on key down only; the key up is still consumed, so the owner does not see it
            // either.
            if ((flags & KC_KEYUP) == 0) {
                Click(hwnd);
            }
            return MRFROMLONG(TRUE);
        }
        case BM_SETCHECK: {
            USHORT previous = DataOf(*w).checked;
            // Values above 2 become 1. A push button keeps its state but still answers with it.
            if (!IsPush(w->style)) {
                SetCheck(hwnd, *w,
                         static_cast<USHORT>(SHORT1FROMMP(mp1) > 2 ? 1 : SHORT1FROMMP(mp1)));
            }
            return MRFROMSHORT(previous);
        }
        case BM_QUERYCHECK:
            return MRFROMSHORT(DataOf(*w).checked);
        // Answers with the group-order index of the first checked radio button, and can be asked
        // of any member; it gives 0xFFFF (-1) when none is checked.
        case BM_QUERYCHECKINDEX: {
            SHORT index = 0;
            for (HWND radio : RadioGroup(hwnd)) {
                if (SHORT1FROMMR(WinSendMsg(radio, BM_QUERYCHECK, nullptr, nullptr)) != 0) {
                    return MRFROMSHORT(static_cast<USHORT>(index));
                }
                ++index;
            }
            return MRFROMSHORT(static_cast<USHORT>(-1));
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
