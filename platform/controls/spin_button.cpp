// Spin buttons: a number within limits in a field with two arrows. The user steps it (the
// screen's arrows, or the Up and Down keys) or types it; typed text is taken only when it is a
// whole number within the limits, otherwise the field shows its last good value again. Changes
// made through messages are not told to the owner.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/advanced_control_constants.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/input_messages.h"
#include "platform/core/owner_thread.h"
#include "platform/core/spin_button_constants.h"
#include "platform/core/window_data.h"
#include "platform/core/window_table.h"

namespace kelvo {

HWND NotifyTarget(HWND hwnd);
MRESULT ForwardKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2);

namespace {

struct SpinButtonData : ControlData {
    SpinButtonView view;
};

// Only for a window whose procedure has checked its data on entry.
SpinButtonView& ViewOf(Window& w) {
    return WindowDataOf<SpinButtonData>(w)->view;
}

void Mirror(HWND hwnd, Window& w) {
    if (w.mirrored) {
        CurrentDisplay().spinButtonChanged(hwnd, ViewOf(w));
    }
}

LONG Inside(const SpinButtonView& view, LONG value) {
    return std::clamp(value, view.lower, std::max(view.lower, view.upper));
}

// Blanks around the number are allowed, a sign is not needed; anything else makes it no number.
bool ParseWholeNumber(std::string_view text, LONG& value) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return false;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

void UserSet(HWND hwnd, Window& w, LONG value) {
    SpinButtonView& view = ViewOf(w);
    if (value == view.value) {
        Mirror(hwnd, w);  // the screen's field shows the value again
        return;
    }
    view.value = value;
    Mirror(hwnd, w);
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    WinSendMsg(NotifyTarget(hwnd), WM_CONTROL, MPFROM2SHORT(id, SPBN_CHANGE), MPFROMHWND(hwnd));
}

// Typed text: a whole number within the limits, or refused.
void UserTyped(HWND hwnd, Window& w, const std::string& text) {
    const SpinButtonView& view = ViewOf(w);
    LONG value = 0;
    if ((w.style & SPBS_READONLY) != 0 || !ParseWholeNumber(text, value) || value < view.lower ||
        value > view.upper) {
        Mirror(hwnd, w);  // refused: the field keeps its last good value
        return;
    }
    UserSet(hwnd, w, value);
}

MRESULT QueryValue(const SpinButtonView& view, MPARAM mp1, MPARAM mp2) {
    const USHORT size = SHORT1FROMMP(mp2);
    if (PVOIDFROMMP(mp1) == nullptr) {
        return MRFROMLONG(FALSE);
    }
    if (size == 0) {
        *static_cast<LONG*>(PVOIDFROMMP(mp1)) = view.value;
        return MRFROMLONG(TRUE);
    }
    const std::string text = std::to_string(view.value);
    const std::size_t copied = std::min<std::size_t>(size - 1U, text.size());
    auto* buffer = static_cast<char*>(PVOIDFROMMP(mp1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return MRFROMLONG(TRUE);
}

}  // namespace

MRESULT SpinButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = OwnWindow(hwnd);
    if (w == nullptr || EnsureWindowData<SpinButtonData>(*w) == nullptr) {
        return nullptr;
    }
    SpinButtonView& view = ViewOf(*w);
    switch (msg) {
        case WM_CREATE:
            Mirror(hwnd, *w);
            return nullptr;
        case SPBM_SETLIMITS: {
            const auto upper = static_cast<LONG>(LONGFROMMP(mp1));
            const auto lower = static_cast<LONG>(LONGFROMMP(mp2));
            if (upper < lower) {
                return MRFROMLONG(FALSE);
            }
            view.lower = lower;
            view.upper = upper;
            view.value = Inside(view, view.value);
            Mirror(hwnd, *w);
            return MRFROMLONG(TRUE);
        }
        case SPBM_SETCURRENTVALUE:
            // A value from outside the limits shows as the nearest limit.
            view.value = Inside(view, static_cast<LONG>(LONGFROMMP(mp1)));
            Mirror(hwnd, *w);
            return MRFROMLONG(TRUE);
        case SPBM_QUERYVALUE:
            return QueryValue(view, mp1, mp2);
        case SPBM_QUERYLIMITS:
            if (auto* upper = static_cast<LONG*>(PVOIDFROMMP(mp1))) {
                *upper = view.upper;
            }
            if (auto* lower = static_cast<LONG*>(PVOIDFROMMP(mp2))) {
                *lower = view.lower;
            }
            return MRFROMLONG(TRUE);
        case WMP_USERTEXT:
            UserTyped(hwnd, *w, TakeInputText(LONGFROMMP(mp1)));
            return nullptr;
        case WMP_SPINVALUE:
            UserSet(hwnd, *w, Inside(view, static_cast<LONG>(LONGFROMMP(mp1))));
            return nullptr;
        case WM_CHAR: {
            const USHORT flags = SHORT1FROMMP(mp1);
            const auto vkey = static_cast<LONG>(SHORT2FROMMP(mp2));
            if ((flags & KC_VIRTUALKEY) == 0 || (vkey != VK_UP && vkey != VK_DOWN)) {
                return ForwardKeyToOwner(hwnd, mp1, mp2);
            }
            if ((flags & KC_KEYUP) == 0) {
                UserSet(hwnd, *w, Inside(view, view.value + (vkey == VK_UP ? 1 : -1)));
            }
            return MRFROMLONG(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
