// Listing an archive of a million small members (or --members N): Kelvo, in-process on the Qt
// display (offscreen), against `unzip -qv` writing the same listing to /dev/null, in alternating
// rounds; then, with every member listed, the user's heavy steps over the whole list.
//
// Prints every round; the medians, `ratio R` (Kelvo's median over unzip's) and Kelvo's peak
// memory after the listings; the longest gap between two turns of the Qt event loop during the
// listings (a 5 ms timer stamps each turn) and the longest wait for an answer from the
// program's main thread (a message sent every 20 ms); then the times of Mark all, Unmark all, a
// Mark choice, each sort (until the screen's model shows the new order) and scrolling to the
// end of the list (until the view has painted it), and the peak memory after them.
//
// Kelvo's listing is timed from posting UM_RELIST until the container holds every member, the
// status line shows the listing's totals and the screen's model holds every row.
//
// The archive is made when missing (Python's zipfile, stored members, names and dates in an
// order that every sort changes), by default as build/bench/listing-N.zip.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QTimer>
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
#include "platform/core/builtin_classes.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/container_widget.h"
#include "platform/display/qt/gui_thread.h"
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

constexpr std::string_view kFinalStatusEnd = "files(s).";
constexpr auto kTimeout = std::chrono::seconds(600);  // a step that takes longer has hung
constexpr auto kProbeEvery = std::chrono::milliseconds(20);
constexpr int kTickMilliseconds = 5;

// Member i of the archive is named after p = (i * 7919) mod N (a permutation, as 7919 is a prime
// that divides no N of ours), with a length and a date drawn from p: so sorting by name, length
// or date each moves the rows.
constexpr std::string_view kMakeArchive = R"(
import sys, zipfile
path, count = sys.argv[1], int(sys.argv[2])
with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
    for i in range(count):
        p = (i * 7919) % count
        info = zipfile.ZipInfo("d%03d/f%07d.txt" % (p // 1000, p),
                               (1990 + p % 30, 1 + p % 12, 1 + p % 28, p % 24, p % 60, 0))
        z.writestr(info, "x" * (p % 100))
)";

void PrintUsage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [ARCHIVE] [--members N] [--rounds R] [--view V]\n"
                 "  ARCHIVE  the archive to list, of N members; made when missing (default\n"
                 "           build/bench/listing-N.zip, relative to the current directory: run it\n"
                 "           from the repository's top folder)\n"
                 "  N        members (default 1000000)\n"
                 "  R        rounds of each lister, alternating (default 3)\n"
                 "  V        the view listed into: icon (the program's first choice, default),\n"
                 "           details, name or text\n"
                 "The screen is Qt's offscreen one unless QT_QPA_PLATFORM names another (xcb with\n"
                 "a DISPLAY for a real window, as under Xvfb).\n"
                 "Bars: 1,000,000 members: ratio at most 1.3, peak memory under 400 MB;\n"
                 "100,000: ratio at most 1.4, under 120 MB; event-loop gap at most 100 ms;\n"
                 "Mark all, Unmark all, Mark choice and each sort within 2 s; scrolling to the\n"
                 "end within 100 ms.\n",
                 program);
}

// Runs a program to its end; true when it ended with 0. `output` is /dev/null unless empty.
bool Run(std::vector<std::string> words, bool quiet) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    pid_t child = 0;
    const int error =
        posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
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

bool MakeArchive(const fs::path& archive, unsigned long members) {
    std::error_code error;
    fs::create_directories(archive.parent_path(), error);
    const fs::path partial = archive.string() + ".part";
    if (!Run(
            {"python3", "-c", std::string(kMakeArchive), partial.string(), std::to_string(members)},
            false)) {
        fs::remove(partial, error);
        return false;
    }
    fs::rename(partial, archive, error);
    return !error;
}

