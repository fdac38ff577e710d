// Showing a 10 MB text member in the viewer: Kelvo, running in-process on the Qt display
// (offscreen), against `unzip -qc ARCHIVE MEMBER` into /dev/null, run from here. Rounds alternate
// between the two; prints every round, the medians, the process's peak memory and its growth
// over the member's size, and, last, the ratio of the medians.
//
// Kelvo is timed from the user's selection of the member in the viewer's member list until the
// Qt text area (our own text view) holds the whole text and has painted it. The main window answers
// no input while the archiver runs (the main thread reads its output into the text area): the time
// until the text area's own window holds the whole text is printed as "main thread busy".
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QMetaObject>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "catalogue/marking.h"
#include "platform/core/control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/qt_display.h"
#include "platform/display/qt/qt_main.h"
#include "platform/display/qt/text_view.h"
#include "platform/services/threads.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/program_entry.h"
#include "viewer/member_viewer.h"

extern char** environ;

using namespace kelvo;
using namespace kelvo::bench;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr std::size_t kMemberSize = 10 * 1000 * 1000;
constexpr const char* kBigMember = "big.txt";
constexpr const char* kSmallMember = "small.txt";
constexpr auto kTimeout = std::chrono::seconds(300);

void PrintUsage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [ARCHIVE] [--rounds R]\n"
                 "  ARCHIVE  an archive with the 10 MB text member big.txt and small.txt; made\n"
                 "           when missing (default build/bench/viewer-10mb.zip, relative to the\n"
                 "           current directory: run it from the repository's top folder)\n"
                 "  R        rounds of each, alternating (default 5)\n"
                 "Bars: ratio (Kelvo median over unzip -qc median) at most 3; memory growth at "
                 "most 6 times the member's size.\n",
                 program);
}

// Lines of varied length and text, as a log or a source file has them; LF line ends.
std::string MemberText() {
    std::string text;
    text.reserve(kMemberSize + 200);
    for (unsigned n = 0; text.size() < kMemberSize; ++n) {
        text += std::to_string(n * 2654435761u % 1000003u);
        text += " the quick brown fox jumps over the lazy dog ";
        text.append(n % 37, "abcdefghij"[n % 10]);
        text += '\n';
    }
    text.resize(kMemberSize - 1);
    text += '\n';
    return text;
}

bool MakeArchive(const fs::path& archive) {
    std::error_code error;
    fs::create_directories(archive.parent_path(), error);
    std::string pattern = (fs::temp_directory_path() / "kelvo-viewer-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return false;
    }
    const fs::path tree = pattern;
    std::ofstream(tree / kBigMember, std::ios::binary) << MemberText();
    std::ofstream(tree / kSmallMember, std::ios::binary) << "small\n";
    const std::string command = "cd " + ShellQuoted(tree.string()) + " && zip -q " +
                                ShellQuoted(archive.string()) + " " + kSmallMember + " " +
                                kBigMember;
    const bool ok = std::system(command.c_str()) == 0;
    fs::remove_all(tree, error);
    return ok;
}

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

// The bytes the Qt text area holds; once it holds `wanted`, it is painted before this returns,
// so the time counts the text's first showing too.
int ShownBytes(QtDisplay* display, HWND mle, int wanted) {
    int count = 0;
    QMetaObject::invokeMethod(
        display,
        [display, mle, wanted] {
            auto* view = qobject_cast<TextView*>(display->widgetFor(mle));
            if (view == nullptr) {
                return -1;
            }
            const auto size = static_cast<int>(view->text().size());
            if (size == wanted) {
                view->viewport()->repaint();
            }
            return size;
        },
        Qt::BlockingQueuedConnection, &count);
    return count;
}

ULONG CoreLength(HWND mle) {
    return LONGFROMMR(WinSendMsg(mle, MLM_QUERYTEXTLENGTH, nullptr, nullptr));
}

struct Viewer {
    HWND mle = 0;
    HWND list = 0;
};

// Opens a viewer on both members (big.txt second in the list); waits until the first is shown.
bool OpenViewer(Viewer& viewer) {
    MarkAll(AppGlobals.hwndContainer, true);
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kView),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    const ViewerRecord* record = nullptr;
    const bool made = WaitFor(
        [&] {
            HWND frame = AppGlobals.hwndViewFrame[0];
            HWND client = frame != 0 ? WinWindowFromID(frame, FID_CLIENT) : 0;
            record = client != 0
                         ? static_cast<const ViewerRecord*>(WinQueryWindowPtr(client, QWL_USER))
                         : nullptr;
            return record != nullptr && record->hwndHelp != 0;
        },
        std::chrono::seconds(60));
    if (!made) {
        return false;
    }
    viewer.mle = record->hwndMLE;
    viewer.list = record->hwndList;
    return true;
}

