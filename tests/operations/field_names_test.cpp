/*
 * Checks that SplitFieldNames cuts text only at blanks outside double quotes, drops the quotes
 * while joining the text around them into one name, runs an unclosed quote to the end, yields no
 * name for empty quotes, and keeps UTF-8 bytes whole.
 */
#include "operations/field_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

struct FieldCase {
    const char* text;
    std::vector<std::string> names;
};

TEST(FieldNamesTest, SplitsAtBlanksOutsideQuotes) {
    const FieldCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"a.txt", {"a.txt"}},
        {" /d/a.txt  /d/b.txt ", {"/d/a.txt", "/d/b.txt"}},
        {" \"/d/my file.txt\" /d/b", {"/d/my file.txt", "/d/b"}},
        {"*.TXT", {"*.TXT"}},
        {"a\tb", {"a\tb"}},  // only the blank separates
        {"$HOME `x` -r", {"$HOME", "`x`", "-r"}},
        {"\"\" a", {"a"}},
        {"\"open ended", {"open ended"}},
        {"x\"y z\"w", {"xy zw"}},
        {"\xc3\xa4 \xe2\x82\xac", {"\xc3\xa4", "\xe2\x82\xac"}},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(SplitFieldNames(c.text), c.names) << "text: [" << c.text << "]";
    }
}

}  // namespace
}  // namespace kelvo