// Wall time of `unzip -qv ARCHIVE > /dev/null`; negative when it failed.
double TimeUnzip(const std::string& archive) {
    const auto start = Clock::now();
    if (!Run({"unzip", "-qv", archive}, true)) {
        return -1;
    }
    return Seconds(Clock::now() - start).count();
}

// Processor time (user and system) of this process or of its waited-for children, in seconds.
double ProcessorSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// ---- The screen side, asked on Qt's thread.

ContainerWidget* FindContainer() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* container = qobject_cast<ContainerWidget*>(widget)) {
            return container;
        }
    }
    return nullptr;
}

struct ShownRows {
    int count = 0;
    std::string first;
    std::string last;
    bool firstMarked = false;
    bool lastMarked = false;
};

ShownRows Shown() {
    return OnGuiThread(qApp, [] {
        ShownRows shown;
        ContainerWidget* container = FindContainer();
        if (container == nullptr) {
            return shown;
        }
        ContainerRowModel* model = container->rowModel();
        shown.count = model->rowCount();
        if (shown.count > 0) {
            const QModelIndex first = model->index(0, 0);
            const QModelIndex last = model->index(shown.count - 1, 0);
            shown.first = model->recordText(0).toStdString();
            shown.last = model->recordText(shown.count - 1).toStdString();
            shown.firstMarked = first.data(ContainerRowModel::SelectedRole).toBool();
            shown.lastMarked = last.data(ContainerRowModel::SelectedRole).toBool();
        }
        return shown;
    });
}

// The longest time between two ticks of a 5 ms timer on Qt's thread while `measuring`, and the
// processor time Qt's thread spent within that gap (on a busy machine a gap may be spent waiting
// for a processor rather than working).
struct LoopWatch {
    std::atomic<bool> measuring{false};
    std::atomic<long long> longestMicroseconds{0};
    std::atomic<long long> longestBusyMicroseconds{0};
    long long lastTick = 0;       // Qt's thread only
    long long lastProcessor = 0;  // Qt's thread only

    void start() {
        OnGuiThread(qApp, [this] {
            auto* timer = new QTimer(qApp);
            timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer, &QTimer::timeout, qApp, [this] { tick(); });
            timer->start(kTickMilliseconds);
            lastTick = Now();
            lastProcessor = ThreadProcessor();
            return true;
        });
    }
    void tick() {
        const long long now = Now();
        const long long processor = ThreadProcessor();
        if (measuring && now - lastTick > longestMicroseconds) {
            longestMicroseconds = now - lastTick;
            longestBusyMicroseconds = processor - lastProcessor;
        }
        lastTick = now;
        lastProcessor = processor;
    }
    static long long ThreadProcessor() {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
    }
    static long long Now() {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   Clock::now().time_since_epoch())
            .count();
    }
};

// ---- The program side.

bool StatusHas(std::string_view part) {
    return AppGlobals.szStatus.get().find(part) != std::string::npos;
}

