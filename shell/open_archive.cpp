/*
 * Runs the system file dialog to choose an existing archive. InitFileDlg clears the record and
 * installs FileDlgHookProc, so Help opens the program's own panel. OpenArchiveDialog then sets the
 * title, start folder and filters. On OK it stores the choice as the current archive and remembers
 * its folder for the next time.
 */
#include "shell/open_archive.h"

#include "operations/list_files.h"
#include "platform/core/control_constants.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/help_requests.h"
#include "shell/load_text.h"

namespace kelvo {

namespace {

// A ZIP archive may have another name (.jar, .odt, .whl ...): every file can be chosen too.
constexpr const char* kAllFiles = "*";

}  // namespace

void InitFileDlg(FILEDLG& dialog) {
    // Clears every field first, so nothing is left from an earlier use of the record.
    dialog = FILEDLG{};
    dialog.cbSize = sizeof(FILEDLG);
    dialog.fl = FDS_CENTER | FDS_HELPBUTTON | FDS_OPEN_DIALOG;
    dialog.pfnDlgProc = FileDlgHookProc;
}

MRESULT FileDlgHookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_HELP) {
        DisplayHelpPanel(panel_id::kOpen);
        return nullptr;
    }
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

std::string FolderOf(const std::string& file) {
    std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    // "/data/a.zip" gives "/data", "/a.zip" gives "/", and a name without '/' gives "".
    return slash == 0 ? "/" : file.substr(0, slash);
}

void OpenArchiveDialog(std::string& lastOpenDir) {
    FILEDLG dialog;
    InitFileDlg(dialog);
    // The title and the OK button point into this string, so it must live until the dialog
    // returns.
    const std::string open = LoadText(text_id::kOpenTitle);
    dialog.pszTitle = open.c_str();
    dialog.pszOKButton = open.c_str();

    std::string folder = !lastOpenDir.empty() ? lastOpenDir : ProgramSettings().work;
    // A trailing '/' is added so that the pattern is appended as a file name inside the folder.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    dialog.szFullFile = folder + LoadText(text_id::kZipPattern);
    dialog.otherFilters = {kAllFiles};

    // Only a dialog that was shown and closed with OK changes the archive and lastOpenDir.
    if (WinFileDlg(HWND_DESKTOP, AppGlobals.hwndFrame, &dialog) != 0 && dialog.lReturn == DID_OK) {
        AppGlobals.ArchivePath.set(QuoteIfBlank(dialog.szFullFile));
        lastOpenDir = FolderOf(dialog.szFullFile);
    }
}

}  // namespace kelvo
