// Listing of a 100,000-member archive: Kelvo, running in-process on the Qt display (offscreen),
// against `unzip -qv` writing the same listing to /dev/null. Rounds alternate between the two;
// prints every round, the medians, the process's peak memory and, last, the ratio of the medians.
//
// Kelvo's listing is timed from posting UM_RELIST to the main frame until the container holds
// every member and the status line shows the listing's totals ("... files(s).").
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/qt_main.h"
#include "platform/services/threads.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/program_entry.h"

extern char** environ;

using namespace kelvo;
using namespace kelvo::bench;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;
constexpr ULONG kMembers = kFolders * kFilesPerFolder;
constexpr std::string_view kFinalStatusEnd = "files(s).";
// Generous: a listing that has not finished by then has hung.
constexpr auto kListingTimeout = std::chrono::seconds(300);
constexpr auto kPoll = std::chrono::milliseconds(1);

void PrintUsage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [ARCHIVE] [--rounds R]\n"
                 "  ARCHIVE  the 100,000-member archive to list; made when missing\n"
                 "           (default build/bench/listing-100k.zip, relative to the current\n"
                 "           directory: run it from the repository's top folder)\n"
                 "  R        rounds of each lister, alternating (default 5)\n"
                 "Bars: ratio (Kelvo median over unzip median) at most 1.5; peak memory under "
                 "120 MB.\n",
                 program);
}

bool WriteSmallFile(const std::string& path, std::string_view content) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    return ::close(fd) == 0 && ok;
}

// Fills a temporary tree with kMembers small files in kFolders folders and zips it (without
// directory entries, so the archive has exactly kMembers members).
bool MakeArchive(const fs::path& archive) {
    std::error_code error;
    fs::create_directories(archive.parent_path(), error);
    std::string pattern = (fs::temp_directory_path() / "kelvo-listing-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return false;
    }
    const fs::path tree = pattern;
    bool ok = true;
    char name[64];
    for (int d = 0; d < kFolders && ok; ++d) {
        std::snprintf(name, sizeof name, "d%03d", d);
        const fs::path folder = tree / name;
        ok = fs::create_directory(folder, error);
        for (int f = 0; f < kFilesPerFolder && ok; ++f) {
            const int n = d * kFilesPerFolder + f;
            std::snprintf(name, sizeof name, "f%05d.txt", n);
            ok = WriteSmallFile((folder / name).string(), std::to_string(n) + "\n");
        }
    }
    if (ok) {
        const std::string command = "cd " + ShellQuoted(tree.string()) + " && zip -q -r -D " +
                                    ShellQuoted(archive.string()) + " .";
        ok = std::system(command.c_str()) == 0;
    }
    fs::remove_all(tree, error);
    if (!ok) {
        fs::remove(archive, error);  // never leave half an archive to be taken as made
    }
    return ok;
}

