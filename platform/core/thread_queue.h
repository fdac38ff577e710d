// The per-thread message queue: messages sent from other threads, posted messages, windows
// waiting to be painted, and timers.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/types.h"
#include "platform/core/wake_signal.h"

namespace kelvo {

// A message sent from another thread. It lives on the sender's stack until `done` is set; the
// receiver must not touch it after that.
struct SentMessage {
    HWND hwnd = 0;
    ULONG msg = 0;
    MPARAM mp1 = nullptr;
    MPARAM mp2 = nullptr;
    // Instead of a message: a call carried out on the receiving thread (a window-system call that
    // another thread made on one of the receiver's windows).
    void (*call)(void* context) = nullptr;
    void* context = nullptr;
    MRESULT result = nullptr;
    std::shared_ptr<WakeSignal> replyTo;
    std::atomic<bool> done{false};
};

struct QueueTimer {
    HWND hwnd = 0;
    ULONG id = 0;
    std::chrono::milliseconds interval{0};
    std::chrono::steady_clock::time_point due;
};

class ThreadQueue {
  public:
    ThreadQueue(HMQ handle, HAB hab, std::shared_ptr<WakeSignal> signal)
        : handle_(handle), hab_(hab), signal_(std::move(signal)) {}

    HMQ handle() const { return handle_; }
    HAB hab() const { return hab_; }
    const std::shared_ptr<WakeSignal>& signal() const { return signal_; }

    // Any thread. False when the queue has been closed.
    bool send(SentMessage* message);
    bool post(const QMSG& message);
    void invalidate(HWND hwnd);
    void validate(HWND hwnd);
    void startTimer(HWND hwnd, ULONG id, ULONG milliseconds);
    bool stopTimer(HWND hwnd, ULONG id);
    void forgetWindow(HWND hwnd);  // its paint request and timers
    ULONG status();                // QS_* bits of what is waiting

    // Owning thread only.
    bool processSent();  // true when something was processed
    enum class Next { Message, Nothing };
    // The next posted message, paint or timer, in that order; `deadline` receives the time of the
    // next timer when there is nothing.
    Next take(QMSG* out, bool remove, std::chrono::steady_clock::time_point* deadline);
    // Closes the queue: later sends and posts fail, and waiting senders are released with 0.
    void close();

  private:
    HMQ handle_;
    HAB hab_;
    std::shared_ptr<WakeSignal> signal_;

    std::mutex mutex_;
    bool open_ = true;
    std::deque<SentMessage*> sent_;
    std::deque<QMSG> posted_;
    std::vector<HWND> invalid_;  // in the order of their first invalidation
    std::vector<QueueTimer> timers_;
};

void CompleteSentMessage(SentMessage* message, MRESULT result);

// Carries out a sent message on the receiving thread (defined with the windows).
MRESULT DeliverSentMessage(SentMessage* message);

}  // namespace kelvo
