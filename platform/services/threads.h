// The program's own threads: started and left to run; the process ends them when it exits.
#pragma once

#include <chrono>
#include <functional>

namespace kelvo {

// Starts `body` on a new thread with the system's default stack and returns at once.
void StartThread(std::function<void()> body);

// Threads started by StartThread that have not yet returned.
int RunningThreads();

// Waits until every thread started by StartThread has returned, up to `timeout`; false when
// some still run. For a program run inside a longer-lived process (tests, benchmarks).
bool WaitForThreads(std::chrono::milliseconds timeout);

}  // namespace kelvo
