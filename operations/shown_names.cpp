/*
 * Turns names as unzip lists them back into exact member names. NameReadings expands each caret
 * pair into both the literal pair and the control character it may stand for, and MemberNameOf
 * asks a MemberExists callback which reading the archive holds. ExactNamesOf does this for a set
 * of names. It reads the full listing only when some name holds a caret pair, to find the names
 * that are listed more than once.
 */
#include "operations/shown_names.h"

#include <unordered_map>

#include "operations/extract_command.h"
#include "platform/services/command_line.h"
#include "platform/services/tool_run.h"

namespace kelvo {

namespace {

// The control character unzip writes as "^" followed by `next`, or 0 when it writes none so
// ("^@" too: a name never holds a NUL).
char ControlFor(char next) {
    // Example: 'J' (0x4A) gives 0x0A and '?' gives 0x7F, while '@' gives none.
    if ((next > '@' && next <= '_') || next == '?') {
        return static_cast<char>(next ^ 0x40);
    }
    return '\0';
}

bool IsCaretPair(std::string_view text, std::size_t i) {
    return text[i] == '^' && i + 1 < text.size() && ControlFor(text[i + 1]) != '\0';
}

}  // namespace

bool HoldsCaretForm(std::string_view shown) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (IsCaretPair(shown, i)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> NameReadings(std::string_view shown) {
    std::vector<std::string> readings{std::string()};
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!IsCaretPair(shown, i)) {
            for (std::string& reading : readings) {
                reading += shown[i];
            }
            continue;
        }
        // Each pair doubles the readings, so at most 16 are built; a fifth pair gives up.
        if (++pairs > kMostCaretReadings) {
            return {};
        }
        const std::size_t count = readings.size();
        // Trace of "a^Jb": {"a"} becomes {"a^J", "a" plus a line feed}, and then both take "b";
        // the copies are appended, so the literal reading stays first.
        for (std::size_t r = 0; r < count; ++r) {
            std::string control = readings[r] + ControlFor(shown[i + 1]);
            readings[r] += shown.substr(i, 2);
            readings.push_back(std::move(control));
        }
        // Skips the pair's second character: in "^^J" the first two characters make the pair
        // (0x1E), and the J stays plain.
        ++i;
    }
    return readings;
}

std::optional<std::string> MemberNameOf(std::string_view shown, bool listedOnce,
                                        const MemberExists& exists) {
    if (!HoldsCaretForm(shown)) {
        return std::string(shown);
    }
    if (!listedOnce) {
        return std::nullopt;
    }
    // Listed once, so at most one reading is a member: the first found is the one.
    for (std::string& reading : NameReadings(shown)) {
        if (exists(reading)) {
            return std::move(reading);
        }
    }
    return std::nullopt;
}

bool ArchiveHoldsMember(const std::string& archive, const std::string& name) {
    ToolCommand command;
    command.words = {"unzip", "-Z1", archive, MemberWord(name)};
    command.mergeStderr = true;
    ErrorOr<ToolRun> started = ToolRun::Start(command);
    if (!started) {
        return false;
    }
    std::string line;
    bool listed = false;
    // Stderr is merged, so a line may be an error message, which is why the exit status decides
    // too.
    while (started.Value().ReadLine(line)) {
        listed = true;
    }
    const ExitStatus status = started.Value().Finish();
    return listed && status.Exited() && status.Code() == 0;
}

ExactMemberNames ExactNamesOf(const std::vector<std::string>& shown, const ListedNames& listing,
                              const MemberExists& exists) {
    std::unordered_map<std::string_view, std::size_t> listed;
    for (const std::string& name : shown) {
        if (HoldsCaretForm(name)) {
            listed.emplace(name, 0);
        }
    }
    if (!listed.empty()) {
        for (const std::string& name : listing()) {
            if (auto found = listed.find(std::string_view(name)); found != listed.end()) {
                ++found->second;
            }
        }
    }
    ExactMemberNames result;
    for (const std::string& name : shown) {
        const auto found = listed.find(name);
        // A count of 0 (the name is no longer listed) also counts as once, so its readings are
        // still checked against the archive.
        const bool once = found == listed.end() || found->second <= 1;
        if (std::optional<std::string> exact = MemberNameOf(name, once, exists)) {
            result.names.push_back(std::move(*exact));
        } else {
            result.unclear.push_back(name);
        }
    }
    return result;
}

}  // namespace kelvo
