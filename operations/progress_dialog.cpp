#include "operations/progress_dialog.h"

#include <memory>

#include "platform/core/constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/load_text.h"
#include "shell/main_window_data.h"

namespace kelvo {

namespace {

ProgressState* StateOf(HWND hwnd) {
    return static_cast<ProgressState*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

void ReleaseState(HWND hwnd) {
    std::unique_ptr<ProgressState> state(StateOf(hwnd));
    WinSetWindowPtr(hwnd, QWL_USER, nullptr);
}

// The last run has ended: the dialog goes for good. It is destroyed, not only hidden, so that
// a long session does not gather hidden dialogs; later notices to it reach no window.
void Close(HWND hwnd) {
    ReleaseState(hwnd);
    WinDismissDlg(hwnd, 1);
    WinDestroyWindow(hwnd);
}

// Minimised, the dialog shows the program's icon inside its sizing border.
void PaintIcon(HWND hwnd) {
    HPOINTER icon = WinLoadPointer(HWND_DESKTOP, 0, image_id::kProgramIcon);
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    GpiErase(hps);
    WinDrawPointer(hps, WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER),
                   WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER), icon, DP_NORMAL);
    WinEndPaint(hps);
    WinDestroyPointer(icon);
}

}  // namespace

HWND OpenProgressDialog(USHORT relist, ULONG titleText) {
    HWND dialog = WinLoadDlg(HWND_DESKTOP, AppGlobals.hwndFrame, ProgressDlgProc, 0,
                             dialog_id::kProgress, &relist);
    WinSetWindowText(dialog, LoadText(titleText).c_str());
    return dialog;
}

MRESULT ProgressDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ProgressState* state = msg == WM_INITDLG ? nullptr : StateOf(hwnd);
    switch (msg) {
        case WM_INITDLG: {
            auto fresh = std::make_unique<ProgressState>();
            fresh->relist = *static_cast<const USHORT*>(PVOIDFROMMP(mp2));
            WinSetWindowPtr(hwnd, QWL_USER, fresh.release());
            if (MainWindowData* data = DataOf(AppGlobals.hwndClient)) {
                ++data->operationsRunning;  // drops wait until it has ended
            }
            WinSetDlgItemText(hwnd, dialog_id::kProgressCancel,
                              LoadText(text_id::kCancelButton).c_str());
            break;
        }
        case UM_RUNCOUNTED:
            if (state != nullptr) {
                ++state->count;
                if (const auto* stopper = static_cast<const RunStopper*>(PVOIDFROMMP(mp1))) {
                    state->stoppers.push_back(*stopper);
                }
            }
            return nullptr;
        case UM_RUNSALLSTARTED:
            if (state != nullptr && state->count == 0) {
                Close(hwnd);
            }
            return nullptr;
        case UM_RUNSTARTED:
            // Counted already when its starter started it: a run that ends before a later one
            // of the operation announces itself must not close the dialog.
            return nullptr;
        case UM_RUNENDED:
            if (state != nullptr && state->count > 0 && --state->count == 0) {
                Close(hwnd);
            }
            return nullptr;
        case UM_RUNSAMEARCHIVE:
            if (state != nullptr && state->relist == 1) {
                WinPostMsg(AppGlobals.hwndFrame, UM_RELIST, nullptr, nullptr);
            }
            return nullptr;
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == dialog_id::kProgressCancel) {
                if (state != nullptr) {
                    for (const RunStopper& stopper : state->stoppers) {
                        stopper.Stop();
                    }
                }
                return nullptr;
            }
            break;  // Esc and Close: the default handling, which stops nothing
        case WM_MINMAXFRAME:
            if (state != nullptr) {
                state->restored = 1 - state->restored;
                WinShowWindow(WinWindowFromID(hwnd, dialog_id::kProgressActionLabel),
                              state->restored);
            }
            return MRFROMLONG(FALSE);
        case WM_PAINT:
            if (state != nullptr && state->restored == 0) {
                PaintIcon(hwnd);
            } else {
                // Restored: the frame's own face again, without the icon it showed minimised.
                HPS hps = WinBeginPaint(hwnd, 0, nullptr);
                GpiErase(hps);
                WinEndPaint(hps);
            }
            return nullptr;  // painted and validated: nothing is left for the default
        case WM_DESTROY:
            ReleaseState(hwnd);
            if (MainWindowData* data = DataOf(AppGlobals.hwndClient);
                data != nullptr && data->operationsRunning > 0) {
                --data->operationsRunning;
            }
            break;
        default:
            break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace kelvo
