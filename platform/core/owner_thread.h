// A window's own state (its data, its control's model, its painting, its modal loop, its end) is
// touched only on the thread that owns it; the Win* calls that may come from any thread carry
// themselves over to that thread first. In debug builds a direct touch from another thread stops
// the program at the faulty call, where a release build would quietly do nothing or race.
#pragma once

#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

#include "platform/core/window_table.h"

namespace kelvo {

#if defined(__cpp_lib_source_location)
using CallSite = std::source_location;
#else
// Compilers without the standard's call-site support (clang 14 with this library): the report
// then names no place.
struct CallSite {
    static constexpr CallSite current() noexcept { return {}; }
    constexpr const char* function_name() const noexcept { return "?"; }
    constexpr const char* file_name() const noexcept { return "?"; }
    constexpr unsigned line() const noexcept { return 0; }
};
#endif

// True when `hwnd` is a live window that a thread other than the calling one owns.
bool OwnedByOtherThread(HWND hwnd);

// Reports the touch of another thread's window on standard error and aborts.
[[noreturn]] void WrongThreadTouch(HWND hwnd, const CallSite& where);

inline void AssertOwnerThread(HWND hwnd, const CallSite& where = CallSite::current()) {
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
inline Window* OwnWindow(HWND hwnd, const CallSite& where = CallSite::current()) {
    AssertOwnerThread(hwnd, where);
    return WindowTable::instance().owned(hwnd);
}

}  // namespace kelvo
