// The extract command's words and its batches: what unzip is told for each run of an extraction.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/command_line.h"
#include "settings/settings_record.h"

namespace kelvo {

// A member's exact name (see ExactMarkedNames) as unzip must see it to match exactly that
// member: pattern characters escaped (EscapeMemberPattern), and a leading "-" too, since unzip
// reads words after the archive that begin with "-" as options ("\-x" matches the name "-x").
// A control character in the name reaches unzip as itself.
std::string MemberWord(std::string_view name);

// The target with a folder named after the archive: the archive's file name (`archive` in
// ArchivePath's form, its quotes dropped) without its last ".suffix", under the target after a
// "/" (the target alone when it is empty).
std::string TargetWithArchiveFolder(std::string_view target, std::string_view archive);

// Splits the marked names into the runs' batches as the command line's length is counted: a count
// that starts at the archive path's length + 1 and grows by each name's length + 1; a name that
// takes it above kBatchLimit starts a new batch, whose count starts at the archive path's and the
// target's lengths + the name's length + 5. `targetLength` is the target as the command line
// shows it (quoted when it holds a blank). No batch is empty.
inline constexpr std::size_t kBatchLimit = 1000;
std::vector<std::vector<std::string>> SplitIntoBatches(const std::vector<std::string>& names,
                                                       std::size_t archiveLength,
                                                       std::size_t targetLength);

// "unzip -V" (names are written whole), the option words of `options` (-f, -u, -o or -n, -j),
// the archive as one word (`archive` in ArchivePath's form), "-d" and the target as two words
// when a target is given, the member words as they are, and "-x" with the excluded words when there
// are any; both output streams merged. Member words from records go through MemberWord first; text
// the user typed as a pattern is passed as typed.
ToolCommand ExtractCommand(ExtractOptions options, std::string_view archive,
                           std::string_view target, const std::vector<std::string>& members,
                           const std::vector<std::string>& excluded = {});

}  // namespace kelvo
