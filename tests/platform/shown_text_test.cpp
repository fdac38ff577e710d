// Archiver output made showable: CR LF to LF, bytes that are not UTF-8 each shown as one
// character, and the same result whatever the blocks the output arrives in.
#include "platform/services/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

struct Case {
    const char* name;
    std::string bytes;
    std::string shown;
};

const std::vector<Case> kCases = {
    {"plain text", "abc\ndef\n", "abc\ndef\n"},
    {"CR LF lines", "a\r\nb\r\n", "a\nb\n"},
    {"a lone CR stays", "a\rb\r", "a\rb\r"},
    {"CR CR LF keeps one CR", "a\r\r\nb", "a\r\nb"},
    {"valid UTF-8 passes",
     "Gr\xC3\xB6\xC3\x9F"
     "e \xE6\x97\xA5 \xF0\x9F\x98\x80",
     "Gr\xC3\xB6\xC3\x9F"
     "e \xE6\x97\xA5 \xF0\x9F\x98\x80"},
    // Code page 437: 0x81 is u-umlaut, 0xE9 is Theta, 0xFF a no-break space.
    {"code page bytes", "M\x81hle \xE9\xFF", "M\xC3\xBChle \xCE\x98\xC2\xA0"},
    {"bad byte mid text is not the end", "a\x80z\nnext", "a\xC3\x87z\nnext"},
    {"lead byte without its continuation", "\xC3z", "\xE2\x94\x9Cz"},
    {"overlong form", "\xC0\xAF", "\xE2\x94\x94\xC2\xBB"},
    {"surrogate", "\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xE2\x8C\xA0\xC3\x89\xC3\x87\xC3\x87"},
    {"truncated at the end", "ok\xE6\x97", "ok\xC2\xB5\xC3\xB9"},
    {"NUL passes", std::string("a\0b", 3), std::string("a\0b", 3)},
};

TEST(ShownText, ConvertsWholeOutputs) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToShownText(c.bytes), c.shown);
    }
}

// Every split of each case into blocks of every size gives the same text as the whole.
TEST(ShownText, BlocksOfAnySizeGiveTheSameText) {
    for (const Case& c : kCases) {
        for (std::size_t size = 1; size <= c.bytes.size(); ++size) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(size));
            ShownText shown;
            std::string out;
            for (std::size_t at = 0; at < c.bytes.size(); at += size) {
                out += shown.Take(std::string_view(c.bytes).substr(at, size));
            }
            out += shown.Finish();
            EXPECT_EQ(out, c.shown);
        }
    }
}

}  // namespace
}  // namespace kelvo
