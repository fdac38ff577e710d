/*
 * Gives a thread without a queue a queue, and an anchor block if it has none, for the guard's
 * lifetime; the destructor undoes only what the constructor made.
 */
#include "platform/core/temporary_queue.h"

#include "platform/core/window_system.h"
#include "platform/core/window_table.h"

namespace kelvo {

TemporaryQueue::TemporaryQueue() {
    ThreadState& state = CurrentThread();
    // Both members stay 0 here, so the destructor does nothing.
    if (state.queue) {
        return;
    }
    HAB hab = state.hab;
    if (hab == 0) {
        hab = ownHab_ = WinInitialize(0);
    }
    ownQueue_ = WinCreateMsgQueue(hab, 0);
}

TemporaryQueue::~TemporaryQueue() {
    if (ownQueue_ != 0) {
        WinDestroyMsgQueue(ownQueue_);
    }
    if (ownHab_ != 0) {
        WinTerminate(ownHab_);
    }
}

}  // namespace kelvo
