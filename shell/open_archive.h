// Choosing an existing archive in the file dialog.
#pragma once

#include <string>

#include "platform/core/file_dialog_api.h"

namespace kelvo {

// Fills the record for an open dialog: centred, with a Help button, the hook below.
void InitFileDlg(FILEDLG& dialog);

// The file dialog's hook: Help shows the open dialog's help panel.
MRESULT FileDlgHookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the Open dialog in `lastOpenDir` (else the default load folder, else the current
// folder); a chosen file becomes the archive and its folder `lastOpenDir`. Cancel keeps both.
void OpenArchiveDialog(std::string& lastOpenDir);

// The folder part of a fully qualified name, without its last "/" ("/" for a file in the root).
std::string FolderOf(const std::string& file);

}  // namespace kelvo
