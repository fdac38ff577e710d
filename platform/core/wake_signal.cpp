#include "platform/core/wake_signal.h"

#include <thread>

namespace kelvo {

namespace {

// Before sleeping, a waiter gives its core away this many times, checking between turns. On an
// idle machine a reply from a thread running on another core arrives within the first turns,
// without a trip through the scheduler's sleep and wake-up. A pure busy-wait would be cheaper by a
// microsecond there, but when threads outnumber cores (the listing's reader and the program
// thread beside the archiver and the screen, on two cores) a spinning waiter holds the very core
// the thread it waits for needs: a listing of 100,000 members took six times as long.
constexpr int kYieldRounds = 20;

}  // namespace

void WakeSignal::notify() {
    sequence_.fetch_add(1, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) != 0) {
        std::lock_guard lock(mutex_);
        wakeup_.notify_all();
    }
}

void WakeSignal::wait(std::uint32_t seen, std::chrono::steady_clock::time_point deadline) {
    for (int i = 0; i < kYieldRounds; ++i) {
        if (sequence_.load(std::memory_order_acquire) != seen) {
            return;
        }
        std::this_thread::yield();
    }
    std::unique_lock lock(mutex_);
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    while (sequence_.load(std::memory_order_seq_cst) == seen) {
        if (deadline == std::chrono::steady_clock::time_point::max()) {
            wakeup_.wait(lock);
        } else if (wakeup_.wait_until(lock, deadline) == std::cv_status::timeout) {
            break;
        }
    }
    sleepers_.fetch_sub(1, std::memory_order_seq_cst);
}

}  // namespace kelvo
