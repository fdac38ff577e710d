// The command line: what a run is asked for, read before anything else is made.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// What a run does: open the window, or answer on the console and end.
enum class CommandAction { kRun, kHelp, kVersion, kRefuse };

// What the command line asks for (the arguments after the program's name).
struct CommandLine {
    std::string iniDir;   // after an exact "-i"
    std::string archive;  // fully qualified, in command-line form: quoted when it holds a blank
    CommandAction action = CommandAction::kRun;
    std::string problem{};  // kRefuse: the message for the user
    bool operator==(const CommandLine&) const = default;
};

// "-i FOLDER" first, then the archive's word: a file name, a local file URI, "--help" or
// "--version". Further words are ignored.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// A word written as a URI ("scheme://..." or "file:..."): the local file it names, or why it
// names none. `isUri` is false for every other word, which is a file name as it stands.
struct UriReading {
    bool isUri = false;
    std::string fileName;  // percent-decoded; empty when refused
    std::string problem;   // the reason when refused
};
UriReading ReadFileUri(std::string_view word);

// Prints what a run that asks for no window asks for (usage, version, or the problem) and gives
// its exit code; nothing and no code when the window must open.
std::optional<int> AnswerWithoutWindow(const CommandLine& command, std::ostream& out,
                                       std::ostream& err);

// The program's version, as the product information shows it.
std::string_view ProgramVersion();

// Exit codes of a run that ends without a window.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUsage = 2;

}  // namespace kelvo