// Waits for `done`, meanwhile sending the container a query every 20 ms and keeping the longest
// answer time in `longestAnswer` (seconds).
bool WaitProbing(const std::function<bool()>& done, double& longestAnswer) {
    const auto deadline = Clock::now() + kTimeout;
    auto nextProbe = Clock::now();
    while (!done()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        if (Clock::now() >= nextProbe) {
            const auto sent = Clock::now();
            ContainerRecords();
            longestAnswer = std::max(longestAnswer, Seconds(Clock::now() - sent).count());
            nextProbe = sent + kProbeEvery;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool Wait(const std::function<bool()>& done) {
    return bench::WaitFor(done, std::chrono::duration_cast<std::chrono::seconds>(kTimeout));
}

std::string FirstRecordName(USHORT which) {
    auto* record = static_cast<PRECORDCORE>(PVOIDFROMMP(WinSendMsg(
        AppGlobals.hwndContainer, CM_QUERYRECORD, nullptr, MPFROM2SHORT(which, CMA_ITEMORDER))));
    // The record is not touched while the benchmark reads it: nothing else runs.
    return record != nullptr && record->pszIcon != nullptr ? record->pszIcon : "";
}

// Runs one timed step: `start` begins it, `done` tells that it has ended; prints its time.
double Step(const char* name, const std::function<void()>& start,
            const std::function<bool()>& done) {
    const auto begin = Clock::now();
    start();
    if (!Wait(done)) {
        std::fprintf(stderr, "%s did not end\n", name);
        return -1;
    }
    const double took = Seconds(Clock::now() - begin).count();
    std::printf("%-16s %.3f s\n", name, took);
    std::fflush(stdout);
    return took;
}

// Opens the mark-choice dialog and types `text`; returns the dialog once OK can be pressed.
HWND PrepareMarkChoice(const std::string& text) {
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kMarkChoice), nullptr);
    HWND dialog = 0;
    if (!Wait([&] { return (dialog = NewestModalWindow()) != 0; })) {
        return 0;
    }
    WinPostMsg(WinWindowFromID(dialog, dialog_id::kNameEntryField), WMP_USERTEXT,
               MPFROMLONG(StoreInputText(text)), nullptr);
    HWND ok = WinWindowFromID(dialog, DID_OK);
    return Wait([&] { return WinIsWindowEnabled(ok) != FALSE; }) ? dialog : 0;
}

// The members whose names hold `text` (the names the archive maker gives).
unsigned long Matching(unsigned long members, const std::string& text) {
    unsigned long count = 0;
    char name[64];
    for (unsigned long p = 0; p < members; ++p) {
        std::snprintf(name, sizeof name, "d%03lu/f%07lu.txt", p / 1000, p);
        count += std::string_view(name).find(text) != std::string_view::npos ? 1 : 0;
    }
    return count;
}

// The steps over the whole list; false when one did not end.
bool TimeUserSteps(unsigned long members) {
    const std::string all = " " + std::to_string(members) + " marked";
    bool ok = true;
    ok = Step(
             "mark all",
             [] {
                 WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kMarkAll),
                            nullptr);
             },
             [&] {
                 if (!StatusHas(all)) {
                     return false;
                 }
                 const ShownRows shown = Shown();
                 return shown.firstMarked && shown.lastMarked;
             }) >= 0 &&
         ok;
    ok = Step(
             "unmark all",
             [] {
                 WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kUnmarkAll),
                            nullptr);
             },
             [] {
                 if (StatusHas("marked")) {
                     return false;
                 }
                 const ShownRows shown = Shown();
                 return !shown.firstMarked && !shown.lastMarked;
             }) >= 0 &&
         ok;
    // A tenth of the members, or as near as the names allow.
    const std::string text = members >= 1000000 ? "f00" : "f000";
    const std::string some = " " + std::to_string(Matching(members, text)) + " marked";
    if (HWND dialog = PrepareMarkChoice(text); dialog != 0) {
        ok = Step(
                 "mark choice",
                 [dialog] { WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), nullptr); },
                 [&] { return StatusHas(some); }) >= 0 &&
             ok;
    } else {
        std::fprintf(stderr, "the mark choice dialog did not open\n");
        ok = false;
    }
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kUnmarkAll), nullptr);
    ok = Wait([] { return !StatusHas("marked"); }) && ok;

    struct Sort {
        const char* name;
        USHORT command;
    };
    for (const Sort& sort : {Sort{"sort by name", menu_id::kSortByName},
                             Sort{"sort by length", menu_id::kSortByLength},
                             Sort{"sort by date", menu_id::kSortByDateTime}}) {
        std::string first;
        std::string last;
        ok = Step(
                 sort.name,
                 [&] {
                     // Sent: it returns when the program has sorted.
                     WinSendMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(sort.command),
                                nullptr);
                     first = FirstRecordName(CMA_FIRST);
                     last = FirstRecordName(CMA_LAST);
                 },
                 [&] {
                     const ShownRows shown = Shown();
                     return shown.first == first && shown.last == last;
                 }) >= 0 &&
             ok;
    }

    // Scrolling to the end: from the request until the view has painted the last rows.
    const double scroll = OnGuiThread(qApp, [] {
        ContainerWidget* container = FindContainer();
        if (container == nullptr) {
            return -1.0;
        }
        QAbstractItemView* view = container->currentView();
        view->scrollToTop();
        view->viewport()->repaint();
        const auto begin = Clock::now();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        view->viewport()->repaint();
        return Seconds(Clock::now() - begin).count();
    });
    std::printf("%-16s %.4f s\n", "scroll to end", scroll);
    return ok && scroll >= 0;
}

