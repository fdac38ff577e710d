// The extract command's words, the folder named after the archive, the batches of marked names,
// and the check that keeps members off symbolic links under the target.
#include "operations/extract_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "operations/extract_guard.h"
#include "tests/support/test_files.h"

namespace kelvo {
namespace {

using Words = std::vector<std::string>;

// word is cleared first so that only the four setters decide which options are on.
ExtractOptions Options(bool changed, bool changedOrNew, bool overwrite, bool junk) {
    ExtractOptions options;
    options.word = 0;
    options.setChanged(changed);
    options.setChangedOrNew(changedOrNew);
    options.setOverwrite(overwrite);
    options.setJunkPaths(junk);
    return options;
}

// The expected words fix the order: unzip -V, the option flags, the archive without its quotes,
// "-d" and the target only when a target is given, the members, then "-x" with the excluded
// members; "-n" stands in place of "-o" when overwriting is off.
TEST(ExtractCommandTest, OptionsArchiveTargetAndMembersAreWordsOfTheirOwn) {
    struct Case {
        const char* what;
        ExtractOptions options;
        std::string archive;
        std::string target;
        Words members;
        Words excluded;
        Words words;
    };
    const Case cases[] = {
        {"defaults, all, no target",
         Options(false, false, false, false),
         "/a/d.zip",
         "",
         {"*"},
         {},
         {"unzip", "-V", "-n", "/a/d.zip", "*"}},
        {"every option",
         Options(true, true, true, true),
         "/a/d.zip",
         "/out",
         {"x"},
         {},
         {"unzip", "-V", "-f", "-u", "-o", "-j", "/a/d.zip", "-d", "/out", "x"}},
        {"blanks stay inside their words, quotes of the archive go",
         Options(false, false, true, false),
         "\"/my data/a b.zip\"",
         "/my out",
         {"a b", "c"},
         {},
         {"unzip", "-V", "-o", "/my data/a b.zip", "-d", "/my out", "a b", "c"}},
        {"excluded members after -x",
         Options(false, false, false, false),
         "/a.zip",
         "/t",
         {"*"},
         {"l/x", "\\-y"},
         {"unzip", "-V", "-n", "/a.zip", "-d", "/t", "*", "-x", "l/x", "\\-y"}},
    };
    for (const Case& c : cases) {
        const ToolCommand command =
            ExtractCommand(c.options, c.archive, c.target, c.members, c.excluded);
        EXPECT_EQ(command.words, c.words) << c.what;
        EXPECT_TRUE(command.mergeStderr) << c.what;
        // No list file is used: unlike the add and delete commands, the member names travel as
        // words of their own.
        EXPECT_TRUE(command.stdinFile.empty()) << c.what;
    }
}

TEST(ExtractCommandTest, NamesFromRecordsMatchOnlyThemselves) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain.txt", "plain.txt"},
        {"a[1].txt", "a\\[1\\].txt"},
        {"star*?.txt", "star\\*\\?.txt"},
        {"back\\slash", "back\\\\slash"},
        {"-x", "\\-x"},
        {"-d", "\\-d"},
        {"--[x]", "\\--\\[x\\]"},
        {"a-b", "a-b"},
        {"dir/-x", "dir/-x"},  // only a leading "-" could be read as an option
        {" -x", " -x"},
        {"*-", "\\*-"},
        {"", ""},
        {"tab^Ihere", "tab^Ihere"},
        {"tab\there\n", "tab\there\n"},
        {"-\r", "\\-\r"},
        {"with blank \"quote\" $HOME\t<x", "with blank \"quote\" $HOME\t<x"},
    };
    for (const auto& [name, word] : cases) {
        EXPECT_EQ(MemberWord(name), word) << name;
    }
}

