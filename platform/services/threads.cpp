/*
 * Counts threads started through StartThread under one mutex, so callers can ask how many still
 * run or wait until none do. EventSemaphore is a latch with its own mutex and condition variable.
 */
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
        // The count rises before the thread exists, so RunningThreads never misses a thread that
        // has not yet begun.
        ++running;
    }
    std::thread([body = std::move(body)] {
        body();
        std::lock_guard lock(mutex);
        --running;
        // The count falls only after the body returns, and waiters then recheck for zero.
        ended.notify_all();
    }).detach();
}

int RunningThreads() {
    std::lock_guard lock(mutex);
    return running;
}

bool WaitForThreads(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    // On timeout this returns the predicate's current value, so it is true if the last thread
    // ended just then.
    return ended.wait_for(lock, timeout, [] { return running == 0; });
}

void EventSemaphore::Post() {
    // Notified under the lock: a waiter cannot return, and destroy this, before it is released.
    std::lock_guard lock(mutex_);
    isPosted_ = true;
    posted_.notify_all();
}

void EventSemaphore::Wait() {
    std::unique_lock lock(mutex_);
    posted_.wait(lock, [this] { return isPosted_; });
}

bool EventSemaphore::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, timeout, [this] { return isPosted_; });
}

}  // namespace kelvo
