// Any member name through the builders that hand names to the archivers: the delete command's
// words, the escaped pattern and the list file's lines. An escaped name, read back by a matcher
// that follows the archivers' wildcard rules, matches that name and no other; every name reaches
// its list file as one line of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "operations/delete_members.h"
#include "operations/extract_command.h"
#include "operations/list_files.h"
#include "pattern_matcher.h"

namespace {

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    Require(start == text.size());  // every line ended
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Names are separated by NUL bytes: a name can hold anything else.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names;
    for (std::size_t start = 0; start <= input.size();) {
        std::size_t end = input.find('\0', start);
        if (end == std::string_view::npos) {
            end = input.size();
        }
        names.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }

    std::vector<std::string> patterns;
    for (const std::string& name : names) {
        const std::string pattern = kelvo::EscapeMemberPattern(name);
        Require(kelvo::fuzz::Matches(pattern, name));
        for (const std::string& other : names) {
            Require(kelvo::fuzz::Matches(pattern, other) == (other == name));
        }
        // A neighbour that differs in one place is never matched.
        if (!name.empty()) {
            std::string neighbour = name;
            neighbour.back() = static_cast<char>(neighbour.back() ^ 1);
            Require(!kelvo::fuzz::Matches(pattern, neighbour));
            Require(!kelvo::fuzz::Matches(pattern, name + "x"));
            Require(!kelvo::fuzz::Matches(pattern, name.substr(0, name.size() - 1)));
        }
        patterns.push_back(pattern);

        // The word handed to unzip after the archive: never an option, and the same matches.
        const std::string word = kelvo::MemberWord(name);
        Require(!word.starts_with('-'));
        for (const std::string& other : names) {
            Require(kelvo::fuzz::Matches(word, other) == (other == name));
        }
    }

    std::ostringstream list;
    const bool written = kelvo::WriteListFileNames(list, patterns);
    bool lineBreak = false;
    for (const std::string& pattern : patterns) {
        lineBreak = lineBreak || pattern.find('\n') != std::string::npos;
    }
    Require(written == !lineBreak);
    Require(written ? Lines(list.str()) == patterns : list.str().empty());

    // The archive reaches zip as one word, never as an option, whatever its name holds.
    const std::string archive = "/archives/" + names.front();
    const kelvo::ToolCommand command = kelvo::DeleteCommand(archive, "/run/list.1");
    Require(command.words.size() == 4);
    Require(command.words[0] == "zip" && command.words[1] == "-d" && command.words[3] == "-@");
    Require(command.words[2].front() == '/');
    Require(command.stdinFile == "/run/list.1");
    return 0;
}
