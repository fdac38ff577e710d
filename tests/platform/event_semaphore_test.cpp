// The signal a thread gives once something exists, and the waiters it releases.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/services/threads.h"

namespace kelvo {
namespace {

using namespace std::chrono_literals;

TEST(EventSemaphore, AWaitEndsOnlyOnceItIsPostedAndAPostStays) {
    EventSemaphore signal;
    EXPECT_FALSE(signal.Wait(20ms)) << "not posted yet";

    std::atomic<bool> ready{false};
    std::thread poster([&] {
        ready = true;  // what the waiter must see once its wait has ended
        signal.Post();
    });
    signal.Wait();
    EXPECT_TRUE(ready);
    poster.join();
    // Posted once, it releases every later wait at once.
    EXPECT_TRUE(signal.Wait(0ms));
    signal.Wait();
}

TEST(EventSemaphore, OnePostReleasesEveryWaiter) {
    for (int round = 0; round < 50; ++round) {
        auto signal = std::make_unique<EventSemaphore>();
        std::atomic<int> released{0};
        std::vector<std::thread> waiters;
        for (int i = 0; i < 3; ++i) {
            waiters.emplace_back([&] {
                signal->Wait();
                ++released;
            });
        }
        std::thread poster([raw = signal.get()] { raw->Post(); });
        for (std::thread& w : waiters) {
            w.join();
        }
        EXPECT_EQ(released, 3);
        poster.join();
    }
}

}  // namespace
}  // namespace kelvo
