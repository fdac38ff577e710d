#include "platform/core/window_hints.h"

#include "platform/core/window_system.h"
#include "platform/core/window_table.h"
#include "platform/display/display.h"

namespace kelvo {

BOOL WinSetWindowHints(HWND hwnd, const WindowHints& hints) {
    bool ok = OnOwnerThread(hwnd, [&](Window& w) {
        // A text kept current on every repaint reaches the display only when it changes.
        if (w.hints == hints) {
            return;
        }
        w.hints = hints;
        if (w.mirrored) {
            CurrentDisplay().windowHints(hwnd, hints);
        }
    });
    return ok ? TRUE : FALSE;
}

WindowHints WinQueryWindowHints(HWND hwnd) {
    WindowHints hints;
    OnOwnerThread(hwnd, [&](Window& w) { hints = w.hints; });
    return hints;
}

}  // namespace kelvo
