// Statics: text, group boxes and icons. The text is the window text; an icon static keeps the
// pointer it shows.
#include <charconv>
#include <string>

#include "platform/core/builtin_classes.h"
#include "platform/core/owner_thread.h"
#include "platform/core/window_data.h"
#include "platform/core/window_table.h"

namespace kelvo {

namespace {

struct StaticData : ControlData {
    HPOINTER handle = 0;
};

// Only for a window whose procedure has checked its data on entry.
StaticData& DataOf(Window& w) {
    return *WindowDataOf<StaticData>(w);
}

void SetHandle(HWND hwnd, Window& w, HPOINTER handle) {
    DataOf(w).handle = handle;
    if (w.mirrored) {
        CurrentDisplay().staticHandle(hwnd, handle);
    }
}

// Dialog templates name an icon static's pointer as "#id".
HPOINTER PointerNamedBy(const std::string& text) {
    ULONG id = 0;
    if (text.size() < 2 || text[0] != '#') {
        return 0;
    }
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return WinLoadPointer(HWND_DESKTOP, 0, id);
}

}  // namespace

MRESULT StaticWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = OwnWindow(hwnd);
    if (w == nullptr || EnsureWindowData<StaticData>(*w) == nullptr) {
        // Not a live window of this thread, or one that keeps another control's data.
        return nullptr;
    }
    switch (msg) {
        case WM_CREATE:
            if ((w->style & 0x3F) == SS_ICON) {
                if (HPOINTER pointer = PointerNamedBy(w->text); pointer != 0) {
                    SetHandle(hwnd, *w, pointer);
                }
            }
            return nullptr;
        case SM_SETHANDLE:
            SetHandle(hwnd, *w, static_cast<HPOINTER>(LONGFROMMP(mp1)));
            return MRFROMLONG(TRUE);
        case SM_QUERYHANDLE:
            return MRFROMLONG(DataOf(*w).handle);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
