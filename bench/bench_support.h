// What the benchmarks that drive the running program share.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "shell/app_globals.h"

namespace kelvo::bench {

// Polls `condition` every millisecond until it holds; false after `timeout`.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The records in the main window's container (asked of its thread; the caller needs a queue).
inline ULONG ContainerRecords() {
    CNRINFO info;
    WinSendMsg(AppGlobals.hwndContainer, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info));
    return info.cRecords;
}

}  // namespace kelvo::bench
