// Deleting 10,000 marked members from a 100,000-member archive: Kelvo, running in-process on the
// Qt display (offscreen), against `zip -d ARCHIVE -@ < LIST` followed by `unzip -qv ARCHIVE`, run
// one after the other from here, with the same list, on a fresh copy of the same archive each
// round. Rounds alternate between the two; prints every round, the medians, the process's peak
// memory and, last, the ratio of the medians.
//
// Kelvo is timed from posting the Delete command to the main window (its question is answered at
// once) until the container holds the 90,000 members left and the status line shows the new
// listing's totals ("... files(s)."): list file, zip, progress dialog and the listing again.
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
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "catalogue/marking.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/qt_main.h"
#include "platform/services/threads.h"
#include "resources/resource_ids.h"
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

constexpr ULONG kMembers = kBenchMembers;
constexpr ULONG kMarked = kMembers / 10;  // every tenth name holds kBenchTag
constexpr const char* kTag = kBenchTag;
constexpr std::string_view kFinalStatusEnd = "files(s).";
constexpr auto kTimeout = std::chrono::seconds(600);
constexpr auto kPoll = std::chrono::milliseconds(1);

void PrintUsage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [ARCHIVE] [--rounds R]\n"
                 "  ARCHIVE  the 100,000-member archive to delete from (a copy each round); made\n"
                 "           when missing (default build/bench/delete-100k.zip, relative to the\n"
                 "           current directory: run it from the repository's top folder)\n"
                 "  R        rounds of each, alternating (default 3; zip alone takes about half a\n"
                 "           minute a round)\n"
                 "Bars: ratio (Kelvo median over zip + unzip median) at most 1.3; peak memory "
                 "under 150 MB.\n",
                 program);
}

// Until a listing has ended with `members` records.
bool WaitForListing(ULONG members, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        if (EndsWith(AppGlobals.szStatus.get(), kFinalStatusEnd) && ContainerRecords() == members) {
            return true;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

struct Paths {
    std::string master;  // never changed
    std::string work;    // Kelvo's archive, copied afresh each round
    std::string plain;   // zip's archive, copied afresh each round
    std::string list;    // the names zip reads
};

bool FreshCopy(const std::string& from, const std::string& to) {
    std::error_code error;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

// One Kelvo round: the fresh archive listed and its tagged members marked (not timed), then the
// Delete command until the listing of what is left. Seconds, or negative on failure.
double KelvoRound(const Paths& paths) {
    if (!FreshCopy(paths.master, paths.work)) {
        return -1;
    }
    AppGlobals.szStatus.set("");
    WinPostMsg(AppGlobals.hwndFrame, UM_RELIST, nullptr, nullptr);
    if (!WaitForListing(kMembers, Clock::now() + kTimeout)) {
        std::fprintf(stderr, "the fresh archive was not listed\n");
        return -1;
    }
    MarkMatches(AppGlobals.hwndContainer, kTag, true, true);

    const auto start = Clock::now();
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kDeleteMembers),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    HWND question = 0;
    if (!WaitFor([&] { return (question = NewestModalWindow()) != 0; }, std::chrono::seconds(60))) {
        std::fprintf(stderr, "no question was asked\n");
        return -1;
    }
    WinPostMsg(question, WM_COMMAND, MPFROMSHORT(MBID_YES), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    if (!WaitForListing(kMembers - kMarked, start + kTimeout)) {
        std::fprintf(stderr, "the archive was not listed again with %lu members\n",
                     static_cast<unsigned long>(kMembers - kMarked));
        return -1;
    }
    const Seconds took = Clock::now() - start;
    return took.count();
}

double ZipRound(const Paths& paths) {
    if (!FreshCopy(paths.master, paths.plain)) {
        return -1;
    }
    const auto start = Clock::now();
    if (!RunQuietly({"zip", "-d", paths.plain, "-@"}, paths.list) ||
        !RunQuietly({"unzip", "-qv", paths.plain})) {
        return -1;
    }
    const Seconds took = Clock::now() - start;
    return took.count();
}

bool Drive(const Paths& paths, int rounds) {
    if (!WaitFor([] { return AppGlobals.hwndFrame != 0 && AppGlobals.hwndListing != 0; },
                 std::chrono::seconds(60))) {
        std::fprintf(stderr, "the program did not start\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    bool ok = WaitForListing(kMembers, Clock::now() + kTimeout);
    if (!ok) {
        std::fprintf(stderr, "the start-up listing did not end with %lu members\n",
                     static_cast<unsigned long>(kMembers));
    }
    ok = ok && AlternatingRounds(
                   rounds, "zip -d + unzip -qv", [&] { return KelvoRound(paths); },
                   [&] { return ZipRound(paths); });
    WinPostMsg(AppGlobals.hwndFrame, WM_CLOSE, nullptr, nullptr);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options options{"build/bench/delete-100k.zip", 3};
    if (!ReadOptions(argc, argv, options)) {
        PrintUsage(argv[0]);
        return 2;
    }
    std::error_code error;
    Paths paths;
    paths.master = fs::absolute(options.archive, error).string();
    if (!fs::exists(paths.master)) {
        std::printf("making %s\n", paths.master.c_str());
        std::fflush(stdout);
        if (!MakeBenchArchive(paths.master)) {
            std::fprintf(stderr, "could not make %s\n", paths.master.c_str());
            return 1;
        }
    }
    std::string work = (fs::temp_directory_path() / "kelvo-bench-delete-XXXXXX").string();
    if (::mkdtemp(work.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    paths.work = work + "/kelvo.zip";
    paths.plain = work + "/plain.zip";
    paths.list = work + "/names";
    {
        std::ofstream list(paths.list);
        for (int n = 0; n < static_cast<int>(kMembers); ++n) {
            if (n % 10 == 3) {
                list << BenchMemberName(n) << '\n';
            }
        }
    }
    if (!FreshCopy(paths.master, paths.work)) {
        std::fprintf(stderr, "could not copy the archive\n");
        return 1;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string programName = argv[0];
    std::string iniFlag = "-i";
    std::string iniDir = work;
    std::string archiveName = paths.work;
    std::vector<char*> kelvoArguments = {programName.data(), iniFlag.data(), iniDir.data(),
                                         archiveName.data(), nullptr};
    std::atomic<bool> driven{false};
    std::thread driver([&] { driven = Drive(paths, options.rounds); });
    const int code = RunWithQtDisplay(static_cast<int>(kelvoArguments.size()) - 1,
                                      kelvoArguments.data(), KelvoMain);
    driver.join();
    const bool threadsEnded = WaitForThreads(std::chrono::seconds(30));
    fs::remove_all(work, error);
    std::fflush(nullptr);
    std::_Exit(driven && threadsEnded && code == 0 ? 0 : 1);
}
