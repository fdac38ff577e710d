#include "platform/services/command_line.h"

#include <cstddef>

namespace kelvo {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads one word starting at `pos` up to the next blank outside quotes, removing the quotes.
// `stopAtRedirect` ends the word at an unquoted `<` too. `quoted` tells whether any part was
// quoted, so `"2>&1"` stays a word.
std::string ReadWord(std::string_view text, std::size_t& pos, bool stopAtRedirect, bool& quoted) {
    std::string word;
    bool inQuotes = false;
    quoted = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            inQuotes = !inQuotes;
            quoted = true;
        } else if (!inQuotes && IsBlank(c)) {
            break;
        } else if (!inQuotes && stopAtRedirect && c == '<') {
            // A `<` with nothing after it but blanks names no file: keep it as a character.
            std::size_t next = pos + 1;
            while (next < text.size() && IsBlank(text[next])) {
                ++next;
            }
            if (next < text.size()) {
                break;
            }
            word += c;
        } else {
            word += c;
        }
    }
    return word;
}

}  // namespace

ToolCommand SplitCommandLine(std::string_view text) {
    ToolCommand result;
    std::size_t pos = 0;
    while (true) {
        while (pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
        if (pos >= text.size()) {
            break;
        }
        if (text[pos] != '<') {
            bool quoted = false;
            const std::size_t start = pos;
            std::string word = ReadWord(text, pos, true, quoted);
            if (!quoted && word == "2>&1") {
                result.mergeStderr = true;
            } else if (quoted || pos > start) {
                result.words.push_back(std::move(word));
            }
            if (pos >= text.size() || text[pos] != '<') {
                continue;
            }
        }
        // At an unquoted `<` that has a file name after it (ReadWord kept it otherwise).
        ++pos;
        while (pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
        if (pos >= text.size()) {
            result.words.emplace_back("<");  // a lone trailing `<` names no file
            break;
        }
        bool quoted = false;
        result.stdinFile = ReadWord(text, pos, false, quoted);
    }
    return result;
}

}  // namespace kelvo
