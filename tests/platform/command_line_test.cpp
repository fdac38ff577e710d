#include "platform/services/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> words;
    std::string stdinFile;
    bool mergeStderr;
};

TEST(SplitCommandLine, Table) {
    const SplitCase cases[] = {
        // Blanks separate words; runs of blanks and tabs count once.
        {"unzip -qv x.zip", {"unzip", "-qv", "x.zip"}, "", false},
        {"  unzip\t-qv \t x.zip  ", {"unzip", "-qv", "x.zip"}, "", false},
        {"", {}, "", false},
        {" \t ", {}, "", false},
        // Double quotes group and are removed, also in the middle of a word.
        {R"(unzip -qv "a b.zip" 2>&1)", {"unzip", "-qv", "a b.zip"}, "", true},
        {R"(zip "my dir/x.zip" a" "b)", {"zip", "my dir/x.zip", "a b"}, "", false},
        {R"(unzip -d "" x.zip)", {"unzip", "-d", "", "x.zip"}, "", false},
        {R"(unzip "unterminated quote)", {"unzip", "unterminated quote"}, "", false},
        // Nothing else is special: the shell's characters reach the word as written.
        {R"(printf %s $HOME `id` $(id) a;b a|b a>b * ? [ab] a&b ~ 'q' #c)",
         {"printf", "%s", "$HOME", "`id`", "$(id)", "a;b", "a|b", "a>b", "*", "?", "[ab]", "a&b",
          "~", "'q'", "#c"},
         "",
         false},
        // A backslash is kept and escapes nothing, not even a quote.
        {R"(unzip x.zip a\[1\].txt C:\dir\ )",
         {"unzip", "x.zip", R"(a\[1\].txt)", R"(C:\dir\)"},
         "",
         false},
        {R"(unzip "a\" b)", {"unzip", R"(a\)", "b"}, "", false},
        // `2>&1` merges only as a word of its own outside quotes.
        {"unzip -l x.zip 2>&1", {"unzip", "-l", "x.zip"}, "", true},
        {"2>&1 unzip -l x.zip", {"unzip", "-l", "x.zip"}, "", true},
        {R"(unzip "2>&1")", {"unzip", "2>&1"}, "", false},
        {"unzip x2>&1 2>&1x", {"unzip", "x2>&1", "2>&1x"}, "", false},
        {"unzip 2>/dev/null", {"unzip", "2>/dev/null"}, "", false},
        // `<file` redirects standard input, glued to a word or standing apart.
        {"zip -d x.zip -@<list", {"zip", "-d", "x.zip", "-@"}, "list", false},
        {"zip -d x.zip<list", {"zip", "-d", "x.zip"}, "list", false},
        {"zip -d x.zip -@ < list 2>&1", {"zip", "-d", "x.zip", "-@"}, "list", true},
        {"zip -d x.zip -@ <list extra", {"zip", "-d", "x.zip", "-@", "extra"}, "list", false},
        {R"(zip -d "a b.zip" -@<"my list" 2>&1)", {"zip", "-d", "a b.zip", "-@"}, "my list", true},
        {R"(zip -@<"/tmp/x y/list"z)", {"zip", "-@"}, "/tmp/x y/listz", false},
        {"<in cat", {"cat"}, "in", false},
        // Inside quotes `<` is an ordinary character.
        {R"(unzip x.zip "a<b.txt")", {"unzip", "x.zip", "a<b.txt"}, "", false},
        {R"(unzip x.zip "a"<b)", {"unzip", "x.zip", "a"}, "b", false},
        // A `<` without a file name after it names nothing and stays.
        {"unzip x.zip a<", {"unzip", "x.zip", "a<"}, "", false},
        {"unzip x.zip <  ", {"unzip", "x.zip", "<"}, "", false},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        const ToolCommand line = SplitCommandLine(c.text);
        EXPECT_EQ(line.words, c.words);
        EXPECT_EQ(line.stdinFile, c.stdinFile);
        EXPECT_EQ(line.mergeStderr, c.mergeStderr);
    }
}

}  // namespace
}  // namespace kelvo
