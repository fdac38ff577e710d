// A per-thread wake-up: a sequence number that others bump, and a way to wait for it to move.
// Waiting yields its core a few times before sleeping, so that a reply from a thread running on
// another core arrives without a trip through the scheduler, and a thread waiting for one that
// shares its core lets it run at once.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kelvo {

class WakeSignal {
  public:
    std::uint32_t sequence() const { return sequence_.load(std::memory_order_seq_cst); }

    void notify();

    // Returns when the sequence differs from `seen`, or at `deadline`.
    void wait(std::uint32_t seen, std::chrono::steady_clock::time_point deadline);
    void wait(std::uint32_t seen) { wait(seen, std::chrono::steady_clock::time_point::max()); }

  private:
    std::atomic<std::uint32_t> sequence_{0};
    std::atomic<std::uint32_t> sleepers_{0};
    std::mutex mutex_;
    std::condition_variable wakeup_;
};

}  // namespace kelvo
