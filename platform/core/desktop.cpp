// The desktop's shared facts: pointers, system values, and the state of keys and mouse.
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "platform/core/input_messages.h"
#include "platform/core/resource_registry.h"
#include "platform/core/window_system.h"
#include "platform/display/display.h"

namespace kelvo {

namespace {

// Hands out handles for pointers loaded from resources and remembers the module and id each came
// from. It is one table for the whole process, and every member call takes its mutex.
class PointerTable {
  public:
    static PointerTable& instance() {
        static PointerTable table;
        return table;
    }
    // Handles count up from next_ and are never reused, so a destroyed handle's number is not
    // handed out again. The resource itself is not read here.
    HPOINTER load(HMODULE module, ULONG id) {
        std::lock_guard lock(mutex_);
        HPOINTER handle = next_++;
        resources_[handle] = {module, id};
        return handle;
    }
    // Returns false for a handle this table never gave out, such as a system pointer id.
    bool destroy(HPOINTER handle) {
        std::lock_guard lock(mutex_);
        return resources_.erase(handle) != 0;
    }
    // The module and id the pointer was loaded from; {0, 0} when it is not a loaded pointer.
    std::pair<HMODULE, ULONG> resourceOf(HPOINTER handle) {
        std::lock_guard lock(mutex_);
        auto it = resources_.find(handle);
        return it != resources_.end() ? it->second : std::pair<HMODULE, ULONG>{};
    }

  private:
    std::mutex mutex_;
    HPOINTER next_ = 0x1000;  // below are the system pointers
    std::map<HPOINTER, std::pair<HMODULE, ULONG>> resources_;
};

// One flag per virtual key, written by SetKeyDown and read by WinGetKeyState. Keys at 0x40 or
// above are neither stored nor reported. The flags are atomics, so input and reader threads share
// them without a lock.
std::array<std::atomic<bool>, 0x40> keysDown{};
std::atomic<LONG> pointerX{0};
std::atomic<LONG> pointerY{0};
// The pointer last passed to WinSetPointer; it starts as the arrow.
std::atomic<HPOINTER> currentPointer{SPTR_ARROW};

}  // namespace

HPOINTER WinLoadPointer(HWND, HMODULE module, ULONG id) {
    // A module and id with no image resource yield 0 instead of a handle, and nothing is added to
    // the table.
    if (FindImageResource(module, id) == nullptr) {
        return 0;
    }
    return PointerTable::instance().load(module, id);
}

BOOL WinDestroyPointer(HPOINTER pointer) {
    return PointerTable::instance().destroy(pointer) ? TRUE : FALSE;
}

HPOINTER WinQuerySysPointer(HWND, LONG id, BOOL) {
    // System pointers are their own ids: any id from SPTR_ARROW to SPTR_WAIT inclusive comes back
    // unchanged as the handle, and anything else comes back as 0. The window and the flag are
    // ignored.
    return id >= SPTR_ARROW && id <= SPTR_WAIT ? static_cast<HPOINTER>(id) : 0;
}

BOOL WinSetPointer(HWND, HPOINTER pointer) {
    // exchange stores and compares in one step. If two threads set the same new pointer, only the
    // first sees a different old value, so the display is told once.
    if (currentPointer.exchange(pointer) != pointer) {
        CurrentDisplay().pointerChanged(pointer);
    }
    return TRUE;
}

HPOINTER WinQueryPointer(HWND) {
    return currentPointer.load();
}

ULONG QueryPointerResourceId(HPOINTER pointer) {
    return PointerTable::instance().resourceOf(pointer).second;
}

HMODULE QueryPointerResourceModule(HPOINTER pointer) {
    return PointerTable::instance().resourceOf(pointer).first;
}

BOOL WinQueryPointerPos(HWND, POINTL* point) {
    point->x = pointerX.load();
    point->y = pointerY.load();
    return TRUE;
}

LONG WinQuerySysValue(HWND, LONG id) {
    return CurrentDisplay().systemValue(id);
}

LONG WinGetKeyState(HWND, LONG virtualKey) {
    // Negative or too large keys read as up instead of indexing outside the array.
    if (virtualKey < 0 || static_cast<std::size_t>(virtualKey) >= keysDown.size()) {
        return 0;
    }
    return keysDown[static_cast<std::size_t>(virtualKey)].load() ? 0x8000 : 0;
}

// Keys out of range are dropped without any report.
void SetKeyDown(LONG virtualKey, bool down) {
    if (virtualKey >= 0 && static_cast<std::size_t>(virtualKey) < keysDown.size()) {
        keysDown[static_cast<std::size_t>(virtualKey)].store(down);
    }
}

namespace {

// Texts waiting to be claimed by number. PostDrop stores a text here and posts only its number in
// a message parameter; the receiver then claims the text once with TakeInputText.
struct InputTexts {
    std::mutex mutex;
    // Numbers start at 1 and count up, so each text gets its own number.
    ULONG next = 1;
    std::map<ULONG, std::string> texts;
};
InputTexts& PendingTexts() {
    static InputTexts pending;
    return pending;
}

}  // namespace

ULONG StoreInputText(std::string text) {
    InputTexts& pending = PendingTexts();
    std::lock_guard lock(pending.mutex);
    ULONG ticket = pending.next++;
    pending.texts.emplace(ticket, std::move(text));
    return ticket;
}

// The text is removed as it is returned. A second call with the same number, or a number never
// stored, gets an empty string.
std::string TakeInputText(ULONG ticket) {
    InputTexts& pending = PendingTexts();
    std::lock_guard lock(pending.mutex);
    auto it = pending.texts.find(ticket);
    if (it == pending.texts.end()) {
        return {};
    }
    std::string text = std::move(it->second);
    pending.texts.erase(it);
    return text;
}

// x and y are stored one after the other in separate atomics, and WinQueryPointerPos returns them
// as stored.
void SetPointerPosition(POINTL desktopPoint) {
    pointerX.store(desktopPoint.x);
    pointerY.store(desktopPoint.y);
}

}  // namespace kelvo
