// Marking over a 100,000-member archive with the Qt display (offscreen): Mark all, Unmark all
// and a Mark choice, each timed from the command until the status line shows its result.
// Prints each step's time as "N.NNN s" (bar: half a second each).
//
// The archive is the listing benchmark's (bench_listing makes it when missing).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/qt_main.h"
#include "platform/services/threads.h"
#include "shell/app_globals.h"
#include "shell/program_entry.h"

using namespace kelvo;
using kelvo::bench::ContainerRecords;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr ULONG kMembers = 100000;
constexpr auto kTimeout = std::chrono::seconds(300);  // a step that takes longer has hung

bool WaitFor(const std::function<bool()>& condition) {
    return bench::WaitFor(condition, kTimeout);
}

bool StatusHas(const std::string& part) {
    return AppGlobals.szStatus.get().find(part) != std::string::npos;
}

void Command(USHORT id) {
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(id), nullptr);
}

// Runs one step: `start` begins it, `done` tells it has ended; prints and returns its time.
double Step(const char* name, const std::function<void()>& start,
            const std::function<bool()>& done) {
    const auto begin = Clock::now();
    start();
    if (!WaitFor(done)) {
        std::fprintf(stderr, "%s did not end\n", name);
        return -1;
    }
    const Seconds took = Clock::now() - begin;
    std::printf("%-12s %.3f s\n", name, took.count());
    std::fflush(stdout);
    return took.count();
}

// Opens the mark-choice dialog and types `text`; returns the dialog once OK can be pressed.
HWND PrepareMarkChoice(const std::string& text) {
    Command(1132);
    HWND dialog = 0;
    if (!WaitFor([&] { return (dialog = NewestModalWindow()) != 0; })) {
        return 0;
    }
    WinPostMsg(WinWindowFromID(dialog, 2400), WMP_USERTEXT, MPFROMLONG(StoreInputText(text)),
               nullptr);
    HWND ok = WinWindowFromID(dialog, DID_OK);
    return WaitFor([&] { return WinIsWindowEnabled(ok) != FALSE; }) ? dialog : 0;
}

bool Drive() {
    if (!WaitFor([] { return AppGlobals.hwndFrame != 0 && AppGlobals.hwndListing != 0; })) {
        return false;
    }
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    bool ok = WaitFor([] { return StatusHas("files(s).") && ContainerRecords() == kMembers; });
    if (!ok) {
        std::fprintf(stderr, "the archive was not listed with %lu members\n",
                     static_cast<unsigned long>(kMembers));
    }
    std::vector<double> times;
    if (ok) {
        times.push_back(Step(
            "mark all", [] { Command(1131); },
            [] { return StatusHas(" 100000 marked file(s)."); }));
        times.push_back(Step(
            "unmark all", [] { Command(1133); }, [] { return !StatusHas("marked"); }));
        // "f0" is in the names f00000.txt to f09999.txt: a tenth of the members.
        HWND dialog = PrepareMarkChoice("f0");
        ok = dialog != 0;
        if (ok) {
            times.push_back(Step(
                "mark choice",
                [dialog] { WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), nullptr); },
                [] { return StatusHas(" 10000 marked file(s)."); }));
        }
    }
    ok = ok && std::none_of(times.begin(), times.end(), [](double t) { return t < 0; });
    WinPostMsg(AppGlobals.hwndFrame, WM_CLOSE, nullptr, nullptr);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path archive = fs::absolute(argc > 1 ? argv[1] : "build/bench/listing-100k.zip");
    if (!fs::exists(archive)) {
        std::fprintf(stderr, "usage: %s [ARCHIVE]\n  %s is missing: bench_listing makes it\n",
                     argv[0], archive.c_str());
        return 2;
    }
    std::string ini = (fs::temp_directory_path() / "kelvo-bench-mark-XXXXXX").string();
    if (::mkdtemp(ini.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);  // before Qt starts

    std::string program = argv[0];
    std::string flag = "-i";
    std::string name = archive.string();
    std::vector<char*> arguments = {program.data(), flag.data(), ini.data(), name.data(), nullptr};
    std::atomic<bool> driven{false};
    std::thread driver([&] { driven = Drive(); });
    const int code =
        RunWithQtDisplay(static_cast<int>(arguments.size()) - 1, arguments.data(), KelvoMain);
    driver.join();
    const bool ended = WaitForThreads(std::chrono::seconds(30));
    std::error_code error;
    fs::remove_all(ini, error);
    std::fflush(nullptr);
    std::_Exit(driven && ended && code == 0 ? 0 : 1);
}
