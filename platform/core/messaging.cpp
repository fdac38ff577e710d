// Anchor blocks, queues, and the sending, posting and retrieving of messages.
#include <atomic>
#include <map>

#include "platform/core/builtin_classes.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/core/window_table.h"

namespace kelvo {

namespace {

// Anchor blocks are numbered from 1 across all threads, so 0 can mean none.
std::atomic<std::uint32_t> nextHab{1};

// Maps queue handles to queues for WinPostQueueMsg, which names a queue and no window.
class QueueRegistry {
  public:
    static QueueRegistry& instance() {
        static QueueRegistry registry;
        return registry;
    }
    // make runs under the lock with the new handle, so the queue is registered under the same
    // handle it carries. Handles count up from 1 and are not reused.
    HMQ add(std::shared_ptr<ThreadQueue> (*make)(HMQ, void*), void* context) {
        std::lock_guard lock(mutex_);
        HMQ handle = next_++;
        queues_[handle] = make(handle, context);
        return handle;
    }
    std::shared_ptr<ThreadQueue> find(HMQ handle) {
        std::lock_guard lock(mutex_);
        auto it = queues_.find(handle);
        return it != queues_.end() ? it->second : nullptr;
    }
    void remove(HMQ handle) {
        std::lock_guard lock(mutex_);
        queues_.erase(handle);
    }

