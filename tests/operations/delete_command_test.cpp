// The delete command's words: the archive as one word without its quotes, the names from the
// list file, and both output streams merged so that nothing zip says is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/delete_members.h"

namespace kelvo {
namespace {

TEST(DeleteCommandTest, ArchiveIsOneWordNamesComeFromTheListAndStreamsAreMerged) {
    struct Case {
        std::string archive;  // in ArchivePath's form
        std::string word;
    };
    const Case cases[] = {
        {"/data/a.zip", "/data/a.zip"},
        {"\"/my data/a b.zip\"", "/my data/a b.zip"},
        {"/data/-d $x `y` *.zip", "/data/-d $x `y` *.zip"},
    };
    for (const Case& c : cases) {
        const ToolCommand command = DeleteCommand(c.archive, "/run/kelvo.7");
        EXPECT_EQ(command.words, (std::vector<std::string>{"zip", "-d", c.word, "-@"}))
            << c.archive;
        EXPECT_EQ(command.stdinFile, "/run/kelvo.7");
        EXPECT_TRUE(command.mergeStderr);
    }
}

}  // namespace
}  // namespace kelvo
