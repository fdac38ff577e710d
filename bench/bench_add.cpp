// Adding a tree of 10,000 small files (100 folders of 100) to an archive: Kelvo, running
// in-process on the Qt display (offscreen), against `zip -r ARCHIVE TREE` followed by
// `unzip -qv ARCHIVE`, run one after the other from here, on a fresh copy of the same one-member
// archive each round. Rounds alternate between the two; prints every round, the medians, the
// process's peak memory and, last, the ratio of the medians.
//
// Kelvo is timed from posting the Add command to the main window until the container holds the
// new members and the status line shows the new listing's totals ("... files(s)."): the dialog
// (the tree's name put into "Files:" and "Add" pressed at once, with "Add directories" on in the
// settings), the list file, zip with its output read into the progress dialog, and the listing.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "platform/core/builtin_classes.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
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

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;
constexpr ULONG kFiles = kFolders * kFilesPerFolder;
// The seed member, the tree's own entry, its folders and its files.
constexpr ULONG kMembersAfter = 1 + 1 + kFolders + kFiles;
constexpr std::string_view kFinalStatusEnd = "files(s).";
constexpr auto kTimeout = std::chrono::seconds(600);
constexpr auto kPoll = std::chrono::milliseconds(1);
// The Add setting: all files, add directories, compression 2, show the dialog.
constexpr unsigned kAddWord = 0x4440;

void PrintUsage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--rounds R]\n"
                 "  R  rounds of each, alternating (default 5)\n"
                 "Bar: ratio (Kelvo median over zip + unzip median) at most 1.15.\n",
                 program);
}

bool MakeTree(const fs::path& tree) {
    std::error_code error;
    for (int n = 0; n < static_cast<int>(kFiles); ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "d%03d/f%05d.txt", n / kFilesPerFolder, n);
        const fs::path file = tree / name;
        if (n % kFilesPerFolder == 0 && !fs::create_directories(file.parent_path(), error)) {
            return false;
        }
        std::ofstream(file) << "file " << n << '\n';
    }
    return true;
}

// Runs a program with its output thrown away.
bool Run(std::vector<std::string> words) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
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
    std::string master;  // the one-member archive, never changed
    std::string work;    // Kelvo's archive, copied afresh each round
    std::string plain;   // zip's archive, copied afresh each round
    std::string tree;    // the files to add
};

bool FreshCopy(const std::string& from, const std::string& to) {
    std::error_code error;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

// One Kelvo round: the fresh archive listed (not timed), then the Add command until the listing
// with the tree. Seconds, or negative on failure.
double KelvoRound(const Paths& paths) {
    if (!FreshCopy(paths.master, paths.work)) {
        return -1;
    }
    AppGlobals.szStatus.set("");
    WinPostMsg(AppGlobals.hwndFrame, UM_RELIST, nullptr, nullptr);
    if (!WaitForListing(1, Clock::now() + kTimeout)) {
        std::fprintf(stderr, "the fresh archive was not listed\n");
        return -1;
    }
    const auto start = Clock::now();
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kAdd),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    HWND dialog = 0;
    if (!WaitFor([&] { return (dialog = NewestModalWindow()) != 0; }, std::chrono::seconds(60))) {
        std::fprintf(stderr, "no Add dialog\n");
        return -1;
    }
    WinSetDlgItemText(dialog, dialog_id::kAddFiles, paths.tree.c_str());
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    if (!WaitForListing(kMembersAfter, start + kTimeout)) {
        std::fprintf(stderr, "the archive was not listed again with %lu members\n",
                     static_cast<unsigned long>(kMembersAfter));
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
    if (!Run({"zip", "-r", paths.plain, paths.tree}) || !Run({"unzip", "-qv", paths.plain})) {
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
    bool ok = WaitForListing(1, Clock::now() + kTimeout);
    if (!ok) {
        std::fprintf(stderr, "the start-up listing did not end\n");
    }
    ok = ok && AlternatingRounds(
                   rounds, "zip -r + unzip -qv", [&] { return KelvoRound(paths); },
                   [&] { return ZipRound(paths); });
    WinPostMsg(AppGlobals.hwndFrame, WM_CLOSE, nullptr, nullptr);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--rounds" && i + 1 < argc &&
            (rounds = std::atoi(argv[i + 1])) > 0) {
            ++i;
        } else {
            PrintUsage(argv[0]);
            return 2;
        }
    }
    std::string work = (fs::temp_directory_path() / "kelvo-bench-add-XXXXXX").string();
    if (::mkdtemp(work.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::error_code error;
    Paths paths;
    paths.master = work + "/master.zip";
    paths.work = work + "/kelvo.zip";
    paths.plain = work + "/plain.zip";
    paths.tree = work + "/tree";
    std::ofstream(work + "/seed.txt") << "seed\n";
    if (!MakeTree(paths.tree) ||
        std::system(("cd " + ShellQuoted(work) + " && zip -q master.zip seed.txt").c_str()) != 0 ||
        !FreshCopy(paths.master, paths.work)) {
        std::fprintf(stderr, "could not make the tree and the archive in %s\n", work.c_str());
        fs::remove_all(work, error);
        return 1;
    }
    std::ofstream(work + "/kelvo.ini") << "[Kelvo]\nAdd = u16:" << kAddWord << "\n";
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string programName = argv[0];
    std::string iniFlag = "-i";
    std::string iniDir = work;
    std::string archiveName = paths.work;
    std::vector<char*> kelvoArguments = {programName.data(), iniFlag.data(), iniDir.data(),
                                         archiveName.data(), nullptr};
    std::atomic<bool> driven{false};
    std::thread driver([&] { driven = Drive(paths, rounds); });
    const int code = RunWithQtDisplay(static_cast<int>(kelvoArguments.size()) - 1,
                                      kelvoArguments.data(), KelvoMain);
    driver.join();
    const bool threadsEnded = WaitForThreads(std::chrono::seconds(30));
    fs::remove_all(work, error);
    std::fflush(nullptr);
    std::_Exit(driven && threadsEnded && code == 0 ? 0 : 1);
}