// The archive's quotes, folder and last suffix are dropped, and the rest is joined to the target
// with one slash; an empty target gives the bare name, e.g. "/arc.d/a.b.zip" under "/out" gives
// "/out/a.b".
TEST(ExtractCommandTest, FolderNamedAfterTheArchive) {
    struct Case {
        std::string target;
        std::string archive;
        std::string result;
    };
    const Case cases[] = {
        {"/out", "/arc/DATA.ZIP", "/out/DATA"},
        {"/out/", "/arc/DATA.ZIP", "/out/DATA"},
        {"", "/arc/DATA.ZIP", "DATA"},
        {"/out", "\"/my arc/my data.zip\"", "/out/my data"},
        {"/out", "\"/my arc/no suffix\"", "/out/no suffix"},
        {"/out", "/arc/noext", "/out/noext"},
        {"/out", "/arc.d/a.b.zip", "/out/a.b"},
        {"my out", "plain.zip", "my out/plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TargetWithArchiveFolder(c.target, c.archive), c.result)
            << c.target << " " << c.archive;
    }
}

// Each name is exactly length characters long: the index, padded in front with 'n', e.g. Names(3,
// 10) gives "nnnnnnnnn0" to "nnnnnnnnn2"; length must be at least the number of digits.
std::vector<std::string> Names(int count, std::size_t length) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = std::to_string(i);
        names.push_back(std::string(length - name.size(), 'n') + name);
    }
    return names;
}

std::vector<std::size_t> Sizes(const std::vector<std::vector<std::string>>& batches) {
    std::vector<std::size_t> sizes;
    for (const auto& batch : batches) {
        sizes.push_back(batch.size());
    }
    return sizes;
}

TEST(ExtractBatchesTest, ANameThatPassesTheCountStartsTheNextBatch) {
    // 300 names of 10 characters, archive path of 20, no target: 21 + 11 * 90 = 1011 > 1000,
    // so the 90th name starts the second batch; later batches count from 20 + 0 + 10 + 5 = 35,
    // 35 + 11 * 88 = 1003: each holds 88 names.
    const auto names = Names(300, 10);
    const auto batches = SplitIntoBatches(names, 20, 0);
    EXPECT_EQ(Sizes(batches), (std::vector<std::size_t>{89, 88, 88, 35}));
    std::vector<std::string> joined;
    for (const auto& batch : batches) {
        joined.insert(joined.end(), batch.begin(), batch.end());
    }
    EXPECT_EQ(joined, names);  // every name once, in order

    // A target of 100 characters shortens the later batches only: 20 + 100 + 10 + 5 = 135.
    EXPECT_EQ(Sizes(SplitIntoBatches(names, 20, 100)), (std::vector<std::size_t>{89, 79, 79, 53}));
    EXPECT_EQ(Sizes(SplitIntoBatches(Names(3, 10), 20, 0)), (std::vector<std::size_t>{3}));
    EXPECT_TRUE(SplitIntoBatches({}, 20, 0).empty());
    // A name longer than the limit is a batch of its own, never an empty batch before it.
    EXPECT_EQ(Sizes(SplitIntoBatches({std::string(1200, 'a'), "b"}, 20, 0)),
              (std::vector<std::size_t>{1, 1}));
}

namespace fs = std::filesystem;

// The folders "link" and "real/inner" are symbolic links to a folder outside the target, and
// "filelink" is a link to a file.
TEST(ExtractGuardTest, MembersBelowALinkedFolderAreFound) {
    testing::TempDir dir;
    const std::string target = dir / "t";
    fs::create_directories(target + "/real/deeper");
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", target + "/link");
    fs::create_directory_symlink(dir / "outside", target + "/real/inner");
    fs::create_symlink(dir / "outside/f", target + "/filelink");
    const std::vector<std::string> names = {
        "plain.txt",    "real/x.txt",  "real/deeper/y", "link/x.txt",    "link/",
        "real/inner/z", "../link/x",   "/link/x",       "./link/x",      "filelink",
        "real/inner/",  "missing/a/b", "link",          "real//inner/q",
    };
    // Reported in input order: names whose path crosses a linked folder, also after a leading
    // "../", "/" or "./" or a doubled slash, and "link/" as a folder entry; "link" and "filelink"
    // themselves, real folders and missing paths are not reported.
    EXPECT_EQ(MembersThroughLinks(target, names, false),
              (std::vector<std::string>{"link/x.txt", "link/", "real/inner/z", "../link/x",
                                        "/link/x", "./link/x", "real/inner/", "real//inner/q"}));
    // Without paths only the last part is placed: a file is never below a folder, but a folder
    // entry's own place counts.
    EXPECT_EQ(MembersThroughLinks(target, names, true), (std::vector<std::string>{"link/"}));
    // A target that does not exist has no links under it, so nothing is reported.
    EXPECT_TRUE(MembersThroughLinks(dir / "none", names, false).empty());
}

}  // namespace
}  // namespace kelvo
