// Splits an archiver command line into words without a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

struct CommandLine {
    std::vector<std::string> words;  // words[0] is the program
    std::string stdinFile;           // empty: standard input is /dev/null
    bool mergeStderr = false;        // the line held `2>&1`
};

// Blanks (space, tab) outside double quotes separate words; double quotes group and are removed.
// Nothing else is special: `$`, backquotes, `;`, `|`, `>`, `*`, `?`, `[` and backslashes reach the
// word as written, so a member name can never run a command. Outside quotes, a word that is just
// `2>&1` merges standard error into the output, and `<file` (glued to a word or not, the file name
// possibly quoted) takes standard input from the file; a `<` with no file name after it is kept.
CommandLine SplitCommandLine(std::string_view text);

}  // namespace kelvo
