// The modeless progress dialog of an add, extract or delete: the archive worked on and the last
// line of output, open while the operation's runs go on; its Cancel stops them.
#pragma once

#include <vector>

#include "platform/core/types.h"
#include "platform/services/tool_run.h"

namespace kelvo {

// The dialog's state, in its window word from WM_INITDLG until its last run has ended.
struct ProgressState {
    USHORT restored = 1;  // 0 while minimised
    USHORT count = 0;     // runs counted and not yet ended
    USHORT relist = 0;    // 1: list the archive again after a run on the archive still shown
    std::vector<RunStopper> stoppers;  // of every run counted; Cancel stops them all
};

// Opens the dialog (template dialog_id::kProgress) owned by the main frame, titled with the
// string `titleText`; main thread. Messages reach it through the thread's ordinary loop.
HWND OpenProgressDialog(USHORT relist, ULONG titleText);

MRESULT ProgressDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace kelvo
