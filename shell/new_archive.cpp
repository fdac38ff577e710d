/*
 * Runs the dialog that names a new archive. The entry field is checked on every change to enable
 * OK. On OK, TakeName turns the text into a fully qualified name ending in ".zip", checks its
 * folder, and asks before replacing an existing file. It then makes that name the current archive
 * and clears the listings, container, toolbar and status line. No archive file is created here; an
 * existing one is deleted.
 */
#include "shell/new_archive.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "operations/list_files.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "platform/services/dos.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/help_requests.h"
#include "shell/listing_requests.h"
#include "shell/load_text.h"
#include "shell/message_boxes.h"
#include "shell/program_entry.h"
#include "shell/status_line.h"
#include "shell/toolbar.h"

namespace kelvo {

namespace {

constexpr USHORT kEntry = dialog_id::kNameEntryField;
constexpr USHORT kLabel = dialog_id::kNameEntryLabel;
constexpr ULONG kNameLimit = 260;

// The buffer holds kNameLimit characters and the NUL. The returned length trims it to the text, so
// an empty field gives "".
std::string EntryText(HWND dialog) {
    std::string text(kNameLimit + 1, '\0');
    ULONG length = WinQueryDlgItemText(dialog, kEntry, static_cast<LONG>(text.size()), text.data());
    text.resize(length);
    return text;
}

bool IsFolder(const std::string& folder) {
    // With hard errors off, a drive that is not ready makes the query fail instead of raising a
    // system prompt. They are turned back on before returning.
    DosError(FERR_DISABLEHARDERR);
    FILESTATUS3 status;
    bool folderExists =
        DosQueryPathInfo(folder.c_str(), FIL_STANDARD, &status, sizeof status) == NO_ERROR &&
        (status.attrFile & FILE_DIRECTORY) != 0;
    DosError(FERR_ENABLEHARDERR);
    return folderExists;
}

bool FileExists(const std::string& name) {
    FILESTATUS3 status;
    return DosQueryPathInfo(name.c_str(), FIL_STANDARD, &status, sizeof status) == NO_ERROR;
}

// OK: true when the name was taken and the dialog may close.
bool TakeName(HWND dialog) {
    // Fully qualified: the title shows where the archive will be, and a name that begins with
    // "-" can never reach an archiver as an option.
    const std::string name = QueryFullName(WithZipSuffix(EntryText(dialog)));
    // Only the part up to and including the last '/' is checked: "/data/new/a.zip" needs
    // "/data/new/" to be an existing folder.
    if (std::size_t slash = name.rfind('/'); slash != std::string::npos) {
        if (!IsFolder(name.substr(0, slash + 1))) {
            ShowErrorBox(LoadText(text_id::kPathInaccessible));
            return false;
        }
    }
    if (FileExists(name)) {
        // MB_DEFBUTTON2 makes No the default, so Enter keeps the existing file.
        ULONG answer = WinMessageBox(
            HWND_DESKTOP, AppGlobals.hwndFrame, LoadText(text_id::kOverwriteQuestion).c_str(),
            LoadText(text_id::kAttentionTitle).c_str(), 1, MB_YESNO | MB_WARNING | MB_DEFBUTTON2);
        if (answer != MBID_YES) {
            return false;
        }
        // The old file is deleted at once, so the chosen name starts with no archive behind it.
        std::remove(name.c_str());
    }
    // Listings of the previous archive are dropped before the current archive changes.
    AbandonListings();
    // The current archive and the new-archive name are both set to the same text.
    AppGlobals.ArchivePath.set(QuoteIfBlank(name));
    AppGlobals.szNewArchive.set(QuoteIfBlank(name));
    UpdateTitle();
    // Removes and frees every record of the old archive and redraws the container.
    WinSendMsg(AppGlobals.hwndContainer, CM_REMOVERECORD, nullptr,
               MPFROM2SHORT(0, CMA_FREE | CMA_INVALIDATE));
    UpdateToolbar();
    AppGlobals.szStatus.clear();
    InvalidateStatusLine();
    return true;
}

}  // namespace

std::string WithZipSuffix(const std::string& name) {
    const std::string suffix = ".zip";
    // The test runs on a lowercased copy of the last four characters. "Data.ZIP" is returned as it
    // is, "data" becomes "data.zip", and "zip", shorter than the suffix, becomes "zip.zip".
    if (name.size() >= suffix.size()) {
        std::string end = name.substr(name.size() - suffix.size());
        std::transform(end.begin(), end.end(), end.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (end == suffix) {
            return name;
        }
    }
    return name + suffix;
}

MRESULT NewArchiveDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            WinSetWindowText(hwnd, LoadText(text_id::kNewArchiveTitle).c_str());
            WinSetDlgItemText(hwnd, kLabel, LoadText(text_id::kNameLabel).c_str());
            // The same limit as the buffer EntryText reads into.
            WinSendDlgItemMsg(hwnd, kEntry, EM_SETTEXTLIMIT, MPFROMSHORT(kNameLimit), nullptr);
            return nullptr;
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == kEntry && SHORT2FROMMP(mp1) == EN_CHANGE) {
                // OK is enabled only while the field holds something other than blanks.
                bool named = EntryText(hwnd).find_first_not_of(' ') != std::string::npos;
                WinEnableControl(hwnd, DID_OK, named ? TRUE : FALSE);
            }
            return nullptr;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case DID_OK:
                    // A refused name leaves the dialog open for another try.
                    if (TakeName(hwnd)) {
                        WinDismissDlg(hwnd, 1);
                    }
                    return nullptr;
                case DID_CANCEL:
                    WinDismissDlg(hwnd, 0);
                    return nullptr;
                default:
                    // Returning here keeps WinDefDlgProc from dismissing the dialog on any other
                    // command.
                    return nullptr;
            }
        case WM_HELP:
            DisplayHelpPanel(panel_id::kNew);
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
