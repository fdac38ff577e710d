/*
 * Deletes the marked members: after a Yes to the confirmation, the exact marked names are split
 * into escaped patterns for the list file and command-line words for names holding a line break.
 * The list is written and closed, and only when it was written whole does "zip -d ARCHIVE -@"
 * start under a progress dialog, with the extra words after "-@".
 */
#include "operations/delete_members.h"

#include <optional>

#include "catalogue/member_record.h"
#include "operations/extract_command.h"
#include "operations/list_files.h"
#include "operations/member_records.h"
#include "operations/progress_dialog.h"
#include "operations/run_monitor.h"
#include "platform/core/container_api.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/load_text.h"
#include "shell/message_boxes.h"
#include "shell/program_entry.h"

namespace kelvo {

namespace {

constexpr USHORT kRelist = 1;

bool Confirmed() {
    return WinMessageBox(HWND_DESKTOP, AppGlobals.hwndFrame,
                         LoadText(text_id::kDeleteMarkedQuestion).c_str(),
                         LoadText(text_id::kAttentionTitle).c_str(), 1,
                         MB_YESNO | MB_ICONQUESTION) == MBID_YES;
}

bool BreaksLine(const std::string& name) {
    return name.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

DeleteNames DeleteNamesOf(const std::vector<std::string>& exactNames) {
    DeleteNames names;
    // A name with a line break cannot be one line of the list file, so it goes on the command line
    // as a MemberWord instead.
    for (const std::string& name : exactNames) {
        if (BreaksLine(name)) {
            names.words.push_back(MemberWord(name));
        } else {
            names.listed.push_back(EscapeMemberPattern(name));
        }
    }
    return names;
}

ToolCommand DeleteCommand(const std::string& archive, const std::string& listFile,
                          const std::vector<std::string>& words) {
    // The archive is a full path, so it can never be read as an option.
    ToolCommand command;
    command.words = {"zip", "-d", WithoutEnclosingQuotes(archive), "-@"};
    // Extra member words follow "-@", so zip takes them in addition to the list file's names.
    command.words.insert(command.words.end(), words.begin(), words.end());
    command.stdinFile = listFile;
    command.mergeStderr = true;    // zip's complaints on either stream reach the report
    command.outliveReader = true;  // should we end halfway, zip still puts the new archive in place
    return command;
}

void StartDelete(HWND progress, const std::string& listFile,
                 const std::vector<std::string>& words) {
    StartRun(progress, DeleteCommand(AppGlobals.ArchivePath.get(), listFile, words));
}

void DeleteMembers(HWND) {
    if (!Confirmed()) {
        return;
    }
    const DeleteNames names = DeleteNamesOf(ExactMarkedNames(
        AppGlobals.hwndContainer, AppGlobals.ArchivePath.get(), AppGlobals.hwndFrame));
    // Nothing marked, or no exact names found: no list file and no run.
    if (names.listed.empty() && names.words.empty()) {
        return;
    }
    std::optional<ListFile> file = CreateListFile(AskRetry);
    if (!file) {
        return;
    }
    const bool written = WriteListFileNames(file->stream, names.listed);
    file->stream.close();
    // The stream is checked after close as well as the write result, so a failure while closing
    // also stops the delete.
    if (!written || !file->stream) {
        // Not written whole: deleting only part of the marked members would be wrong.
        ShowErrorBox(LoadText(text_id::kDiskTrouble));
        return;
    }
    HWND progress = OpenProgressDialog(kRelist, text_id::kDeleteProgressTitle);
    StartDelete(progress, file->name, names.words);
    AllRunsStarted(progress);
}

}  // namespace kelvo
