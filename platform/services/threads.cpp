#include "platform/services/threads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kelvo {

namespace {

std::mutex mutex;
std::condition_variable ended;
int running = 0;

}  // namespace

void StartThread(std::function<void()> body) {
    {
        std::lock_guard lock(mutex);
        ++running;
    }
    std::thread([body = std::move(body)] {
        body();
        std::lock_guard lock(mutex);
        --running;
        ended.notify_all();
    }).detach();
}

int RunningThreads() {
    std::lock_guard lock(mutex);
    return running;
}

bool WaitForThreads(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return ended.wait_for(lock, timeout, [] { return running == 0; });
}

}  // namespace kelvo
