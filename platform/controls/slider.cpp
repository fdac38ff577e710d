// Sliders: a horizontal scale of increments whose arm always rests on one of them, with tick
// marks and texts under the increments. The user moves the arm (by the screen's widget, or the
// arrow, Home and End keys) and the owner hears SLN_CHANGE; moves made through messages are not
// told.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/input_messages.h"
#include "platform/core/owner_thread.h"
#include "platform/core/slider_constants.h"
#include "platform/core/window_data.h"
#include "platform/core/window_table.h"

namespace kelvo {

HWND NotifyTarget(HWND hwnd);
MRESULT ForwardKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2);

namespace {

// Holds only the view, which is passed whole to the display on every mirror, so the increment
// count, tick sizes, scale texts and arm position live in one place.
struct SliderData : ControlData {
    SliderView view;
};

// Only for a window whose procedure has checked its data on entry.
SliderView& ViewOf(Window& w) {
    return WindowDataOf<SliderData>(w)->view;
}

void Mirror(HWND hwnd, Window& w) {
    if (w.mirrored) {
        CurrentDisplay().sliderChanged(hwnd, ViewOf(w));
    }
}

// Resets the whole scale: tick sizes and texts are resized to the new count and blanked, and the
// arm goes back to the first increment, so every index below increments is valid in both vectors,
// which the tick and text messages rely on.
void SetIncrements(HWND hwnd, Window& w, USHORT increments) {
    SliderView& view = ViewOf(w);
    view.increments = increments;
    view.tickSizes.assign(increments, 0);
    view.scaleTexts.assign(increments, std::string());
    view.arm = 0;
    Mirror(hwnd, w);
}

// An empty scale yields 0 before increments - 1 can go negative; otherwise the value is pinned to
// the ends, e.g. with 5 increments, 7 gives 4 and -3 gives 0.
USHORT Clamped(const SliderView& view, LONG increment) {
    if (view.increments == 0) {
        return 0;
    }
    return static_cast<USHORT>(std::clamp<LONG>(increment, 0, view.increments - 1));
}

// Returns whether the arm moved.
bool MoveArm(HWND hwnd, Window& w, LONG increment) {
    SliderView& view = ViewOf(w);
    const USHORT arm = Clamped(view, increment);
    // An unchanged position is neither mirrored nor reported, so Left at the first increment or a
    // repeated move tells the owner nothing.
    if (arm == view.arm) {
        return false;
    }
    view.arm = arm;
    Mirror(hwnd, w);
    return true;
}

void UserMove(HWND hwnd, Window& w, LONG increment) {
    if (MoveArm(hwnd, w, increment)) {
        const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
        // The owner is told after the display has the new position, with the arm's increment in
        // mp2.
        WinSendMsg(NotifyTarget(hwnd), WM_CONTROL, MPFROM2SHORT(id, SLN_CHANGE),
                   MPFROMSHORT(ViewOf(w).arm));
    }
}

// Only the arm's position counted in increments is supported; any other mp1 fails a set and
// answers 0 to a query.
bool ArmByIncrement(MPARAM mp1) {
    return SHORT1FROMMP(mp1) == SMA_SLIDERARMPOSITION && SHORT2FROMMP(mp1) == SMA_INCREMENTVALUE;
}

}  // namespace

MRESULT SliderWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = OwnWindow(hwnd);
    if (w == nullptr || EnsureWindowData<SliderData>(*w) == nullptr) {
        // Not a live window of this thread, or one that keeps another control's data.
        return nullptr;
    }
    SliderView& view = ViewOf(*w);
    switch (msg) {
        case WM_CREATE: {
            // mp1 is read as a pointer to a span of scale values whose first element is the number
            // of increments; without one the slider starts with none.
            const auto* scales = static_cast<const std::span<const USHORT>*>(PVOIDFROMMP(mp1));
            SetIncrements(hwnd, *w, scales != nullptr && !scales->empty() ? scales->front() : 0);
            return nullptr;
        }
        case SLM_SETTICKSIZE: {
            const USHORT tick = SHORT1FROMMP(mp1);
            const USHORT size = SHORT2FROMMP(mp1);
            if (tick == SMA_SETALLTICKS) {
                std::ranges::fill(view.tickSizes, size);
            } else if (tick < view.increments) {
                view.tickSizes[tick] = size;
            } else {
                return MRFROMLONG(FALSE);
            }
            Mirror(hwnd, *w);
            return MRFROMLONG(TRUE);
        }
        case SLM_QUERYTICKSIZE: {
            const USHORT tick = SHORT1FROMMP(mp1);
            return MRFROMSHORT(tick < view.increments ? view.tickSizes[tick] : 0);
        }
        case SLM_SETSCALETEXT: {
            const USHORT tick = SHORT1FROMMP(mp1);
            if (tick >= view.increments) {
                return MRFROMLONG(FALSE);
            }
            const auto* text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
            view.scaleTexts[tick] = text != nullptr ? text : "";
            Mirror(hwnd, *w);
            return MRFROMLONG(TRUE);
        }
        case SLM_QUERYSCALETEXT: {
            const USHORT tick = SHORT1FROMMP(mp1);
            const USHORT size = SHORT2FROMMP(mp1);
            auto* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
            if (tick >= view.increments || buffer == nullptr || size == 0) {
                return MRFROMSHORT(0);
            }
            const std::string& text = view.scaleTexts[tick];
            // One byte is kept for the terminator: with size 4 and the text "High", "Hig" is
            // copied and 3 returned.
            const std::size_t copied = std::min<std::size_t>(size - 1U, text.size());
            std::memcpy(buffer, text.data(), copied);
            buffer[copied] = '\0';
            return MRFROMSHORT(static_cast<USHORT>(copied));
        }
        case SLM_SETSLIDERINFO:
            if (!ArmByIncrement(mp1)) {
                return MRFROMLONG(FALSE);
            }
            MoveArm(hwnd, *w, static_cast<LONG>(LONGFROMMP(mp2)));
            return MRFROMLONG(TRUE);
        case SLM_QUERYSLIDERINFO:
            return ArmByIncrement(mp1) ? MRFROMLONG(view.arm) : MRFROMLONG(0);
        case WMP_SLIDERMOVE:
            UserMove(hwnd, *w, static_cast<LONG>(LONGFROMMP(mp1)));
            return nullptr;
        case WM_CHAR: {
            const USHORT flags = SHORT1FROMMP(mp1);
            const auto vkey = static_cast<LONG>(SHORT2FROMMP(mp2));
            const bool arrow = vkey == VK_LEFT || vkey == VK_RIGHT;
            // Keys that are not virtual, or virtual keys other than the four the slider uses, go
            // to the owner.
            if ((flags & KC_VIRTUALKEY) == 0 || !(arrow || vkey == VK_HOME || vkey == VK_END)) {
                return ForwardKeyToOwner(hwnd, mp1, mp2);
            }
            // Only the press moves the arm; the release is still answered TRUE, so it is not
            // passed on.
            if ((flags & KC_KEYUP) == 0) {
                // Targets past either end are left to MoveArm to clamp, so End on an empty scale
                // asks for -1 and gets 0.
                const LONG target = vkey == VK_LEFT    ? view.arm - 1
                                    : vkey == VK_RIGHT ? view.arm + 1
                                    : vkey == VK_HOME  ? 0
                                                       : view.increments - 1;
                UserMove(hwnd, *w, target);
            }
            return MRFROMLONG(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
