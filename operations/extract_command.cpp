/*
 * Builds what unzip is told for each extraction run. MemberWord makes a record name match only
 * itself, TargetWithArchiveFolder derives a target folder named after the archive,
 * SplitIntoBatches cuts the names into runs by a counted command-line length, and ExtractCommand
 * assembles the words for one run.
 */
#include "operations/extract_command.h"

#include "operations/list_files.h"

namespace kelvo {

namespace {

std::string_view Unquoted(std::string_view name) {
    // Strips only a pair of enclosing quotes: `"a` is returned unchanged.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        return name.substr(1, name.size() - 2);
    }
    return name;
}

}  // namespace

std::string MemberWord(std::string_view name) {
    std::string word;
    word.reserve(name.size() + 1);
    // A backslash comes before the escaped name when it begins with "-".
    if (name.starts_with('-')) {
        word += '\\';
    }
    word += EscapeMemberPattern(name);
    return word;
}

// Example: target "/t" and archive `"/d/my file.zip"` give "/t/my file"; an empty target gives "my
// file"; "a.b.zip" loses only ".zip".
std::string TargetWithArchiveFolder(std::string_view target, std::string_view archive) {
    std::string_view name = Unquoted(archive);
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    std::string result(target);
    if (!result.empty() && !result.ends_with('/')) {
        result += '/';
    }
    result += name;
    return result;
}

std::vector<std::vector<std::string>> SplitIntoBatches(const std::vector<std::string>& names,
                                                       std::size_t archiveLength,
                                                       std::size_t targetLength) {
    std::vector<std::vector<std::string>> batches(1);
    // Example with archiveLength 20 and targetLength 0: the count starts at 21; a 500-character
    // name takes it to 522, a second to 1023, past kBatchLimit, so that name starts a new batch
    // counted at 20 + 0 + 500 + 5 = 525.
    std::size_t count = archiveLength + 1;
    for (const std::string& name : names) {
        count += name.size() + 1;
        if (count > kBatchLimit) {
            // A name that exceeds the limit in an empty batch stays in it, so a single long name
            // still gets a batch.
            if (!batches.back().empty()) {
                batches.emplace_back();
            }
            count = archiveLength + targetLength + name.size() + 5;
        }
        batches.back().push_back(name);
    }
    // Only an empty input leaves the last batch empty; it is dropped, giving no batches.
    if (batches.back().empty()) {
        batches.pop_back();
    }
    return batches;
}

ToolCommand ExtractCommand(ExtractOptions options, std::string_view archive,
                           std::string_view target, const std::vector<std::string>& members,
                           const std::vector<std::string>& excluded) {
    ToolCommand command;
    command.words.push_back("unzip");
    // Without -V unzip cuts a trailing ";" or ";1" (a version number on another system) from the
    // file it writes: "notes;1" would become "notes", over another member's file.
    command.words.push_back("-V");
    if (options.changed()) {
        command.words.push_back("-f");
    }
    if (options.changedOrNew()) {
        command.words.push_back("-u");
    }
    // Without overwrite, "-n" keeps existing files.
    command.words.push_back(options.overwrite() ? "-o" : "-n");
    if (options.junkPaths()) {
        command.words.push_back("-j");
    }
    command.words.emplace_back(Unquoted(archive));
    if (!target.empty()) {
        command.words.push_back("-d");
        command.words.emplace_back(target);
    }
    command.words.insert(command.words.end(), members.begin(), members.end());
    // "-x" goes after the member words, so it applies to the words that follow it.
    if (!excluded.empty()) {
        command.words.push_back("-x");
        command.words.insert(command.words.end(), excluded.begin(), excluded.end());
    }
    command.mergeStderr = true;
    return command;
}

}  // namespace kelvo