struct Plan {
    std::string archive;
    unsigned long members = 0;
    int rounds = 0;
    USHORT viewCommand = 0;  // none: the view the program starts with (the icon view)
};

struct ViewChoice {
    std::string_view name;
    USHORT command;
};
constexpr ViewChoice kViews[] = {{"icon", menu_id::kIconView},
                                 {"details", menu_id::kDetailsView},
                                 {"name", menu_id::kNameView},
                                 {"text", menu_id::kTextView}};

bool Drive(const Plan& run, LoopWatch& watch) {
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
    watch.start();
    double longestAnswer = 0;
    auto listed = [&run] {
        return EndsWith(AppGlobals.szStatus.get(), kFinalStatusEnd) &&
               ContainerRecords() == run.members && Shown().count == static_cast<int>(run.members);
    };

    // The program lists the archive named on its command line once at start-up.
    bool ok = WaitProbing(listed, longestAnswer);
    if (!ok) {
        std::fprintf(stderr, "the start-up listing did not end with %lu members\n", run.members);
    }
    // The rounds list into the chosen view.
    if (run.viewCommand != 0) {
        WinSendMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(run.viewCommand), nullptr);
    }
    std::vector<double> kelvoTimes;
    std::vector<double> unzipTimes;
    for (int round = 1; ok && round <= run.rounds; ++round) {
        // The listing clears the status at its start anyway: clearing it here first makes sure
        // the previous round's final text is never taken for this round's.
        AppGlobals.szStatus.set("");
        watch.measuring = true;
        const double selfBefore = ProcessorSeconds(RUSAGE_SELF);
        const double childrenBefore = ProcessorSeconds(RUSAGE_CHILDREN);
        const auto start = Clock::now();
        WinPostMsg(AppGlobals.hwndFrame, UM_RELIST, nullptr, nullptr);
        if (!WaitProbing(listed, longestAnswer)) {
            std::fprintf(stderr, "round %d: the listing did not end with %lu members\n", round,
                         run.members);
            ok = false;
            break;
        }
        const double kelvoTook = Seconds(Clock::now() - start).count();
        watch.measuring = false;
        // Kelvo's own threads, and the unzip it ran (reaped by the time the status is final).
        const double kelvoProcessor = ProcessorSeconds(RUSAGE_SELF) - selfBefore;
        const double kelvoUnzipProcessor = ProcessorSeconds(RUSAGE_CHILDREN) - childrenBefore;
        const double unzipBefore = ProcessorSeconds(RUSAGE_CHILDREN);
        const double unzipTook = TimeUnzip(run.archive);
        const double unzipProcessor = ProcessorSeconds(RUSAGE_CHILDREN) - unzipBefore;
        if (unzipTook < 0) {
            std::fprintf(stderr, "round %d: unzip -qv failed\n", round);
            ok = false;
            break;
        }
        kelvoTimes.push_back(kelvoTook);
        unzipTimes.push_back(unzipTook);
        std::printf(
            "round %d: kelvo %.3f s (processor: %.2f s own threads, %.2f s its unzip), "
            "unzip %.3f s (processor %.2f s)\n",
            round, kelvoTook, kelvoProcessor, kelvoUnzipProcessor, unzipTook, unzipProcessor);
        std::fflush(stdout);
    }
    if (ok) {
        const double kelvoMedian = Median(kelvoTimes);
        const double unzipMedian = Median(unzipTimes);
        std::printf("members %lu\n", run.members);
        std::printf("kelvo median %.3f s\n", kelvoMedian);
        std::printf("unzip median %.3f s\n", unzipMedian);
        std::printf("peak memory %ld MB\n", PeakMemoryMegabytes());
        std::printf(
            "longest event-loop gap during the listings %.3f s (Qt's thread busy %.3f s "
            "of it)\n",
            static_cast<double>(watch.longestMicroseconds.load()) / 1e6,
            static_cast<double>(watch.longestBusyMicroseconds.load()) / 1e6);
        std::printf("longest answer of the program's main thread during the listings %.3f s\n",
                    longestAnswer);
        std::printf("ratio %.2f\n", kelvoMedian / unzipMedian);
        std::fflush(stdout);
        ok = TimeUserSteps(run.members);
        std::printf("peak memory after the steps %ld MB\n", PeakMemoryMegabytes());
        std::fflush(stdout);
    }

    WinPostMsg(AppGlobals.hwndFrame, WM_CLOSE, nullptr, nullptr);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return ok;
}

