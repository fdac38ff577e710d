/*
 * Keeps every window of the process in a fixed array of slots, and the registered classes, behind
 * one mutex. A handle is the slot index in the low 16 bits and the slot's generation in the high
 * 16; a slot's atomic handle is the published handle while it holds a window and 0 otherwise, so a
 * stale handle no longer matches in locked and alive. Each parent keeps a children vector ordered
 * bottom to top, which add, remove, setParent and raise maintain. All lookups except alive take
 * the mutex and go through locked, which expects it held.
 */
#include "platform/core/window_table.h"

#include <algorithm>

#include "platform/core/owner_thread.h"

namespace kelvo {

WindowTable& WindowTable::instance() {
    static WindowTable table;
    return table;
}

// Freed slots are reused before untouched ones; 0 is returned when neither is left.
HWND WindowTable::add(std::unique_ptr<Window> window) {
    std::lock_guard lock(mutex_);
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else if (nextUnused_ < slots_.size()) {
        index = nextUnused_++;
    } else {
        return 0;
    }
    Slot& slot = slots_[index];
    // Example: a slot at index 5 whose generation was 1 now gives handle 0x00020005.
    ++slot.generation;
    HWND hwnd = (static_cast<HWND>(slot.generation) << 16) | index;
    window->hwnd = hwnd;
    HWND parent = window->parent;
    slot.window = std::move(window);
    // Published with release only after the window is in the slot, pairing with the acquire loads
    // in locked, alive and windowsOf.
    slot.handle.store(hwnd, std::memory_order_release);
    // A parent that is not live leaves the new window in no child list.
    if (Window* p = locked(parent)) {
        p->children.push_back(hwnd);
    }
    return hwnd;
}

void WindowTable::remove(HWND hwnd) {
    AssertOwnerThread(hwnd);
    std::unique_ptr<Window> gone;
    {
        std::lock_guard lock(mutex_);
        Window* window = locked(hwnd);
        if (window == nullptr) {
            return;
        }
        if (Window* parent = locked(window->parent)) {
            std::erase(parent->children, hwnd);
        }
        Slot& slot = slots_[hwnd & 0xFFFF];
        // Zeroing the handle makes every copy of this handle fail locked and alive from now on.
        slot.handle.store(0, std::memory_order_release);
        gone = std::move(slot.window);
        // A slot whose generations are used up is retired, so that no handle ever comes back.
        if (slot.generation != 0xFFFF) {
            // Freed slots go in at the front while add takes from the back, so a slot waits behind
            // all those freed before it, which slows how fast generations are used up.
            free_.insert(free_.begin(), static_cast<USHORT>(hwnd & 0xFFFF));
        }
    }
    // Control data is released outside the lock: its destructor may call the window system.
    gone.reset();
}

Window* WindowTable::locked(HWND hwnd) {
    USHORT index = hwnd & 0xFFFF;
    // Caller holds mutex_. A handle matches only while its slot holds that very generation; after
    // remove or reuse the stored value differs.
    if (index == 0 || slots_[index].handle.load(std::memory_order_acquire) != hwnd) {
        return nullptr;
    }
    return slots_[index].window.get();
}

Window* WindowTable::owned(HWND hwnd) {
    // A thread without a queue owns no windows, so the lookup is skipped.
    const ThreadQueue* mine = CurrentThread().queue.get();
    if (mine == nullptr) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    Window* window = locked(hwnd);
    return window != nullptr && window->queue.get() == mine ? window : nullptr;
}

std::shared_ptr<ThreadQueue> WindowTable::ownerQueue(HWND hwnd) {
    std::lock_guard lock(mutex_);
    Window* window = locked(hwnd);
    return window != nullptr ? window->queue : nullptr;
}

bool WindowTable::ownedByOtherThread(HWND hwnd) {
    const ThreadQueue* mine = CurrentThread().queue.get();
    std::lock_guard lock(mutex_);
    Window* window = locked(hwnd);
    return window != nullptr && window->queue.get() != mine;
}

// Lock-free: only the atomic handle is read, so the answer may be out of date as soon as it
// returns.
bool WindowTable::alive(HWND hwnd) {
    USHORT index = hwnd & 0xFFFF;
    return index != 0 && slots_[index].handle.load(std::memory_order_acquire) == hwnd;
}

HWND WindowTable::parentOf(HWND hwnd) {
    std::lock_guard lock(mutex_);
    Window* window = locked(hwnd);
    return window != nullptr ? window->parent : 0;
}

HWND WindowTable::ownerOf(HWND hwnd) {
    std::lock_guard lock(mutex_);
    Window* window = locked(hwnd);
    return window != nullptr ? window->owner : 0;
}

USHORT WindowTable::idOf(HWND hwnd) {
    std::lock_guard lock(mutex_);
    Window* window = locked(hwnd);
    return window != nullptr ? window->id : 0;
}

std::vector<HWND> WindowTable::childrenOf(HWND hwnd) {
    std::lock_guard lock(mutex_);
    Window* window = locked(hwnd);
    // Returns a copy, so the caller can walk it without the lock.
    return window != nullptr ? window->children : std::vector<HWND>{};
}

HWND WindowTable::childWithId(HWND parent, USHORT id) {
    std::lock_guard lock(mutex_);
    Window* window = locked(parent);
    if (window == nullptr) {
        return 0;
    }
    for (HWND child : window->children) {
        // Stale entries are skipped; the first match in the children vector, the lowest in
        // z-order, wins.
        if (Window* c = locked(child); c != nullptr && c->id == id) {
            return child;
        }
    }
    return 0;
}

void WindowTable::setParent(HWND hwnd, HWND parent) {
    std::lock_guard lock(mutex_);
    Window* window = locked(hwnd);
    if (window == nullptr) {
        return;
    }
    if (Window* old = locked(window->parent)) {
        std::erase(old->children, hwnd);
    }
    window->parent = parent;
    // The parent field is set even when the new parent is not live, in which case no child list
    // holds the window.
    if (Window* p = locked(parent)) {
        p->children.push_back(hwnd);
    }
}

void WindowTable::setOwner(HWND hwnd, HWND owner) {
    std::lock_guard lock(mutex_);
    if (Window* window = locked(hwnd)) {
        window->owner = owner;
    }
}

void WindowTable::raise(HWND hwnd, bool toTop) {
    std::lock_guard lock(mutex_);
    Window* window = locked(hwnd);
    if (window == nullptr) {
        return;
    }
    if (Window* parent = locked(window->parent)) {
        std::erase(parent->children, hwnd);
        // The vector runs from bottom to top, so the end is the top.
        if (toTop) {
            parent->children.push_back(hwnd);
        } else {
            parent->children.insert(parent->children.begin(), hwnd);
        }
    }
}

std::vector<HWND> WindowTable::windowsOf(const ThreadQueue* queue) {
    std::lock_guard lock(mutex_);
    std::vector<HWND> result;
    for (std::uint32_t i = 1; i < nextUnused_; ++i) {
        HWND hwnd = slots_[i].handle.load(std::memory_order_acquire);
        // A nonzero handle is stored only after add has put the window in the slot, so window is
        // present here; the loop covers the slots that add has handed out from index 1 on.
        if (hwnd != 0 && slots_[i].window->queue.get() == queue) {
            result.push_back(hwnd);
        }
    }
    return result;
}

void WindowTable::registerClass(WindowClass windowClass) {
    std::lock_guard lock(mutex_);
    // The name is copied before the move empties windowClass; registering a name again replaces
    // the entry, while holders of the old shared_ptr keep the old class.
    std::string name = windowClass.name;
    classes_[name] = std::make_shared<const WindowClass>(std::move(windowClass));
}

std::shared_ptr<const WindowClass> WindowTable::findClass(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = classes_.find(name);
    return it != classes_.end() ? it->second : nullptr;
}

}  // namespace kelvo
