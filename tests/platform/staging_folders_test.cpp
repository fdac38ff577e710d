/*
 * Checks the staging-folder service under a throwaway root: new folders must be distinct, empty
 * and private, and each clean-up call must remove only what is its own. The test names folders
 * kelvo-staging-<process id>-<number>. RemoveStaleStagingFolders must take those of ended
 * processes, and RemoveOwnStagingFolders those of the running process. Other names, living
 * processes and the targets of symbolic links must be left alone.
 */
#include "platform/services/staging_folders.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kelvo {
namespace {

namespace fs = std::filesystem;

class StagingFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the root's name keeps concurrent test runs apart.
        root = fs::temp_directory_path() / ("staging-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // The id of a process that has ended and been reaped.
    static pid_t DeadProcessId() {
        // The child exits at once and is reaped, so its id names no running process.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    fs::path MakeFolder(const std::string& name) {
        fs::create_directories(root / name);
        std::ofstream(root / name / "member.txt") << "text";
        return root / name;
    }

    fs::path root;
};

TEST_F(StagingFoldersTest, NewFoldersAreDistinctEmptyAndPrivate) {
    const std::string first = NewStagingFolder(root);
    const std::string second = NewStagingFolder(root);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_empty(first));
    struct stat st {};
    ASSERT_EQ(::stat(first.c_str(), &st), 0);
    // Only the owner may read, write or enter the new folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A root that does not exist gives an empty string instead of a folder.
    EXPECT_TRUE(NewStagingFolder((root / "missing").string()).empty());
}

TEST_F(StagingFoldersTest, EachCleanUpRemovesOnlyWhatIsItsOwn) {
    const std::string dead = std::to_string(DeadProcessId());
    const fs::path own = NewStagingFolder(root);
    std::ofstream(own / "member.txt") << "text";
    const fs::path stale = MakeFolder("kelvo-staging-" + dead + "-1");
    const fs::path living = MakeFolder("kelvo-staging-1-1");  // init never ends
    const fs::path foreign = MakeFolder("kelvo-staging-notes");
    const fs::path target = MakeFolder("elsewhere");
    // A link named like a stale folder, pointing at an unrelated folder that holds a file.
    fs::create_directory_symlink(target, root / ("kelvo-staging-" + dead + "-2"));

    RemoveStaleStagingFolders(root);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(own / "member.txt"));
    EXPECT_TRUE(fs::exists(living));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(target / "member.txt"));  // a link is never followed

    RemoveOwnStagingFolders(root);
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(living));
    EXPECT_TRUE(fs::exists(foreign));
}

}  // namespace
}  // namespace kelvo
