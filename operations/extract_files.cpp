/*
 * Runs the Extract dialog and turns its choices into one extraction. ExtractFiles opens it with
 * the saved target, while PostExtractTo and ExtractToFolder carry a folder across a posted message
 * and open it with that folder instead. On OK, Extract reads the controls into an ExtractPlan,
 * prepares the target folder and starts the plan under a new progress dialog. Each way in needs an
 * open archive, which is checked before the dialog is shown.
 */
#include "operations/extract_files.h"

#include <memory>
#include <utility>
#include <vector>

#include "catalogue/member_record.h"
#include "operations/extract_batches.h"
#include "operations/extract_command.h"
#include "operations/field_names.h"
#include "operations/list_files.h"
#include "operations/member_records.h"
#include "operations/progress_dialog.h"
#include "operations/run_monitor.h"
#include "platform/core/container_api.h"
#include "platform/core/dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/window_system.h"
#include "platform/services/places.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/load_text.h"
#include "shell/message_boxes.h"

namespace kelvo {

namespace {

namespace x = extract_id;

// ProgressDlgProc posts UM_RELIST to the frame only when this value is 1, so 0 leaves the listing
// untouched after the runs.
constexpr USHORT kRelist = 0;  // extracting leaves the archive as it is
// This is the entry fields' text limit and also the size of ItemText's buffer, which adds one byte
// for the terminator.
constexpr LONG kTextLimit = 260;
constexpr unsigned kNewFolderMode = 0777;  // less the umask, as any program makes folders

bool IsChecked(HWND dialog, USHORT id) {
    return LONGFROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, nullptr, nullptr)) != 0;
}

void SetChecked(HWND dialog, USHORT id, bool checked) {
    WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0), nullptr);
}

// The buffer starts at the limit plus one and is cut to the length the query reports, so no
// trailing zeros stay in the string.
std::string ItemText(HWND dialog, USHORT id) {
    std::string text(kTextLimit + 1, '\0');
    const ULONG length =
        WinQueryDlgItemText(dialog, id, static_cast<LONG>(text.size()), text.data());
    text.resize(length);
    return text;
}

// The target field shows the posted folder when there is one, else the saved target. "Marked" is
// chosen and enabled only when at least one record is selected, else "All" is chosen; the Files
// field starts disabled because its button starts unchecked.
void Initialise(HWND hwnd, const ExtractTargetFolder* folder) {
    const SettingsRecord& settings = ProgramSettings();
    const ExtractOptions options = settings.extract;
    WinSendDlgItemMsg(hwnd, x::kTarget, EM_SETTEXTLIMIT, MPFROMSHORT(kTextLimit), nullptr);
    WinSetDlgItemText(hwnd, x::kTarget,
                      (folder != nullptr ? folder->folder : settings.target).c_str());
    SetChecked(hwnd, x::kCreateDirectory, options.createDirectory());
    SetChecked(hwnd, x::kChanged, options.changed());
    SetChecked(hwnd, x::kChangedOrNew, options.changedOrNew());
    SetChecked(hwnd, x::kJunkPaths, options.junkPaths());
    SetChecked(hwnd, x::kAlways, options.overwrite());
    SetChecked(hwnd, x::kNever, !options.overwrite());
    const bool marked = NextMemberRecord(AppGlobals.hwndContainer, nullptr, true) != nullptr;
    SetChecked(hwnd, x::kAll, !marked);
    SetChecked(hwnd, x::kMarked, marked);
    SetChecked(hwnd, x::kFiles, false);
    WinEnableControl(hwnd, x::kMarked, marked ? TRUE : FALSE);
    WinEnableControl(hwnd, x::kFilesField, FALSE);
    WinSendDlgItemMsg(hwnd, x::kFilesField, EM_SETTEXTLIMIT, MPFROMSHORT(kTextLimit), nullptr);
}

// A target that does not exist is made with its parents (unzip makes only its last level);
// false, after telling the user, when it cannot be made or written.
bool PrepareTarget(const std::string& target) {
    if (target.empty()) {
        return true;  // unzip's current directory, the program's
    }
    if (MakeDirectories(target, kNewFolderMode) && IsWritableDirectory(target)) {
        return true;
    }
    ShowErrorBox(LoadText(text_id::kTargetUnwritable) + target);
    return false;
}