// Wall time of `unzip -qv ARCHIVE > /dev/null`; negative when it could not run or failed.
double TimeUnzip(const std::string& archive) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "unzip";
    std::string flags = "-qv";
    std::string file = archive;
    char* arguments[] = {program.data(), flags.data(), file.data(), nullptr};
    const auto start = Clock::now();
    pid_t child = 0;
    int error = posix_spawnp(&child, "unzip", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return -1;
    }
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(child, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    if (reaped != child) {
        return -1;
    }
    const Seconds took = Clock::now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

// Polls until the listing has ended with every member in the container; false on time-out, or
// when it ended with another number of members. The status text is read first (no message
// needed); the record count is asked only then.
bool WaitForListing(Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        if (EndsWith(AppGlobals.szStatus.get(), kFinalStatusEnd)) {
            const ULONG records = ContainerRecords();
            if (records != kMembers) {
                std::fprintf(stderr, "the listing ended with %lu members, not %lu\n",
                             static_cast<unsigned long>(records),
                             static_cast<unsigned long>(kMembers));
            }
            return records == kMembers;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

// Processor time (user and system) of this process or of its waited-for children, in seconds.
double ProcessorSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The driver: measures while the program runs; closes the program at the end. Returns false
// when something did not happen in time.
bool Drive(const std::string& archive, int rounds) {
    if (!WaitFor(
            [] {
                return AppGlobals.hwndFrame != 0 && AppGlobals.hwndContainer != 0 &&
                       AppGlobals.hwndListing != 0;
            },
            std::chrono::seconds(60))) {
        std::fprintf(stderr, "the program did not start\n");
        std::fflush(nullptr);
        std::_Exit(1);  // nothing to close: the screen would wait for the program for ever
    }
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    bool ok = true;

    // The program lists the archive named on its command line once at start-up.
    if (!WaitForListing(Clock::now() + kListingTimeout)) {
        std::fprintf(stderr, "the start-up listing did not end with %lu members\n",
                     static_cast<unsigned long>(kMembers));
        ok = false;
    }

    std::vector<double> kelvoTimes;
    std::vector<double> unzipTimes;
    for (int round = 1; ok && round <= rounds; ++round) {
        // The listing clears the status at its start anyway: clearing it here first makes sure
        // the previous round's final text is never taken for this round's.
        AppGlobals.szStatus.set("");
        const double selfBefore = ProcessorSeconds(RUSAGE_SELF);
        const double childrenBefore = ProcessorSeconds(RUSAGE_CHILDREN);
        const auto start = Clock::now();
        WinPostMsg(AppGlobals.hwndFrame, UM_RELIST, nullptr, nullptr);
        if (!WaitForListing(start + kListingTimeout)) {
            std::fprintf(stderr, "round %d: the listing did not end with %lu members\n", round,
                         static_cast<unsigned long>(kMembers));
            ok = false;
            break;
        }
        const Seconds kelvoTook = Clock::now() - start;
        // Kelvo's own threads, and the unzip it ran (reaped by the time the status is final).
        const double kelvoProcessor = ProcessorSeconds(RUSAGE_SELF) - selfBefore;
        const double kelvoUnzipProcessor = ProcessorSeconds(RUSAGE_CHILDREN) - childrenBefore;
        const double unzipBefore = ProcessorSeconds(RUSAGE_CHILDREN);
        const double unzipTook = TimeUnzip(archive);
        const double unzipProcessor = ProcessorSeconds(RUSAGE_CHILDREN) - unzipBefore;
        if (unzipTook < 0) {
            std::fprintf(stderr, "round %d: unzip -qv failed\n", round);
            ok = false;
            break;
        }
        kelvoTimes.push_back(kelvoTook.count());
        unzipTimes.push_back(unzipTook);
        std::printf(
            "round %d: kelvo %.3f s (processor: %.2f s own threads, %.2f s its unzip), "
            "unzip %.3f s (processor %.2f s)\n",
            round, kelvoTook.count(), kelvoProcessor, kelvoUnzipProcessor, unzipTook,
            unzipProcessor);
        std::fflush(stdout);
    }
    if (ok) {
        const double kelvoMedian = Median(kelvoTimes);
        const double unzipMedian = Median(unzipTimes);
        std::printf("kelvo median %.3f s\n", kelvoMedian);
        std::printf("unzip median %.3f s\n", unzipMedian);
        std::printf("peak memory %ld MB\n", PeakMemoryMegabytes());
        std::printf("ratio %.2f\n", kelvoMedian / unzipMedian);
        std::fflush(stdout);
    }

    WinPostMsg(AppGlobals.hwndFrame, WM_CLOSE, nullptr, nullptr);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options options{"build/bench/listing-100k.zip", 5};
    if (!ReadOptions(argc, argv, options)) {
        PrintUsage(argv[0]);
        return 2;
    }
    std::error_code error;
    const fs::path archive = fs::absolute(options.archive, error);
    if (!fs::exists(archive)) {
        std::printf("making %s\n", archive.c_str());
        std::fflush(stdout);
        const auto start = Clock::now();
        if (!MakeArchive(archive)) {
            std::fprintf(stderr, "could not make %s\n", archive.c_str());
            return 1;
        }
        const Seconds took = Clock::now() - start;
        std::printf("made the archive in %.1f s\n", took.count());
    }

    std::string iniPattern = (fs::temp_directory_path() / "kelvo-bench-ini-XXXXXX").string();
    if (::mkdtemp(iniPattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }

    // Before Qt starts.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::string programName = argv[0];
    std::string iniFlag = "-i";
    std::string archiveName = archive.string();
    std::vector<char*> kelvoArguments = {programName.data(), iniFlag.data(), iniPattern.data(),
                                         archiveName.data(), nullptr};

    std::atomic<bool> driven{false};
    std::thread driver([&] { driven = Drive(archiveName, options.rounds); });
    const int code = RunWithQtDisplay(static_cast<int>(kelvoArguments.size()) - 1,
                                      kelvoArguments.data(), KelvoMain);
    driver.join();
    const bool threadsEnded = WaitForThreads(std::chrono::seconds(30));
    if (!threadsEnded) {
        std::fprintf(stderr, "the program's threads did not end\n");
    }
    fs::remove_all(iniPattern, error);
    std::fflush(nullptr);
    // Like the program itself: threads that might still run end with the process.
    std::_Exit(driven && threadsEnded && code == 0 ? 0 : 1);
}
