// A one-way signal, raised from any thread, that a thread blocked on a pipe can wait for too.
#pragma once

#include <atomic>

#include "platform/services/unique_fd.h"

namespace kelvo {

class StopSignal {
  public:
    StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Raises the signal for good; any thread, any number of times.
    void Raise();
    bool Raised() const { return raised_.load(std::memory_order_acquire); }
    // Readable once the signal is raised: poll it beside the descriptor a thread waits on.
    // -1 when the system gave no descriptor; Raised() still tells.
    int WaitFd() const { return event_.Get(); }

  private:
    std::atomic<bool> raised_{false};
    UniqueFd event_;
};

}  // namespace kelvo
