#include "operations/run_monitor.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "operations/run_report.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "platform/services/threads.h"
#include "platform/services/tool_run.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/load_text.h"
#include "shell/message_boxes.h"

namespace kelvo {

namespace {

constexpr PCSZ kWorkerClass = "Kelvo_Worker";
// How often at most a flood of output lines is shown: about a screen's refresh.
constexpr auto kShowInterval = std::chrono::milliseconds(20);

// What a starter hands to its monitor: the started run (or why it could not start) and the
// dialog it reports to. Owned by the monitor thread.
struct RunStart {
    std::optional<ToolRun> run;
    std::string startError;
    HWND progress = 0;
    AfterRun after;
};

// The archive the run worked on, in ArchivePath's form, copied when the monitor window was made.
std::string* ArchiveCopyOf(HWND hwnd) {
    return static_cast<std::string*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

void ReleaseArchiveCopy(HWND hwnd) {
    std::unique_ptr<std::string> copy(ArchiveCopyOf(hwnd));
    WinSetWindowPtr(hwnd, QWL_USER, nullptr);
}

RunReportTexts ReportTexts() {
    return RunReportTexts{LoadText(text_id::kCannotStart),     LoadText(text_id::kExitStatus),
                          LoadText(text_id::kEndedBySignal),   LoadText(text_id::kLastOutput),
                          LoadText(text_id::kMoreLinesBefore), LoadText(text_id::kMoreLinesAfter)};
}

void WatchRun(HWND hwnd, RunStart& start) {
    const HWND progress = start.progress;
    RunReport report;
    WinPostMsg(progress, UM_RUNSTARTED, nullptr, nullptr);
    const std::string archive = ArchiveCopyOf(hwnd) != nullptr ? *ArchiveCopyOf(hwnd) : "";
    WinSetDlgItemText(progress, dialog_id::kProgressArchive, archive.c_str());
    RunEnd end;
    if (start.run) {
        // Whole lines, however long: a path is shown whole and a problem word is never cut.
        // Each line is shown unless the next one is already there and one was shown a moment
        // ago: a run that prints 100,000 lines would otherwise wait on the dialog for each, and
        // no screen shows more of them; the line before any pause in the output is always shown.
        std::string line;
        auto shown = std::chrono::steady_clock::time_point();
        while (start.run->ReadLine(line)) {
            const auto now = std::chrono::steady_clock::now();
            if (!start.run->LineBuffered() || now - shown >= kShowInterval) {
                WinSetDlgItemText(progress, dialog_id::kProgressAction, line.c_str());
                shown = now;
            }
            report.Take(line);
        }
        end.status = start.run->Finish();
    } else {
        end.startError = start.startError;
    }
    WinSetDlgItemText(progress, dialog_id::kProgressAction, "");  // the output has ended
    if (start.after && !end.startError && !end.status.Stopped()) {
        start.after();
    }
    if (const std::string text = report.Text(end, ReportTexts()); !text.empty()) {
        ShowErrorBox(text);  // the dialog stays open until the box is closed
    }
    if (archive == AppGlobals.ArchivePath.get()) {
        WinPostMsg(progress, UM_RUNSAMEARCHIVE, nullptr, nullptr);
    }
    ReleaseArchiveCopy(hwnd);
    WinPostMsg(progress, UM_RUNENDED, nullptr, nullptr);
    WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
}

void MonitorThread(std::shared_ptr<RunStart> start) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, kWorkerClass, MonitorWndProc, 0, sizeof(PVOID));
    HWND hwnd = WinCreateWindow(HWND_OBJECT, kWorkerClass, "", 0, 0, 0, 0, 0, HWND_OBJECT, HWND_TOP,
                                0, nullptr, nullptr);
    WinPostMsg(hwnd, UM_WATCHRUN, MPFROMP(start.get()), MPFROMHWND(start->progress));
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
        WinDispatchMsg(hab, &qmsg);
    }
    WinDestroyWindow(hwnd);
    start.reset();  // a run not finished (the loop ended early) is stopped and reaped here
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

}  // namespace

void StartRun(HWND progress, const ToolCommand& command, AfterRun after) {
    auto start = std::make_shared<RunStart>();
    start->progress = progress;
    start->after = std::move(after);
    ErrorOr<ToolRun> run = ToolRun::Start(command);
    if (run) {
        const RunStopper stopper = run->Stopper();
        start->run.emplace(std::move(run).Value());
        WinSendMsg(progress, UM_RUNCOUNTED, MPFROMP(const_cast<RunStopper*>(&stopper)), nullptr);
    } else {
        start->startError = run.GetError().Text();
        WinSendMsg(progress, UM_RUNCOUNTED, nullptr, nullptr);
    }
    StartThread([start] { MonitorThread(start); });
}

void AllRunsStarted(HWND progress) {
    WinSendMsg(progress, UM_RUNSALLSTARTED, nullptr, nullptr);
}

MRESULT MonitorWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            WinSetWindowPtr(hwnd, QWL_USER,
                            std::make_unique<std::string>(AppGlobals.ArchivePath.get()).release());
            return nullptr;
        case UM_WATCHRUN:
            WatchRun(hwnd, *static_cast<RunStart*>(PVOIDFROMMP(mp1)));
            return nullptr;
        case WM_DESTROY:
            ReleaseArchiveCopy(hwnd);
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