  private:
    std::mutex mutex_;
    HMQ next_ = 1;
    std::map<HMQ, std::shared_ptr<ThreadQueue>> queues_;
};

// Closes a queue: destroys the thread's remaining windows and releases waiting senders.
void CloseQueue(ThreadState& state) {
    if (!state.queue) {
        return;
    }
    // Windows whose parent is the desktop or the object window go first, so their descendants go
    // with them. The second pass destroys whatever remains.
    for (HWND hwnd : WindowTable::instance().windowsOf(state.queue.get())) {
        if (WindowTable::instance().parentOf(hwnd) == HWND_DESKTOP ||
            WindowTable::instance().parentOf(hwnd) == HWND_OBJECT) {
            WinDestroyWindow(hwnd);
        }
    }
    for (HWND hwnd : WindowTable::instance().windowsOf(state.queue.get())) {
        WinDestroyWindow(hwnd);
    }
    state.queue->close();
    QueueRegistry::instance().remove(state.queue->handle());
    state.queue.reset();
}

}  // namespace

// A thread that ends without closing its queue still releases the threads waiting on it.
ThreadState::~ThreadState() {
    if (queue) {
        queue->close();
        QueueRegistry::instance().remove(queue->handle());
    }
}

ThreadState& CurrentThread() {
    // Each thread has its own state, built on first use and destroyed when the thread ends.
    thread_local ThreadState state;
    return state;
}

HAB WinInitialize(ULONG) {
    ThreadState& state = CurrentThread();
    // Repeated calls on one thread return the same anchor block.
    if (state.hab == 0) {
        state.hab = nextHab.fetch_add(1);
    }
    return state.hab;
}

BOOL WinTerminate(HAB hab) {
    ThreadState& state = CurrentThread();
    if (hab == 0 || state.hab != hab) {
        return FALSE;
    }
    CloseQueue(state);
    state.hab = 0;
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG) {
    ThreadState& state = CurrentThread();
    if (hab == 0 || state.hab != hab) {
        return 0;
    }
    // A second call on a thread that already has a queue returns the existing handle.
    if (state.queue) {
        return state.queue->handle();
    }
    // The callback has no captures, so it converts to the function pointer add expects. The
    // thread's state travels as its context, and the callback stores the new queue there.
    QueueRegistry::instance().add(
        [](HMQ handle, void* context) {
            auto* s = static_cast<ThreadState*>(context);
            s->queue = std::make_shared<ThreadQueue>(handle, s->hab, s->signal);
            return s->queue;
        },
        &state);
    return state.queue->handle();
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    ThreadState& state = CurrentThread();
    if (!state.queue || state.queue->handle() != hmq) {
        return FALSE;
    }
    CloseQueue(state);
    return TRUE;
}

HAB WinQueryAnchorBlock(HWND hwnd) {
    auto queue = WindowTable::instance().ownerQueue(hwnd);
    return queue ? queue->hab() : 0;
}

void AwaitReply(SentMessage& message) {
    ThreadState& state = CurrentThread();
    for (;;) {
        // Reading the sequence before checking done means a reply that arrives between the check
        // and the wait still ends the wait.
        std::uint32_t seen = state.signal->sequence();
        if (message.done.load(std::memory_order_acquire)) {
            return;
        }
        // While it waits, the thread handles messages sent to its own queue, so a thread that is
        // itself being sent a message by the receiver can answer it. The local copy keeps the
        // queue alive if a handler closes it.
        if (std::shared_ptr<ThreadQueue> queue = state.queue; queue && queue->processSent()) {
            continue;
        }
        state.signal->wait(seen);
    }
}

// A message that carries a call runs it and returns nullptr. Otherwise the message goes to the
// procedure of the window this thread owns, and nullptr is returned when that window is gone.
MRESULT DeliverSentMessage(SentMessage* message) {
    if (message->call != nullptr) {
        message->call(message->context);
        return nullptr;
    }
    Window* window = WindowTable::instance().owned(message->hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    return window->proc(message->hwnd, message->msg, message->mp1, message->mp2);
}

// On the window's own thread, invoke runs at once. Otherwise it is sent to the owner thread, and
// the caller blocks until the call is done. The result is false when the window has no queue, the
// send is refused, or the window was gone by the time the call ran.
bool RunOnOwnerThread(HWND hwnd, void (*invoke)(void*, Window&), void* context) {
    WindowTable& table = WindowTable::instance();
    if (Window* window = table.owned(hwnd)) {
        invoke(context, *window);
        return true;
    }
    auto queue = table.ownerQueue(hwnd);
    if (!queue) {
        return false;
    }
    struct Call {
        HWND hwnd;
        void (*invoke)(void*, Window&);
        void* context;
        bool ran = false;
    } call{hwnd, invoke, context};
    SentMessage message;
    message.call = [](void* c) {
        auto* call = static_cast<Call*>(c);
        if (Window* window = WindowTable::instance().owned(call->hwnd)) {
            call->invoke(call->context, *window);
            call->ran = true;
        }
    };
    message.context = &call;
    message.replyTo = CurrentThread().signal;
    if (!queue->send(&message)) {
        return false;
    }
    AwaitReply(message);
    return call.ran;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    WindowTable& table = WindowTable::instance();
    // A window this thread owns is called directly, with no queue involved.
    if (Window* window = table.owned(hwnd)) {
        return window->proc(hwnd, msg, mp1, mp2);
    }
    auto queue = table.ownerQueue(hwnd);
    if (!queue) {
        return nullptr;
    }
    SentMessage message;
    message.hwnd = hwnd;
    message.msg = msg;
    message.mp1 = mp1;
    message.mp2 = mp2;
    message.replyTo = CurrentThread().signal;
    if (!queue->send(&message)) {
        return nullptr;
    }
    AwaitReply(message);
    return message.result;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QMSG q;
    q.hwnd = hwnd;
    q.msg = msg;
    q.mp1 = mp1;
    q.mp2 = mp2;
    std::shared_ptr<ThreadQueue> queue =
        hwnd == 0 ? CurrentThread().queue : WindowTable::instance().ownerQueue(hwnd);
    return queue && queue->post(q) ? TRUE : FALSE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QMSG q;
    q.msg = msg;
    q.mp1 = mp1;
    q.mp2 = mp2;
    auto queue = QueueRegistry::instance().find(hmq);
    return queue && queue->post(q) ? TRUE : FALSE;
}

namespace {

// Retrieves the next message for the calling thread; waits for one when `wait` is set.
bool NextMessage(QMSG* qmsg, bool remove, bool wait) {
    ThreadState& state = CurrentThread();
    if (!state.queue) {
        return false;
    }
    for (;;) {
        // As in AwaitReply, the sequence is read first so that a post arriving during this round
        // is not missed by the wait.
        std::uint32_t seen = state.signal->sequence();
        // A handler may close the thread's queue; keep it alive until this round is over.
        std::shared_ptr<ThreadQueue> queue = state.queue;
        if (!queue) {
            return false;
        }
        // Sent messages are handled before any posted message is taken. A handler may have
        // destroyed the queue, which ends the retrieval.
        queue->processSent();
        if (!state.queue) {
            return false;
        }
        // take gets the deadline by pointer. The wait below ends no later than the value take
        // leaves there, and with max it waits for a signal alone.
        auto deadline = std::chrono::steady_clock::time_point::max();
        if (queue->take(qmsg, remove, &deadline) == ThreadQueue::Next::Message) {
            return true;
        }
        if (!wait) {
            return false;
        }
        state.signal->wait(seen, deadline);
    }
}

}  // namespace

// The filters (window, first and last message) are ignored: every loop of the program takes all
// of its thread's messages, so the next message in the queue's order is always returned.
BOOL WinGetMsg(HAB, QMSG* qmsg, HWND /*filterWindow*/, ULONG /*filterFirst*/,
               ULONG /*filterLast*/) {
    // A thread without a queue, or one whose queue closed during the wait, gets WM_QUIT, so its
    // message loop ends.
    if (!NextMessage(qmsg, true, true)) {
        *qmsg = QMSG{};
        qmsg->msg = WM_QUIT;
        return FALSE;
    }
    return qmsg->msg == WM_QUIT ? FALSE : TRUE;
}

// As for WinGetMsg, the filters are ignored: the next message in the queue's order is looked at.
BOOL WinPeekMsg(HAB, QMSG* qmsg, HWND /*filterWindow*/, ULONG /*filterFirst*/, ULONG /*filterLast*/,
                ULONG options) {
    return NextMessage(qmsg, (options & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

MRESULT WinDispatchMsg(HAB, const QMSG* qmsg) {
    // Messages posted to the queue with no window are left to the caller and not dispatched.
    if (qmsg->hwnd == 0) {
        return nullptr;
    }
    Window* window = WindowTable::instance().owned(qmsg->hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    // Input messages posted by displays are handled by the core and never reach the window
    // procedure directly.
    if (IsInputMessage(qmsg->msg)) {
        return HandleInputMessage(*window, *qmsg);
    }
    // A key that matches an accelerator is consumed by the translation and is not passed to the
    // window.
    if (qmsg->msg == WM_CHAR && TranslateAccelerator(qmsg->hwnd, qmsg->mp1, qmsg->mp2)) {
        return nullptr;
    }
    return window->proc(qmsg->hwnd, qmsg->msg, qmsg->mp1, qmsg->mp2);
}

ULONG WinQueryQueueStatus(HWND) {
    auto& queue = CurrentThread().queue;
    return queue ? queue->status() : 0;
}

ULONG WinStartTimer(HAB, HWND hwnd, ULONG id, ULONG milliseconds) {
    auto queue = WindowTable::instance().ownerQueue(hwnd);
    if (!queue) {
        return 0;
    }
    queue->startTimer(hwnd, id, milliseconds);
    // The timer's id is returned as its identifier, and 0 is returned when the window has no owner
    // queue.
    return id;
}

BOOL WinStopTimer(HAB, HWND hwnd, ULONG id) {
    auto queue = WindowTable::instance().ownerQueue(hwnd);
    return queue && queue->stopTimer(hwnd, id) ? TRUE : FALSE;
}

}  // namespace kelvo
