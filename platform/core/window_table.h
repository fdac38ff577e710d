// The windows of the process: a table of slots addressed by handle, the registered classes, and
// each thread's anchor block and queue. A window's own state is touched only on its thread; the
// hierarchy (parent, owner, children, id) is shared and guarded by the table's lock.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/thread_queue.h"
#include "platform/core/types.h"
#include "platform/core/window_hints.h"
#include "platform/display/display.h"

namespace kelvo {

struct WindowClass {
    std::string name;
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG windowWords = 0;
    WindowKind kind = WindowKind::Generic;
};

// State that a control keeps beside the window record.
class ControlData {
  public:
    virtual ~ControlData() = default;
};

struct Window {
    HWND hwnd = 0;
    std::shared_ptr<ThreadQueue> queue;
    std::shared_ptr<const WindowClass> windowClass;
    PFNWP proc = nullptr;

    // Shared: read and written under the table's lock.
    HWND parent = 0;
    HWND owner = 0;
    USHORT id = 0;
    std::vector<HWND> children;  // bottom to top

    // The owning thread's alone.
    ULONG style = 0;
    std::string text;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    std::vector<std::uintptr_t> words;  // one pointer-sized word per 4 bytes of window words
    std::map<ULONG, std::vector<char>> presParams;
    bool mirrored = false;  // the display knows of it
    bool destroying = false;
    bool dialog = false;  // made from a dialog template (or a message box)
    bool messageBox = false;
    ULONG messageStyle = 0;
    int modalLocks = 0;  // modal windows that keep it disabled
    bool enabledBeforeLock = true;
    ULONG frameFlags = 0;
    ULONG resourceId = 0;
    HMODULE resourceModule = 0;
    HPOINTER icon = 0;
    bool minimized = false;  // frames: minimised by the user or the program
    WindowHints hints;
    std::unique_ptr<ControlData> control;
};

class WindowTable {
  public:
    static WindowTable& instance();

    HWND add(std::unique_ptr<Window> window);
    void remove(HWND hwnd);

    // The window, when it is alive and belongs to the calling thread; else nullptr.
    Window* owned(HWND hwnd);
    // The queue of the thread that owns a live window; else nullptr.
    std::shared_ptr<ThreadQueue> ownerQueue(HWND hwnd);
    // True when the window is alive and a thread other than the calling one owns it.
    bool ownedByOtherThread(HWND hwnd);
    bool alive(HWND hwnd);

    // Hierarchy, any thread.
    HWND parentOf(HWND hwnd);
    HWND ownerOf(HWND hwnd);
    USHORT idOf(HWND hwnd);
    std::vector<HWND> childrenOf(HWND hwnd);
    HWND childWithId(HWND parent, USHORT id);
    void setParent(HWND hwnd, HWND parent);
    void setOwner(HWND hwnd, HWND owner);
    void raise(HWND hwnd, bool toTop);
    std::vector<HWND> windowsOf(const ThreadQueue* queue);

    void registerClass(WindowClass windowClass);
    std::shared_ptr<const WindowClass> findClass(const std::string& name);

  private:
    WindowTable() = default;
    struct Slot {
        std::atomic<HWND> handle{0};
        USHORT generation = 0;
        std::unique_ptr<Window> window;
    };
    Window* locked(HWND hwnd);  // with the lock held

    std::mutex mutex_;
    std::array<Slot, 0x10000> slots_;
    std::vector<USHORT> free_;
    std::uint32_t nextUnused_ = 1;
    std::map<std::string, std::shared_ptr<const WindowClass>> classes_;
};

// The calling thread's window-system state.
struct ThreadState {
    HAB hab = 0;
    std::shared_ptr<WakeSignal> signal = std::make_shared<WakeSignal>();
    std::shared_ptr<ThreadQueue> queue;
    ~ThreadState();
};
ThreadState& CurrentThread();

// Runs `fn` on the window's thread: directly when that is the calling thread, else through an
// internal send. False when the window is not alive.
template <class Fn>
bool OnOwnerThread(HWND hwnd, Fn&& fn);

bool RunOnOwnerThread(HWND hwnd, void (*invoke)(void*, Window&), void* context);

template <class Fn>
bool OnOwnerThread(HWND hwnd, Fn&& fn) {
    using F = std::remove_reference_t<Fn>;
    return RunOnOwnerThread(
        hwnd, [](void* context, Window& window) { (*static_cast<F*>(context))(window); },
        const_cast<void*>(static_cast<const void*>(&fn)));
}

// Waits for a sent message's reply, carrying out messages sent to the calling thread meanwhile.
void AwaitReply(SentMessage& message);

}  // namespace kelvo
