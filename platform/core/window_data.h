// The state a window keeps beside its record, asked for by type: the caller gets data of the type
// it names or nothing, never another kind of data seen through the wrong type (a procedure can be
// subclassed onto a window of another class).
#pragma once

#include <memory>

#include "platform/core/owner_thread.h"
#include "platform/core/window_table.h"

namespace kelvo {

// The window's data when it is a T; nullptr when the window keeps none or another type.
template <class T>
T* WindowDataOf(Window& w) {
    AssertOwnerThread(w.hwnd);
    return dynamic_cast<T*>(w.control.get());
}

// The same for a live window of the calling thread (asserted); nullptr for any other handle.
template <class T>
T* WindowDataOf(HWND hwnd) {
    Window* w = OwnWindow(hwnd);
    return w != nullptr ? WindowDataOf<T>(*w) : nullptr;
}

// The window's data as a T, made on first use; nullptr when it already keeps another type.
template <class T>
T* EnsureWindowData(Window& w) {
    AssertOwnerThread(w.hwnd);
    if (!w.control) {
        w.control = std::make_unique<T>();
    }
    return WindowDataOf<T>(w);
}

}  // namespace kelvo
