// The Add dialog's "Files:" field as names for zip's list, and zip's option words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/add_files.h"

namespace kelvo {
namespace {

using Names = std::vector<std::string>;

TEST(FilesFieldTest, ChosenNamesShowAsTheyAreOrQuotedAndReadBackAsThemselves) {
    // Names a file dialog can give: each must come back exactly, whatever it holds.
    const Names chosen = {
        "/d/plain.txt",   "/d/my file.txt", "/d/say \"hi\".txt", "/d/\"q\" x.txt", "/d/$HOME.txt",
        "/d/`id`.txt",    "/d/-r",          "/d/a[1]*?.txt",     "/d/größe.txt",   "/d/tab\there",
        "/d/two  blanks", "/d/ends blank ", "/d/\"whole\"",
    };
    FilesField field;
    EXPECT_EQ(field.append(chosen), chosen.size());
    EXPECT_EQ(field.names(), chosen);
    // The field shows a blank before each name, and names with a blank in double quotes.
    FilesField two;
    two.append({"/d/a.txt", "/d/b c.txt"});
    EXPECT_EQ(two.text, " /d/a.txt \"/d/b c.txt\"");
}

TEST(FilesFieldTest, TypedTextIsSplitAtBlanksOutsideQuotesBesideChosenNames) {
    struct Case {
        const char* how;
        Names chosen;
        std::string edit;  // replaces the field's text after the choice ("" keeps it)
        Names names;
    };
    const Case cases[] = {
        {"typed only", {}, "a.txt \"b c.txt\"  d", {"a.txt", "b c.txt", "d"}},
        {"typed after chosen", {"/d/x \"y\".txt"}, "", {"/d/x \"y\".txt"}},
        {"chosen then typed",
         {"/d/\"q\".txt"},
         " /d/\"q\".txt more.txt",
         {"/d/\"q\".txt", "more.txt"}},
        {"typed before chosen", {"/d/a b.txt"}, "first \"/d/a b.txt\"", {"first", "/d/a b.txt"}},
        // An edited chosen name is the user's text now.
        {"chosen name edited", {"/d/\"q\".txt"}, " /d/\"q\".txtx", {"/d/q.txtx"}},
        {"chosen name removed", {"/d/\"q\".txt"}, " other", {"other"}},
        {"blanks only", {}, "   ", {}},
    };
    for (const Case& c : cases) {
        FilesField field;
        field.append(c.chosen);
        if (!c.edit.empty()) {
            field.text = c.edit;
        }
        EXPECT_EQ(field.names(), c.names) << c.how;
    }
}

TEST(FilesFieldTest, NamesThatWouldPassTheLimitAreNotAppended) {
    FilesField field;
    field.text = std::string(kFilesFieldLimit - 12, 'x');
    // " /d/ten.txt" is 11 characters: it fits; the next does not, nor any after it.
    EXPECT_EQ(field.append({"/d/ten.txt", "/d/b.txt", "/c"}), 1u);
    EXPECT_EQ(field.text.size(), kFilesFieldLimit - 1);
    EXPECT_EQ(field.chosen.size(), 1u);
    FilesField exact;
    exact.text = std::string(kFilesFieldLimit - 11, 'x');
    EXPECT_EQ(exact.append({"/d/ten.txt"}), 1u);
    EXPECT_EQ(exact.text.size(), kFilesFieldLimit);
}

TEST(FilesFieldTest, LineBreaksInNamesAreFound) {
    EXPECT_FALSE(AnyNameHasLineBreak({"a", "b c", "tab\t"}));
    EXPECT_TRUE(AnyNameHasLineBreak({"a", "line\nbreak"}));
    EXPECT_TRUE(AnyNameHasLineBreak({"cr\r"}));
}

TEST(AddOptionWordsTest, WordsComeInZipsOrder) {
    struct Case {
        std::uint16_t word;
        Names words;
    };
    const Case cases[] = {
        {0x0400, {}},      // the defaults
        {0x4400, {}},      // with "show dialog"
        {0x0000, {"-1"}},  // level 1
        {0x0800, {"-9"}},  // level 3
        {0x0C00, {}},      // a level no control offers
        {0x0401, {"-f"}},
        {0x0402, {"-u"}},
        {0x0403, {}},  // no such action
        {0x0500, {"-ll"}},
        {0x0600, {"-l"}},
        {0x0700, {}},  // no such conversion
        {0x04F0, {"-m", "-k", "-r", "-j"}},
        {0x09F1, {"-m", "-k", "-r", "-j", "-f", "-ll", "-9"}},  // every switch
        {0x0A22, {"-k", "-u", "-l", "-9"}},
    };
    for (const Case& c : cases) {
        AddOptions options;
        options.word = c.word;
        EXPECT_EQ(AddOptionWords(options), c.words) << std::hex << c.word;
    }
}

}  // namespace
}  // namespace kelvo
