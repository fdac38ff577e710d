// The delete command's words: the archive as one word without its quotes, the names from the
// list file, and both output streams merged so that nothing zip says is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "operations/delete_members.h"
#include "platform/services/tool_run.h"
#include "tests/support/test_files.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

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
        EXPECT_TRUE(command.outliveReader);
    }
}

// As when the program is killed during a delete: nobody reads zip's output. zip still finishes,
// and the archive is as after the delete, with no temporary file of zip's left beside it.
TEST(DeleteCommandTest, ADeleteWhoseReaderIsGoneLeavesTheArchiveAsAfter) {
    testing::TempDir dir;
    const fs::path tree = fs::path(dir.path()) / "tree";
    fs::create_directories(tree);
    for (int i = 0; i < 2000; ++i) {
        std::ofstream(tree / ("f" + std::to_string(i) + ".txt")) << "member " << i << "\n";
    }
    const fs::path archive = fs::path(dir.path()) / "a.zip";
    ASSERT_EQ(std::system(("cd '" + tree.string() + "' && zip -q '" + archive.string() +
                           "' *.txt >/dev/null")
                              .c_str()),
              0);
    const fs::path list = fs::path(dir.path()) / "names";
    std::ofstream(list) << "f1*\n";  // 1, 10-19, 100-199, 1000-1999: 1111 members

    ErrorOr<ToolRun> run = ToolRun::Start(DeleteCommand(archive.string(), list.string()));
    ASSERT_TRUE(run);
    const ExitStatus status = run->Finish();  // closes the output unread
    EXPECT_TRUE(status.Exited());
    EXPECT_EQ(status.Code(), 0);

    ErrorOr<ToolRun> listing =
        ToolRun::Start(ToolCommand{.words = {"unzip", "-Z1", archive.string()}});
    ASSERT_TRUE(listing);
    int members = 0;
    for (std::string line; listing->ReadLine(line);) {
        ++members;
    }
    EXPECT_EQ(members, 2000 - 1111);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.zip", "names", "tree"}));
}

}  // namespace
}  // namespace kelvo
