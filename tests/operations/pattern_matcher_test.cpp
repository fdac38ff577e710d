// The fuzzing's own wildcard matcher agrees with the archiver: for each pattern, the members it
// picks are the members `unzip -Z1 ARCHIVE PATTERN` lists.
#include "fuzz/pattern_matcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "operations/extract_command.h"
#include "operations/list_files.h"
#include "platform/services/tool_run.h"
#include "tests/support/test_files.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

TEST(PatternMatcherTest, PicksWhatTheArchiverPicks) {
    const std::vector<std::string> members = {"a*b", "axb", "ab",  "[x]",  "x",     "a?c",
                                              "abc", "a[b", "a]b", "a\\b", "dir/x", "-d"};
    testing::TempDir dir;
    const fs::path tree = fs::path(dir.path()) / "tree";
    fs::create_directories(tree / "dir");
    for (const std::string& m : members) {
        std::ofstream(tree / m) << m;
    }
    const fs::path archive = fs::path(dir.path()) / "m.zip";
    std::ofstream(fs::path(dir.path()) / "names") << [&] {
        std::string all;
        for (const std::string& m : members) {
            all += m + "\n";
        }
        return all;
    }();
    ToolCommand zip{.words = {"sh", "-c", "cd \"$0\" && zip -q \"$1\" -@ <\"$2\"", tree.string(),
                              archive.string(), (fs::path(dir.path()) / "names").string()}};
    ASSERT_TRUE(ToolRun::Start(zip)->Finish().Code() == 0);

    // A word that begins with "-" would be read as an option: such patterns are never handed over.
    std::vector<std::string> patterns = {"a*b",    "a?b",    "[x]",    "\\[x\\]", "a\\*b", "*",
                                         "a[!x]b", "a[^x]b", "[a-b]*", "a\\\\b",  "*x",    "a[b"};
    for (const std::string& m : members) {
        if (m.front() != '-') {
            patterns.push_back(EscapeMemberPattern(m));
        }
        patterns.push_back(MemberWord(m));  // a leading "-" escaped too
    }
    for (const std::string& pattern : patterns) {
        SCOPED_TRACE(pattern);
        std::set<std::string> picked;
        for (const std::string& m : members) {
            if (fuzz::Matches(pattern, m)) {
                picked.insert(m);
            }
        }
        ErrorOr<ToolRun> run =
            ToolRun::Start(ToolCommand{.words = {"unzip", "-Z1", archive.string(), pattern}});
        ASSERT_TRUE(run);
        std::set<std::string> listed;
        for (std::string line; run->ReadLine(line);) {
            listed.insert(line);
        }
        run->Finish();
        EXPECT_EQ(picked, listed);
    }
}

}  // namespace
}  // namespace kelvo
