/*
 * Decides whether marked members are few and small enough to stage, then extracts them into a new
 * staging folder. It runs unzip to the end and lists what appeared at the top of that folder.
 */
#include "dragdrop/staged_members.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "operations/extract_command.h"
#include "platform/services/staging_folders.h"
#include "platform/services/tool_run.h"
#include "settings/settings_record.h"

namespace kelvo {

bool FitsForStaging(const std::vector<MarkedMember>& members) {
    // An empty list is never staged.
    if (members.empty() || members.size() > kStagedMembersLimit) {
        return false;
    }
    std::uint64_t total = 0;
    for (const MarkedMember& member : members) {
        total += member.length;
        // The check stops at the first member that passes the limit: three members of 6 MiB give
        // 12, then 18 MiB, and fail at the third.
        if (total > kStagedBytesLimit) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> StageMembers(std::string_view archive,
                                      const std::vector<MarkedMember>& members,
                                      const std::string& parent) {
    const std::string folder = NewStagingFolder(parent);
    if (folder.empty() || members.empty()) {
        return {};
    }
    std::vector<std::string> words;
    words.reserve(members.size());
    for (const MarkedMember& member : members) {
        words.push_back(MemberWord(member.name));
    }
    ExtractOptions options;  // into a fresh folder: nothing to overwrite or freshen
    options.word = 0;
    if (ErrorOr<ToolRun> run = ToolRun::Start(ExtractCommand(options, archive, folder, words));
        run) {
        std::string line;
        // All of unzip's output is read and dropped, so it can run to the end before Finish.
        while (run->ReadLine(line)) {
        }
        run->Finish();
    }
    std::vector<std::string> made;
    std::error_code error;
    // If the folder cannot be read, the error is kept in error_code and the list stays empty
    // rather than throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        made.push_back(entry.path().string());
    }
    std::sort(made.begin(), made.end());
    return made;
}

}  // namespace kelvo