// "Extract": false when nothing was started because the target cannot be used (the dialog
// stays for another target).
bool Extract(HWND hwnd) {
    const std::string archive = AppGlobals.ArchivePath.get();
    std::string target = ItemText(hwnd, x::kTarget);
    if (IsChecked(hwnd, x::kCreateDirectory)) {
        target = TargetWithArchiveFolder(target, archive);
    }
    ExtractOptions options;
    // Clearing the whole word first means any option bit not set from a control below stays off,
    // whatever the settings hold.
    options.word = 0;
    options.setChanged(IsChecked(hwnd, x::kChanged));
    options.setChangedOrNew(IsChecked(hwnd, x::kChangedOrNew));
    options.setJunkPaths(IsChecked(hwnd, x::kJunkPaths));
    options.setOverwrite(IsChecked(hwnd, x::kAlways));

    ExtractPlan plan{archive, target, options, {}, false, {}};
    if (IsChecked(hwnd, x::kMarked)) {
        // Marked records become exact member names, and SplitIntoBatches gets the archive's length
        // and the quoted target's length with them.
        plan.batches = SplitIntoBatches(ExactMarkedNames(AppGlobals.hwndContainer, archive, hwnd),
                                        archive.size(), QuoteIfBlank(target).size());
    } else {
        plan.patterns = true;
        // An empty or blank Files field splits into no patterns and so into nothing to run;
        // without Files, the single pattern "*" covers every member.
        std::vector<std::string> patterns = IsChecked(hwnd, x::kFiles)
                                                ? SplitFieldNames(ItemText(hwnd, x::kFilesField))
                                                : std::vector<std::string>{"*"};
        if (!patterns.empty()) {
            plan.batches.push_back(std::move(patterns));
            // Every listed record, not only the marked ones, goes into the plan with the patterns.
            plan.records = ListedRecordNames(AppGlobals.hwndContainer, false);
        }
    }
    if (plan.batches.empty()) {
        return true;  // nothing asked for: no run, and no progress dialog that nothing would close
    }
    // This is checked only once the plan is non-empty, so an empty choice never creates folders.
    if (!PrepareTarget(target)) {
        return false;
    }
    // The progress dialog exists before the run is started with its handle, and AllRunsStarted
    // comes only after StartExtraction has the plan.
    HWND progress = OpenProgressDialog(kRelist, text_id::kExtractProgressTitle);
    StartExtraction(progress, std::move(plan));
    AllRunsStarted(progress);
    return true;
}

}  // namespace

void ExtractFiles(HWND client) {
    if (AppGlobals.ArchivePath.empty()) {
        return;
    }
    WinDlgBox(HWND_DESKTOP, client, ExtractDlgProc, 0, dialog_id::kExtract, nullptr);
}

void PostExtractTo(HWND client, std::string folder) {
    // The folder is owned here until WinPostMsg succeeds; after a failed post, the unique_ptr
    // frees it on return.
    auto target = std::make_unique<ExtractTargetFolder>(ExtractTargetFolder{std::move(folder)});
    if (WinPostMsg(client, UM_EXTRACTTO, MPFROMP(target.get()), nullptr)) {
        target.release();  // the client's ExtractToFolder owns it now
    }
}

void ExtractToFolder(HWND client, MPARAM mp1) {
    // Taking ownership first frees the folder on every path, the early return included, and keeps
    // it alive through the modal WinDlgBox that passes it to WM_INITDLG.
    std::unique_ptr<ExtractTargetFolder> target(
        static_cast<ExtractTargetFolder*>(PVOIDFROMMP(mp1)));
    if (target == nullptr || AppGlobals.ArchivePath.empty()) {
        return;
    }
    WinDlgBox(HWND_DESKTOP, client, ExtractDlgProc, 0, dialog_id::kExtract, target.get());
}

MRESULT ExtractDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            const auto* folder = static_cast<const ExtractTargetFolder*>(PVOIDFROMMP(mp2));
            Initialise(hwnd, folder);
            // A dialog opened for a folder, with the dialog switched off in settings, presses OK
            // at once with Initialise's values. If Extract returns false, the dialog stays and
            // shows itself so another target can be typed.
            if (folder != nullptr && !ProgramSettings().extract.showDialog()) {
                WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_OK), nullptr);
            }
            return nullptr;
        }
        case WM_CONTROL:
            if (SHORT2FROMMP(mp1) == BN_CLICKED) {
                switch (SHORT1FROMMP(mp1)) {
                    case x::kAll:
                    case x::kMarked:
                        WinEnableControl(hwnd, x::kFilesField, FALSE);
                        break;
                    case x::kFiles:
                        WinEnableControl(hwnd, x::kFilesField, TRUE);
                        break;
                    default:
                        break;
                }
            }
            return nullptr;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case DID_OK:
                    if (Extract(hwnd)) {
                        WinDismissDlg(hwnd, 1);
                    }
                    return nullptr;
                case DID_CANCEL:
                    WinDismissDlg(hwnd, 1);
                    return nullptr;
                default:
                    return nullptr;
            }
        case WM_HELP:
            WinSendMsg(AppGlobals.hwndHelpInstance, HM_EXT_HELP, nullptr, nullptr);
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
