#include "platform/core/wake_signal.h"

#include <thread>

namespace kelvo {

namespace {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Long enough to cover a round trip to another thread that is running, short enough that an
// idle thread soon stops taking a core.
constexpr int kSpinRounds = 4000;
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
    for (int i = 0; i < kSpinRounds; ++i) {
        if (sequence_.load(std::memory_order_acquire) != seen) {
            return;
        }
        CpuRelax();
    }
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
