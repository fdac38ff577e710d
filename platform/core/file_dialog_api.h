// The standard file dialog: the screen's own dialog for choosing existing files or a name to save
// under. It is modal on the calling thread, as a message box is: a nested message loop runs while
// the user chooses, and the owner's frame is disabled meanwhile.
#pragma once

#include <string>
#include <vector>

#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"

namespace kelvo {

// FILEDLG flags (fl).
constexpr ULONG FDS_CENTER = 0x0001;         // centred over the owner (else the screen)
constexpr ULONG FDS_HELPBUTTON = 0x0002;     // a Help button: WM_HELP to the hook procedure
constexpr ULONG FDS_OPEN_DIALOG = 0x0004;    // choose existing files (the default)
constexpr ULONG FDS_SAVEAS_DIALOG = 0x0008;  // choose a name to save under
constexpr ULONG FDS_MULTIPLESEL = 0x0010;    // open dialogs: several files at once

// Why a file dialog could not run (lSRC).
constexpr LONG FDS_SUCCESSFUL = 0;
constexpr LONG FDS_ERR_INVALID_PARAMETERS = 1;  // no record, or cbSize is not sizeof(FILEDLG)
constexpr LONG FDS_ERR_DIALOG_LOAD_ERROR = 2;   // the dialog's window could not be made

// The id of the file dialog's Help button; WM_HELP from it carries the id in mp1.
constexpr USHORT DID_HELP_PB = 0x0102;

struct FILEDLG {
    ULONG cbSize = 0;            // sizeof(FILEDLG)
    ULONG fl = 0;                // FDS_*
    LONG lReturn = 0;            // out: DID_OK when the user chose, else DID_CANCEL
    LONG lSRC = 0;               // out: FDS_SUCCESSFUL, or why the dialog could not run
    PCSZ pszTitle = nullptr;     // nullptr: "Open" or "Save as"
    PCSZ pszOKButton = nullptr;  // nullptr: "OK"
    // The dialog window's procedure: it gets the messages first and passes what it does not
    // handle to WinDefFileDlgProc. WM_HELP comes for the Help button and F1. The dialog's
    // QWL_USER window word holds the address of this record. nullptr: WinDefFileDlgProc alone.
    PFNWP pfnDlgProc = nullptr;
    // The folder the dialog starts in when szFullFile names none; nullptr or empty: the current
    // folder.
    PCSZ pszIDrive = nullptr;
    // In: the start folder, "/", and a pattern ("/home/u/arc/*.zip"); a pattern alone ("*.zip")
    // starts in pszIDrive or the current folder; a name without wildcards starts with that name
    // filled in. Out, on DID_OK: the chosen file's fully qualified name (the first one chosen).
    std::string szFullFile;
    // In: patterns the user may switch the list to, after the one szFullFile names (which stays
    // first and is shown at the start), such as "*" for all files.
    std::vector<std::string> otherFilters;
    ULONG ulFQFCount = 0;  // out, on DID_OK: how many files were chosen
    // Out, on DID_OK with FDS_MULTIPLESEL: the fully qualified names of every chosen file, in the
    // order the user gave them. WinFreeFileDlgList empties it.
    std::vector<std::string> papszFQFilename;
};

// Runs the dialog and returns when the user has chosen or cancelled: a non-zero handle (the
// dialog's window, which no longer exists), with the answer in fild->lReturn; 0 when the dialog
// could not run (fild->lSRC says why). Any thread may ask; a thread without a queue gets one
// for as long as the dialog is open.
HWND WinFileDlg(HWND parent, HWND owner, FILEDLG* fild);
// The default processing of the file dialog's messages: WM_COMMAND DID_OK takes the user's
// choice into the record and ends the dialog, DID_CANCEL and WM_CLOSE end it with DID_CANCEL,
// WM_HELP does nothing.
MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Empties the list of chosen names that a multiple-selection dialog filled.
BOOL WinFreeFileDlgList(std::vector<std::string>& names);

}  // namespace kelvo