// Takes `option` VALUE out of the arguments and hands VALUE to `take`; false when the option
// has no value or `take` refuses it.
bool TakeOption(std::vector<char*>& arguments, std::string_view option,
                const std::function<bool(std::string_view)>& take) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (std::string_view(arguments[i]) == option) {
            if (i + 1 >= arguments.size() || !take(arguments[i + 1])) {
                return false;
            }
            arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                            arguments.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return true;
        }
    }
    return true;
}

bool TakeMembers(std::vector<char*>& arguments, unsigned long& members) {
    return TakeOption(arguments, "--members", [&members](std::string_view value) {
        const std::string text(value);
        char* end = nullptr;
        members = std::strtoul(text.c_str(), &end, 10);
        return end != text.c_str() && *end == '\0' && members != 0;
    });
}

bool TakeView(std::vector<char*>& arguments, USHORT& command) {
    return TakeOption(arguments, "--view", [&command](std::string_view value) {
        for (const ViewChoice& view : kViews) {
            if (view.name == value) {
                command = view.command;
                return true;
            }
        }
        return false;
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> words(argv, argv + argc);
    unsigned long members = 1000000;
    USHORT viewCommand = 0;
    if (!TakeMembers(words, members) || !TakeView(words, viewCommand)) {
        PrintUsage(argv[0]);
        return 2;
    }
    Options options{"build/bench/listing-" + std::to_string(members) + ".zip", 3};
    if (!ReadOptions(static_cast<int>(words.size()), words.data(), options)) {
        PrintUsage(argv[0]);
        return 2;
    }
    std::error_code error;
    const fs::path archive = fs::absolute(options.archive, error);
    if (!fs::exists(archive)) {
        std::printf("making %s\n", archive.c_str());
        std::fflush(stdout);
        const auto start = Clock::now();
        if (!MakeArchive(archive, members)) {
            std::fprintf(stderr, "could not make %s\n", archive.c_str());
            return 1;
        }
        std::printf("made the archive in %.1f s\n", Seconds(Clock::now() - start).count());
    }

    std::string iniPattern = (fs::temp_directory_path() / "kelvo-bench-ini-XXXXXX").string();
    if (::mkdtemp(iniPattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    // Before Qt starts. A screen named in the environment is kept: QT_QPA_PLATFORM=xcb with a
    // DISPLAY lists into a real window.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    std::string programName = argv[0];
    std::string iniFlag = "-i";
    std::string archiveName = archive.string();
    std::vector<char*> kelvoArguments = {programName.data(), iniFlag.data(), iniPattern.data(),
                                         archiveName.data(), nullptr};
    LoopWatch watch;
    std::atomic<bool> driven{false};
    const Plan run{archiveName, members, options.rounds, viewCommand};
    std::thread driver([&] { driven = Drive(run, watch); });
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
