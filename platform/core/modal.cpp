// Modal loops and the disabling of the frames they belong to.
#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/dialog_api.h"
#include "platform/core/owner_thread.h"
#include "platform/core/window_data.h"
#include "platform/core/window_table.h"

namespace kelvo {

namespace {

// The state of a modal loop, kept in the dialog's control data.
class ModalState : public ControlData {
  public:
    bool dismissed = false;
    ULONG result = 0;
};

// The windows whose modal loops run, on any thread, in the order they started.
struct RunningModals {
    std::mutex mutex;
    std::vector<HWND> windows;
};

RunningModals& Running() {
    static RunningModals running;
    return running;
}

ModalState* StateOf(Window& w) {
    return EnsureWindowData<ModalState>(w);
}

}  // namespace

HWND TopLevelOf(HWND hwnd) {
    for (HWND current = hwnd; current != 0;) {
        HWND parent = WindowTable::instance().parentOf(current);
        if (parent == HWND_DESKTOP) {
            return current;
        }
        if (parent == HWND_OBJECT || parent == 0) {
            return 0;
        }
        current = parent;
    }
    return 0;
}

void LockForModal(HWND frame) {
    bool disable = false;
    OnOwnerThread(frame, [&](Window& w) {
        if (w.modalLocks++ == 0) {
            w.enabledBeforeLock = (w.style & WS_DISABLED) == 0;
            disable = true;
        }
    });
    if (disable) {
        WinEnableWindow(frame, FALSE);
    }
}

void UnlockForModal(HWND frame) {
    bool enable = false;
    OnOwnerThread(frame, [&](Window& w) {
        if (w.modalLocks > 0 && --w.modalLocks == 0) {
            enable = w.enabledBeforeLock;
        }
    });
    if (enable) {
        WinEnableWindow(frame, TRUE);
    }
}

ULONG RunModalLoop(HWND dialog) {
    Window* window = OwnWindow(dialog);
    if (window == nullptr) {
        return DID_ERROR;
    }
    if (ModalState* state = StateOf(*window); state->dismissed) {
        state->dismissed = false;  // taken: a later loop of the same dialog runs again
        return state->result;
    }
    HWND owner = TopLevelOf(WindowTable::instance().ownerOf(dialog));
    if (owner == dialog) {
        owner = 0;
    }
    if (owner != 0) {
        LockForModal(owner);
    }
    CurrentDisplay().modal(dialog, true);
    {
        std::lock_guard lock(Running().mutex);
        Running().windows.push_back(dialog);
    }
    if (!WinIsWindowVisible(dialog)) {
        WinShowWindow(dialog, TRUE);
    }
    ULONG result = DID_ERROR;
    HAB hab = WinQueryAnchorBlock(dialog);
    for (;;) {
        Window* w = OwnWindow(dialog);
        if (w == nullptr) {
            break;  // destroyed while it ran
        }
        if (ModalState* state = StateOf(*w); state->dismissed) {
            state->dismissed = false;
            result = state->result;
            break;
        }
        QMSG qmsg;
        if (!WinGetMsg(hab, &qmsg, 0, 0, 0)) {
            // The thread is asked to end: leave the request for the loop outside.
            WinPostMsg(0, WM_QUIT, qmsg.mp1, qmsg.mp2);
            break;
        }
        WinDispatchMsg(hab, &qmsg);
    }
    {
        std::lock_guard lock(Running().mutex);
        auto& windows = Running().windows;
        if (auto it = std::find(windows.rbegin(), windows.rend(), dialog); it != windows.rend()) {
            windows.erase(std::next(it).base());
        }
    }
    if (WinIsWindow(0, dialog)) {
        CurrentDisplay().modal(dialog, false);
    }
    if (owner != 0) {
        UnlockForModal(owner);
    }
    return result;
}

bool IsDismissPending(HWND dialog) {
    bool pending = false;
    OnOwnerThread(dialog, [&](Window& w) { pending = StateOf(w)->dismissed; });
    return pending;
}

HWND NewestModalWindow() {
    std::lock_guard lock(Running().mutex);
    return Running().windows.empty() ? 0 : Running().windows.back();
}

ULONG WinProcessDlg(HWND dialog) {
    return RunModalLoop(dialog);
}

BOOL WinDismissDlg(HWND dialog, ULONG result) {
    bool ok = OnOwnerThread(dialog, [&](Window& w) {
        ModalState* state = StateOf(w);
        state->dismissed = true;
        state->result = result;
    });
    if (!ok) {
        return FALSE;
    }
    WinShowWindow(dialog, FALSE);
    // Wakes the modal loop, which looks at the flag after each message.
    WinPostMsg(dialog, WM_NULL, nullptr, nullptr);
    return TRUE;
}

}  // namespace kelvo
