// Deleting the marked members from the current archive: one confirmation, one list file, one
// run of "zip -d".
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/services/command_line.h"

namespace kelvo {

// The command handler (Delete of the Edit menu, F7, toolbar and the record pop-up); main thread.
void DeleteMembers(HWND client);

// Members to delete as zip takes them: escaped as patterns (EscapeMemberPattern), one per line of
// the list file, except the names that hold a line break, which go on the command line.
struct DeleteNames {
    std::vector<std::string> listed;
    std::vector<std::string> words;
};
DeleteNames DeleteNamesOf(const std::vector<std::string>& exactNames);

// "zip -d ARCHIVE -@ [WORDS]" reading the names from the list file, both output streams merged.
// `archive` is in ArchivePath's form (quoted when it holds a blank).
ToolCommand DeleteCommand(const std::string& archive, const std::string& listFile,
                          const std::vector<std::string>& words = {});

// Starts the delete run for the progress dialog `progress`.
void StartDelete(HWND progress, const std::string& listFile,
                 const std::vector<std::string>& words = {});

}  // namespace kelvo
