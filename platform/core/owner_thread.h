// A window's own state (its data, its control's model, its painting, its modal loop, its end) is
// touched only on the thread that owns it; the Win* calls that may come from any thread carry
// themselves over to that thread first. In debug builds a direct touch from another thread stops
// the program at the faulty call, where a release build would quietly do nothing or race.
#pragma once

#include <source_location>

#include "platform/core/window_table.h"

namespace kelvo {

// True when `hwnd` is a live window that a thread other than the calling one owns.
bool OwnedByOtherThread(HWND hwnd);

// Reports the touch of another thread's window on standard error and aborts.
[[noreturn]] void WrongThreadTouch(HWND hwnd, const std::source_location& where);

inline void AssertOwnerThread(HWND hwnd,
                              const std::source_location& where = std::source_location::current()) {
#ifndef NDEBUG
    if (OwnedByOtherThread(hwnd)) {
        WrongThreadTouch(hwnd, where);
    }
#else
    (void)hwnd;
    (void)where;
#endif
}

// The window, for a call that must run on its owner thread: asserts that, then looks it up.
// nullptr when the window is not alive (or, in a release build, belongs to another thread).
inline Window* OwnWindow(HWND hwnd,
                         const std::source_location& where = std::source_location::current()) {
    AssertOwnerThread(hwnd, where);
    return WindowTable::instance().owned(hwnd);
}

}  // namespace kelvo
