// Runs a test's work on a thread of its own with a generous time limit, so that a child that
// waits for a terminal or a pipe that never ends fails the test instead of hanging it.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace kelvo::testing {

constexpr auto kTimeLimit = std::chrono::seconds(20);

// nullopt when `work` did not finish in time. The work owns everything it touches, so a hung
// thread can be left behind safely.
template <typename Work>
std::optional<std::invoke_result_t<Work>> WithinTimeLimit(Work work) {
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> future = promise->get_future();
    std::thread([work = std::move(work), promise]() mutable {
        promise->set_value(work());
    }).detach();
    if (future.wait_for(kTimeLimit) != std::future_status::ready) {
        return std::nullopt;
    }
    return future.get();
}

}  // namespace kelvo::testing
