// The Extract dialog (template dialog_id::kExtract): where to, which members and how; its
// "Extract" starts unzip under one progress dialog.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace kelvo {

// The creation parameter of a dialog opened for a folder (members dropped on it): the target
// it offers, and the dialog may extract at once without showing itself (ExtractShowDialog 0).
struct ExtractTargetFolder {
    std::string folder;
};

// The command handler (Extract of the Edit menu, F6, toolbar and the record pop-up); opens the
// dialog with the default target while an archive is open. Main thread.
void ExtractFiles(HWND client);

// Opens the dialog for `folder` on the main thread: posts UM_EXTRACTTO to the client, which
// hands the folder to ExtractToFolder.
void PostExtractTo(HWND client, std::string folder);
// UM_EXTRACTTO: mp1 is the folder posted by PostExtractTo, released here.
void ExtractToFolder(HWND client, MPARAM mp1);

MRESULT ExtractDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace kelvo
