// The operation monitor: one thread and object window (class Kelvo_Worker) per archiver run,
// which reads the run's output to its end, shows each line in the operation's progress dialog,
// reports problems in an error box and tells the dialog when the run is over.
#pragma once

#include <functional>

#include "platform/core/types.h"
#include "platform/services/command_line.h"

namespace kelvo {

// What follows a run that ended by itself (not stopped, not failed to start): called on its
// monitor's thread before the dialog hears that the run ended, so a run started from it keeps
// the dialog open. Runs that must not overlap are chained this way.
using AfterRun = std::function<void()>;

// Starts `command` and a monitor for it that reports to the progress dialog `progress`; the run
// is counted by the dialog at once. A command that cannot be started still gets its monitor,
// which announces it, reports why in the error box and ends it. Main thread, or the monitor
// thread of a run whose `after` it is; returns at once.
void StartRun(HWND progress, const ToolCommand& command, AfterRun after = {});

// Tells the dialog that the operation has started all its runs: one with none under way (none
// started, or all ended) closes. Main thread.
void AllRunsStarted(HWND progress);

// The monitor window's procedure.
MRESULT MonitorWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace kelvo
