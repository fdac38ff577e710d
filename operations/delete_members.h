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

// The names of the marked records of `container`, in container order, escaped as patterns for
// the archiver (EscapeMemberPattern).
std::vector<std::string> MarkedMemberPatterns(HWND container);

// "zip -d ARCHIVE -@" reading the names from the list file, both output streams merged.
// `archive` is in ArchivePath's form (quoted when it holds a blank).
ToolCommand DeleteCommand(const std::string& archive, const std::string& listFile);

// Starts the delete run for the progress dialog `progress`.
void StartDelete(HWND progress, const std::string& listFile);

}  // namespace kelvo
