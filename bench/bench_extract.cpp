// Extracting all members of the 100,000-member archive: Kelvo, running in-process on the Qt
// display (offscreen), against `unzip -o ARCHIVE -d FOLDER` run from here, each into an empty
// folder. Rounds alternate between the two; prints every round, the medians, the process's peak
// memory and, last, the ratio of the medians.
//
// Kelvo is timed from posting the Extract command to the main window (its dialog, which offers
// the target and "Always" from the settings, is answered with "Extract" at once) until the last
// run's monitor has ended, when the progress dialog closes: the dialog, the records read for the
// link check, unzip, and every output line shown in the progress dialog.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/qt_main.h"
#include "platform/services/threads.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/program_entry.h"

using namespace kelvo;
using namespace kelvo::bench;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr std::string_view kFinalStatusEnd = "files(s).";
constexpr auto kTimeout = std::chrono::seconds(600);
constexpr auto kPoll = std::chrono::milliseconds(1);

void PrintUsage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [ARCHIVE] [--rounds R]\n"
                 "  ARCHIVE  the 100,000-member archive to extract (default\n"
                 "           build/bench/delete-100k.zip, relative to the current directory, as\n"
                 "           bench_delete makes it; made when missing)\n"
                 "  R        rounds of each, alternating (default 3)\n"
                 "Bar: ratio (Kelvo median over unzip median) at most 1.15.\n",
                 program);
}

struct Paths {
    std::string archive;
    std::string kelvoOut;  // the target the settings offer
    std::string plainOut;
};

bool Emptied(const std::string& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    return !error && !fs::exists(folder);
}

std::size_t FilesUnder(const std::string& folder) {
    std::size_t files = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        files += it->is_regular_file() ? 1 : 0;
    }
    return files;
}

// One Kelvo round: Extract, "Extract" in the dialog, until every run has ended. Seconds, or
// negative on failure.
double KelvoRound(const Paths& paths, int baseThreads) {
    if (!Emptied(paths.kelvoOut)) {
        return -1;
    }
    const auto start = Clock::now();
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kExtract),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    HWND dialog = 0;
    if (!WaitFor([&] { return (dialog = NewestModalWindow()) != 0; }, std::chrono::seconds(60))) {
        std::fprintf(stderr, "no Extract dialog\n");
        return -1;
    }
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    // The dialog goes once the runs have started; the monitors end after their runs.
    if (!WaitFor([&] { return !WinIsWindow(0, dialog) && RunningThreads() <= baseThreads; },
                 kTimeout)) {
        std::fprintf(stderr, "the extraction did not end\n");
        return -1;
    }
    const Seconds took = Clock::now() - start;
    if (FilesUnder(paths.kelvoOut) != kBenchMembers) {
        std::fprintf(stderr, "Kelvo extracted %zu files\n", FilesUnder(paths.kelvoOut));
        return -1;
    }
    return took.count();
}

double UnzipRound(const Paths& paths) {
    if (!Emptied(paths.plainOut) || !fs::create_directory(paths.plainOut)) {
        return -1;
    }
    const auto start = Clock::now();
    if (!RunQuietly({"unzip", "-o", paths.archive, "-d", paths.plainOut})) {
        return -1;
    }
    const Seconds took = Clock::now() - start;
    return took.count();
}

bool WaitForListing(Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        if (EndsWith(AppGlobals.szStatus.get(), kFinalStatusEnd) &&
            ContainerRecords() == kBenchMembers) {
            return true;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return false;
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
    bool ok = WaitForListing(Clock::now() + kTimeout);
    if (!ok) {
        std::fprintf(stderr, "the listing did not end with %lu members\n",
                     static_cast<unsigned long>(kBenchMembers));
    }
    const int baseThreads = RunningThreads();
    ok = ok && AlternatingRounds(
                   rounds, "unzip -o", [&] { return KelvoRound(paths, baseThreads); },
                   [&] { return UnzipRound(paths); });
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
    paths.archive = fs::absolute(options.archive, error).string();
    if (!fs::exists(paths.archive)) {
        std::printf("making %s\n", paths.archive.c_str());
        std::fflush(stdout);
        if (!MakeBenchArchive(paths.archive)) {
            std::fprintf(stderr, "could not make %s\n", paths.archive.c_str());
            return 1;
        }
    }
    std::string work = (fs::temp_directory_path() / "kelvo-bench-extract-XXXXXX").string();
    if (::mkdtemp(work.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    paths.kelvoOut = work + "/kelvo-out";
    paths.plainOut = work + "/unzip-out";
    // The settings: this target and "Always", so the dialog needs only its "Extract".
    SettingsRecord settings;
    settings.target = paths.kelvoOut;
    settings.extract.setOverwrite(true);
    if (!SaveSettings(settings, work + "/kelvo.ini", SaveGroups::all(), [] { return false; })) {
        std::fprintf(stderr, "could not write the settings\n");
        return 1;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string programName = argv[0];
    std::string iniFlag = "-i";
    std::string iniDir = work;
    std::string archiveName = paths.archive;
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
