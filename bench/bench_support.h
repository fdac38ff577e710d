// What the benchmarks that drive the running program share.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

// The command line of the benchmarks that time rounds over one archive: [ARCHIVE] [--rounds R].
struct Options {
    std::string archive;
    int rounds;
};

// Reads the arguments into `options`, which holds the defaults; false for a wrong command line.
inline bool ReadOptions(int argc, char** argv, Options& options) {
    bool archiveGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        if (word == "--rounds" && i + 1 < argc) {
            options.rounds = std::atoi(argv[++i]);
            if (options.rounds < 1) {
                return false;
            }
        } else if (!word.empty() && word.front() != '-' && !archiveGiven) {
            options.archive = argv[i];
            archiveGiven = true;
        } else {
            return false;
        }
    }
    return true;
}

// `text` in single quotes for /bin/sh.
inline std::string ShellQuoted(std::string_view text) {
    std::string result = "'";
    for (char c : text) {
        if (c == '\'') {
            result += "'\\''";
        } else {
            result += c;
        }
    }
    result += '\'';
    return result;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// This process's peak resident memory so far.
inline long PeakMemoryMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

}  // namespace kelvo::bench
