// An archiver command as argument words, and the splitter that makes it from a line of text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// A program's argument words and its redirections: what the splitter makes of a command line's
// text, or what a caller builds word by word, so that a member name reaches the program as
// exactly one argument whatever it holds (a double quote, a tab, a `<`).
struct ToolCommand {
    std::vector<std::string> words{};  // words[0] is the program
    std::string stdinFile{};           // empty: standard input is /dev/null
    bool mergeStderr = false;          // standard error into the output, as `2>&1` asks
    // The program finishes its work even once nobody reads its output (our process ended): a
    // write to the closed pipe fails instead of ending it. For a program that rewrites a file in
    // place and would otherwise leave it half done.
    bool outliveReader = false;
};

// Blanks (space, tab) outside double quotes separate words; double quotes group and are removed.
// Nothing else is special: `$`, backquotes, `;`, `|`, `>`, `*`, `?`, `[` and backslashes reach the
// word as written, so a member name can never run a command. Outside quotes, a word that is just
// `2>&1` merges standard error into the output, and `<file` (glued to a word or not, the file name
// possibly quoted) takes standard input from the file; a `<` with no file name after it is kept.
ToolCommand SplitCommandLine(std::string_view text);

}  // namespace kelvo
