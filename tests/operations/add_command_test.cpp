// The add command's words: zip, the option words, the archive as one word without its quotes,
// "-@" with the names from the list file, and both output streams merged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/add_command.h"

namespace kelvo {
namespace {

TEST(AddCommandTest, OptionsThenTheArchiveAsOneWordThenTheList) {
    struct Case {
        std::uint16_t word;
        std::string archive;  // in ArchivePath's form
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {0x4400, "/data/a.zip", {"zip", "/data/a.zip", "-@"}},
        {0x09F1,
         "\"/my data/a b.zip\"",
         {"zip", "-m", "-k", "-r", "-j", "-f", "-ll", "-9", "/my data/a b.zip", "-@"}},
        {0x0002, "/data/-d $x `y` *.zip", {"zip", "-u", "-1", "/data/-d $x `y` *.zip", "-@"}},
    };
    for (const Case& c : cases) {
        AddOptions options;
        options.word = c.word;
        const ToolCommand command = AddCommand(options, c.archive, "/run/kelvo.3");
        EXPECT_EQ(command.words, c.words) << c.archive;
        EXPECT_EQ(command.stdinFile, "/run/kelvo.3");
        EXPECT_TRUE(command.mergeStderr);
        EXPECT_TRUE(command.outliveReader);
    }
}

}  // namespace
}  // namespace kelvo
