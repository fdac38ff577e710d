/*
 * Implements the per-thread queue: any thread adds sent messages, posts, paint requests and timers
 * under one mutex, then bumps the owner's wake signal after releasing it. The owning thread drains
 * them with processSent and take. A sent message is completed by storing the result, setting done
 * and notifying the sender's signal, whether it was delivered or released by close. take serves
 * posted messages before paints before due timers, and otherwise reports the next timer's due time
 * as the deadline to sleep until.
 */
#include "platform/core/thread_queue.h"

#include <algorithm>

#include "platform/core/constants.h"

namespace kelvo {

void CompleteSentMessage(SentMessage* message, MRESULT result) {
    // Keep the sender's signal alive past `done`: from then on the message may be gone.
    std::shared_ptr<WakeSignal> replyTo = message->replyTo;
    // The result is written before the release store of done, so a sender that sees done also sees
    // the result.
    message->result = result;
    message->done.store(true, std::memory_order_release);
    replyTo->notify();
}

bool ThreadQueue::send(SentMessage* message) {
    {
        std::lock_guard lock(mutex_);
        if (!open_) {
            return false;
        }
        sent_.push_back(message);
    }
    // Notified after the lock is released, so the woken owner does not find the mutex still held.
    signal_->notify();
    return true;
}

bool ThreadQueue::post(const QMSG& message) {
    {
        std::lock_guard lock(mutex_);
        if (!open_) {
            return false;
        }
        posted_.push_back(message);
    }
    signal_->notify();
    return true;
}

void ThreadQueue::invalidate(HWND hwnd) {
    {
        std::lock_guard lock(mutex_);
        // A window already waiting keeps its first place; invalidating it again adds nothing and
        // wakes no one.
        if (!open_ || std::find(invalid_.begin(), invalid_.end(), hwnd) != invalid_.end()) {
            return;
        }
        invalid_.push_back(hwnd);
    }
    signal_->notify();
}

void ThreadQueue::validate(HWND hwnd) {
    std::lock_guard lock(mutex_);
    std::erase(invalid_, hwnd);
}

void ThreadQueue::startTimer(HWND hwnd, ULONG id, ULONG milliseconds) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(timers_, [&](const QueueTimer& t) { return t.hwnd == hwnd && t.id == id; });
        QueueTimer timer;
        timer.hwnd = hwnd;
        timer.id = id;
        // Restarting the same hwnd and id replaces the old timer; a zero interval becomes 1 ms, so
        // a timer is never due again at the moment it fires.
        timer.interval = std::chrono::milliseconds(std::max<ULONG>(milliseconds, 1));
        timer.due = std::chrono::steady_clock::now() + timer.interval;
        timers_.push_back(timer);
    }
    signal_->notify();
}

bool ThreadQueue::stopTimer(HWND hwnd, ULONG id) {
    std::lock_guard lock(mutex_);
    return std::erase_if(timers_,
                         [&](const QueueTimer& t) { return t.hwnd == hwnd && t.id == id; }) != 0;
}

void ThreadQueue::forgetWindow(HWND hwnd) {
    std::lock_guard lock(mutex_);
    std::erase(invalid_, hwnd);
    std::erase_if(timers_, [&](const QueueTimer& t) { return t.hwnd == hwnd; });
}

ULONG ThreadQueue::status() {
    std::lock_guard lock(mutex_);
    ULONG bits = 0;
    // The bits are QS_SENDMSG, QS_POSTMSG, QS_PAINT and QS_TIMER; the timer bit is set when any
    // timer is due.
    bits |= sent_.empty() ? 0 : 0x0001;
    bits |= posted_.empty() ? 0 : 0x0002;
    bits |= invalid_.empty() ? 0 : 0x0004;
    auto now = std::chrono::steady_clock::now();
    for (const auto& timer : timers_) {
        if (timer.due <= now) {
            bits |= 0x0008;
        }
    }
    return bits;
}

ThreadQueue::Next ThreadQueue::take(QMSG* out, bool remove,
                                    std::chrono::steady_clock::time_point* deadline) {
    std::lock_guard lock(mutex_);
    if (!posted_.empty()) {
        *out = posted_.front();
        if (remove) {
            posted_.pop_front();
        }
        return Next::Message;
    }
    if (!invalid_.empty()) {
        *out = QMSG{};
        out->hwnd = invalid_.front();
        out->msg = WM_PAINT;
        // The request stays until the window is painted (or, when taken, until dispatched).
        if (remove) {
            invalid_.erase(invalid_.begin());
        }
        return Next::Message;
    }
    auto now = std::chrono::steady_clock::now();
    QueueTimer* earliest = nullptr;
    // Linear search for the earliest due time; among equal times the first in the vector wins.
    for (auto& timer : timers_) {
        if (earliest == nullptr || timer.due < earliest->due) {
            earliest = &timer;
        }
    }
    if (earliest != nullptr && earliest->due <= now) {
        *out = QMSG{};
        out->hwnd = earliest->hwnd;
        out->msg = WM_TIMER;
        // Only the low 16 bits of the id reach mp1.
        out->mp1 = MPFROMSHORT(static_cast<USHORT>(earliest->id));
        if (remove) {
            // A late timer does not catch up: one WM_TIMER however many periods went by.
            earliest->due = std::max(earliest->due + earliest->interval, now);
        }
        return Next::Message;
    }
    *deadline = earliest != nullptr ? earliest->due : std::chrono::steady_clock::time_point::max();
    return Next::Nothing;
}

bool ThreadQueue::processSent() {
    bool any = false;
    for (;;) {
        SentMessage* message = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty()) {
                return any;
            }
            // Each message is taken under the lock but delivered outside it, so delivery can send,
            // post or invalidate to this same queue without blocking on mutex_.
            message = sent_.front();
            sent_.pop_front();
        }
        any = true;
        CompleteSentMessage(message, DeliverSentMessage(message));
    }
}

void ThreadQueue::close() {
    std::deque<SentMessage*> waiting;
    {
        std::lock_guard lock(mutex_);
        open_ = false;
        // Once open_ is false no send can join, so the swapped-out senders are the last; they are
        // released outside the lock with a null result.
        waiting.swap(sent_);
        posted_.clear();
        invalid_.clear();
        timers_.clear();
    }
    for (SentMessage* message : waiting) {
        CompleteSentMessage(message, nullptr);
    }
}

}  // namespace kelvo