struct KelvoTimes {
    double busy = -1;   // until the core's text area holds the whole text
    double shown = -1;  // until the Qt text area does
};

KelvoTimes KelvoRound(QtDisplay* display, const Viewer& viewer, ULONG index, int length) {
    KelvoTimes times;
    const auto start = Clock::now();
    WinPostMsg(viewer.list, WMP_LISTSELECT, MPFROMLONG(index), nullptr);
    if (!WaitFor([&] { return CoreLength(viewer.mle) == static_cast<ULONG>(length); }, kTimeout)) {
        return times;
    }
    times.busy = Seconds(Clock::now() - start).count();
    if (!WaitFor([&] { return ShownBytes(display, viewer.mle, length) == length; }, kTimeout)) {
        return times;
    }
    times.shown = Seconds(Clock::now() - start).count();
    return times;
}

double UnzipRound(const std::string& archive) {
    const auto start = Clock::now();
    if (!Run({"unzip", "-qc", archive, kBigMember})) {
        return -1;
    }
    return Seconds(Clock::now() - start).count();
}

bool Drive(const std::string& archive, int rounds) {
    if (!WaitFor([] { return AppGlobals.hwndFrame != 0 && AppGlobals.hwndListing != 0; },
                 std::chrono::seconds(60))) {
        std::fprintf(stderr, "the program did not start\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    auto* display = dynamic_cast<QtDisplay*>(&CurrentDisplay());
    bool ok = display != nullptr && WaitFor([] { return ContainerRecords() == 2; }, kTimeout);
    const long before = PeakMemoryMegabytes();
    Viewer viewer;
    ok = ok && OpenViewer(viewer);
    if (!ok) {
        std::fprintf(stderr, "the viewer did not open\n");
    }
    const int small = 6;  // "small\n"
    const auto big = static_cast<int>(kMemberSize);
    std::vector<double> shownTimes, busyTimes, unzipTimes;
    for (int round = 1; ok && round <= rounds; ++round) {
        // The small member first, so that the big one is loaded afresh each round (not timed).
        const KelvoTimes reset = KelvoRound(display, viewer, 0, small);
        const KelvoTimes kelvo = reset.shown < 0 ? reset : KelvoRound(display, viewer, 1, big);
        const double unzip = kelvo.shown < 0 ? -1 : UnzipRound(archive);
        if (kelvo.shown < 0 || unzip < 0) {
            std::fprintf(stderr, "round %d failed\n", round);
            ok = false;
            break;
        }
        shownTimes.push_back(kelvo.shown);
        busyTimes.push_back(kelvo.busy);
        unzipTimes.push_back(unzip);
        std::printf("round %d: kelvo %.3f s (main thread busy %.3f s), unzip -qc %.3f s\n", round,
                    kelvo.shown, kelvo.busy, unzip);
        std::fflush(stdout);
    }
    if (ok) {
        const double kelvoMedian = Median(shownTimes);
        const double unzipMedian = Median(unzipTimes);
        const long peak = PeakMemoryMegabytes();
        const double growth = static_cast<double>(peak - before) * 1024 * 1024 / kMemberSize;
        std::printf("kelvo median %.3f s, main thread busy median %.3f s\n", kelvoMedian,
                    Median(busyTimes));
        std::printf("unzip -qc median %.3f s\n", unzipMedian);
        std::printf("peak memory %ld MB, %ld MB before the viewer: growth %.1f times the member\n",
                    peak, before, growth);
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
    Options options{"build/bench/viewer-10mb.zip", 5};
    if (!ReadOptions(argc, argv, options)) {
        PrintUsage(argv[0]);
        return 2;
    }
    std::error_code error;
    const std::string archive = fs::absolute(options.archive, error).string();
    if (!fs::exists(archive)) {
        std::printf("making %s\n", archive.c_str());
        std::fflush(stdout);
        if (!MakeArchive(archive)) {
            std::fprintf(stderr, "could not make %s\n", archive.c_str());
            return 1;
        }
    }
    std::string work = (fs::temp_directory_path() / "kelvo-bench-viewer-XXXXXX").string();
    if (::mkdtemp(work.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string programName = argv[0];
    std::string iniFlag = "-i";
    std::string iniDir = work;
    std::string archiveName = archive;
    std::vector<char*> kelvoArguments = {programName.data(), iniFlag.data(), iniDir.data(),
                                         archiveName.data(), nullptr};
    std::atomic<bool> driven{false};
    std::thread driver([&] { driven = Drive(archive, options.rounds); });
    const int code = RunWithQtDisplay(static_cast<int>(kelvoArguments.size()) - 1,
                                      kelvoArguments.data(), KelvoMain);
    driver.join();
    const bool threadsEnded = WaitForThreads(std::chrono::seconds(30));
    fs::remove_all(work, error);
    std::fflush(nullptr);
    std::_Exit(driven && threadsEnded && code == 0 ? 0 : 1);
}
