// The shell's pure pieces: the command line and the status line's marked part.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/program_entry.h"
#include "shell/status_line.h"

namespace kelvo {
namespace {

struct CommandLineCase {
    std::vector<std::string> arguments;
    CommandLine expected;
};

// The archive is taken fully qualified, so that it can never be read as an option; the settings
// folder is taken as given.
TEST(CommandLineTest, ReadsSettingsFolderAndArchive) {
    const std::string here = std::filesystem::current_path().string();
    ASSERT_EQ(here.find(' '), std::string::npos);
    const CommandLineCase cases[] = {
        {{}, {"", ""}},
        {{"-i", "/cfg"}, {"/cfg", ""}},
        {{"-i", "cfg"}, {"cfg", ""}},
        {{"-i", "/cfg", "a.zip", "b.zip"}, {"/cfg", here + "/a.zip"}},
        {{"a.zip", "b.zip"}, {"", here + "/a.zip"}},
        {{"/arc/a.zip"}, {"", "/arc/a.zip"}},
        {{"-i"}, {"", here + "/-i"}},  // alone it is an archive's name
        {{"-I", "x"}, {"", here + "/-I"}},
        {{"-ix", "y"}, {"", here + "/-ix"}},
        {{"-lead.zip"}, {"", here + "/-lead.zip"}},
        {{"My Files.zip"}, {"", "\"" + here + "/My Files.zip\""}},
        {{"-i", "/my cfg", "/a b/c.zip"}, {"/my cfg", "\"/a b/c.zip\""}},
    };
    for (const CommandLineCase& c : cases) {
        EXPECT_EQ(ReadCommandLine(c.arguments), c.expected)
            << ::testing::PrintToString(c.arguments);
    }
}

TEST(CommandLineTest, QuotesComeOffOnlyAroundTheWholeName) {
    EXPECT_EQ(WithoutEnclosingQuotes("\"/a b/c.zip\""), "/a b/c.zip");
    EXPECT_EQ(WithoutEnclosingQuotes("/a/c.zip"), "/a/c.zip");
    EXPECT_EQ(WithoutEnclosingQuotes("\""), "\"");
    EXPECT_EQ(WithoutEnclosingQuotes("a\"b\""), "a\"b\"");
}

struct MarkedCase {
    std::string status;
    std::uint64_t length;
    std::uint64_t count;
    std::string expected;
};

TEST(StatusLineTest, TheMarkedPartIsRebuiltEachTime) {
    const std::string listed = "123456 bytes archive size; 250000 bytes in 12 files(s).";
    const std::string marked =
        "123456 bytes archive size; 250000 bytes in 12 files(s), 3345 bytes in 2 marked file(s).";
    const MarkedCase cases[] = {
        {listed, 3345, 2, marked},
        {marked, 0, 0, listed},  // unmarking restores the listing's text
        {marked, 3345, 2, marked},
        {listed, 0, 0, listed},
        // Lengths beyond 4 GiB add up without wrapping.
        {listed, 6000000000ULL, 2,
         "123456 bytes archive size; 250000 bytes in 12 files(s), 6000000000 bytes in 2 marked "
         "file(s)."},
    };
    for (const MarkedCase& c : cases) {
        EXPECT_EQ(WithMarkedPart(c.status, c.length, c.count, " bytes in ", " marked file(s)"),
                  c.expected)
            << c.status;
    }
}

}  // namespace
}  // namespace kelvo
