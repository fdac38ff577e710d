// Adding files to the current archive: the Add dialog (template 2200), its list file and one
// run of "zip ... -@".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/services/command_line.h"
#include "settings/settings_record.h"

namespace kelvo {

// The Add dialog's creation parameter for files dropped on the main window: their full names.
// With the Add setting's AddShowDialog 0 they are added at once and the dialog is never shown.
struct AddDropList {
    std::vector<std::string> names;
};

// The command handler (Add of the Edit menu, F5, toolbar): the dialog, while an archive is
// open; main thread.
void AddFilesCommand(HWND client);

// Runs the Add dialog owned by the main client, with the dropped names or none.
void ShowAddDialog(const AddDropList* dropped);

// Files dropped on the main window (UM_ADDDROPPED): with no archive open the user names a new
// one first (Cancel ends it), then the Add dialog with the names. The list is released here.
void AddDroppedFiles(std::unique_ptr<AddDropList> dropped);

MRESULT AddDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// "zip OPTIONS ARCHIVE -@" reading the names from the list file, both output streams merged.
// `archive` is in ArchivePath's form (quoted when it holds a blank).
ToolCommand AddCommand(const AddOptions& options, const std::string& archive,
                       const std::string& listFile);

// Starts the add run for the progress dialog `progress`.
void StartAdd(HWND progress, const std::string& listFile, const AddOptions& options);

}  // namespace kelvo
