// The program's own threads: started and left to run; the process ends them when it exits.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace kelvo {

// Starts `body` on a new thread with the system's default stack and returns at once.
void StartThread(std::function<void()> body);

// Threads started by StartThread that have not yet returned.
int RunningThreads();

// Waits until every thread started by StartThread has returned, up to `timeout`; false when
// some still run. For a program run inside a longer-lived process (tests, benchmarks).
bool WaitForThreads(std::chrono::milliseconds timeout);

// A signal that one thread gives and others wait for; once posted it stays posted. The poster
// may go on using nothing of it after Post(): a waiter may destroy it as soon as it returns.
class EventSemaphore {
  public:
    void Post();
    // Waits until posted.
    void Wait();
    // Waits until posted, up to `timeout`; false when it was not.
    bool Wait(std::chrono::milliseconds timeout);

  private:
    std::mutex mutex_;
    std::condition_variable posted_;
    bool isPosted_ = false;
};

}  // namespace kelvo
