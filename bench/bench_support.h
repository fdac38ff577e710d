// What the benchmarks that drive the running program share.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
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

// Alternating rounds of Kelvo and the plain command named `plainName`, each round printed; then
// both medians, Kelvo's peak memory and the ratio of the medians. A round that fails (a negative
// time) ends them all: the result is false.
inline bool AlternatingRounds(int rounds, const char* plainName,
                              const std::function<double()>& kelvoRound,
                              const std::function<double()>& plainRound) {
    std::vector<double> kelvoTimes;
    std::vector<double> plainTimes;
    for (int round = 1; round <= rounds; ++round) {
        const double kelvo = kelvoRound();
        const double plain = kelvo < 0 ? -1 : plainRound();
        if (kelvo < 0 || plain < 0) {
            std::fprintf(stderr, "round %d failed\n", round);
            return false;
        }
        kelvoTimes.push_back(kelvo);
        plainTimes.push_back(plain);
        std::printf("round %d: kelvo %.3f s, %s %.3f s\n", round, kelvo, plainName, plain);
        std::fflush(stdout);
    }
    const double kelvoMedian = Median(kelvoTimes);
    const double plainMedian = Median(plainTimes);
    std::printf("kelvo median %.3f s\n", kelvoMedian);
    std::printf("%s median %.3f s\n", plainName, plainMedian);
    std::printf("peak memory %ld MB\n", PeakMemoryMegabytes());
    std::printf("ratio %.2f\n", kelvoMedian / plainMedian);
    std::fflush(stdout);
    return true;
}

// The 100,000-member archive the delete and extract benchmarks share: small files in 100
// folders, every tenth name tagged with kBenchTag.
inline constexpr int kBenchFolders = 100;
inline constexpr int kBenchFilesPerFolder = 1000;
inline constexpr ULONG kBenchMembers = kBenchFolders * kBenchFilesPerFolder;
inline constexpr const char* kBenchTag = "-del";

inline std::string BenchMemberName(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "d%03d/f%05d%s.txt", n / kBenchFilesPerFolder, n,
                  n % 10 == 3 ? kBenchTag : "");
    return name;
}

// Makes that archive (without directory entries, so it has exactly kBenchMembers members).
inline bool MakeBenchArchive(const std::filesystem::path& archive) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(archive.parent_path(), error);
    std::string pattern = (fs::temp_directory_path() / "kelvo-bench-tree-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return false;
    }
    const fs::path tree = pattern;
    bool ok = true;
    for (int n = 0; n < static_cast<int>(kBenchMembers) && ok; ++n) {
        const fs::path file = tree / BenchMemberName(n);
        if (n % kBenchFilesPerFolder == 0) {
            ok = fs::create_directory(file.parent_path(), error);
        }
        std::ofstream(file) << n << '\n';
    }
    if (ok) {
        const std::string command = "cd " + ShellQuoted(tree.string()) + " && zip -q -r -D " +
                                    ShellQuoted(archive.string()) + " .";
        ok = std::system(command.c_str()) == 0;
    }
    fs::remove_all(tree, error);
    if (!ok) {
        fs::remove(archive, error);
    }
    return ok;
}

// Runs a program found on PATH with its output thrown away, its standard input from `input` when
// given; true when it exited with 0.
inline bool RunQuietly(std::vector<std::string> words, const std::string& input = "") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!input.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), ::environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return false;
    }
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(child, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    return reaped == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kelvo::bench
