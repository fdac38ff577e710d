/*
 * Tests the helpers behind numbered list files and archiver words: quoting a text that holds a
 * space, escaping wildcard characters in member names, picking the folder and stem for list files,
 * and creating, writing and removing those files. Every number comes from one process-wide counter
 * shared by all tests here, so tests that expect particular numbers first call
 * EnsureRoomForListFiles so the counter cannot wrap back to 1 mid-test. CreateListFile takes a
 * callback that is asked after a failed attempt and retries while it returns true. Files are made
 * inside a TempDir and checked through std::filesystem for name, content, type and permissions.
 */
#include "operations/list_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/support/test_files.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

using testing::ScopedEnv;
using testing::TempDir;

// Binary mode hands the bytes back unchanged, so expected texts can spell out each newline, tab
// and multi-byte character exactly.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Retry callback that always declines, so a failed CreateListFile returns empty at once instead of
// asking again.
const auto kNeverRetry = [] { return false; };

// The counter is process-wide: tests that need room before the wrap first use it up.
void EnsureRoomForListFiles(const ListFilePlace& place, int count) {
    // Each successful create advances the counter by one, and after kMaxListFileNumber it wraps to
    // 1, so this loop spends numbers until the wrap. Example: counter 998 and count 3 gives 1001 >
    // 999, so a file is made (999), then another (wraps to 1); 1 + 3 = 4 fits and the loop stops.
    while (ListFileCounter() + count > kMaxListFileNumber) {
        // Inside a void helper a failed ASSERT_TRUE returns only from the helper, but the test is
        // still marked failed.
        ASSERT_TRUE(CreateListFile(place, kNeverRetry));
    }
}

// Only a space triggers quoting: tab and newline pass unquoted, the empty text stays empty, and
// quotes already present never suppress a new pair.
TEST(QuoteIfBlankTest, QuotesOnlyTextWithABlank) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u/archive.zip", "/home/u/archive.zip"},
        {"/home/u/My Files/a.zip", "\"/home/u/My Files/a.zip\""},
        {" ", "\" \""},
        {"", ""},
        {"tab\there", "tab\there"},
        {"new\nline", "new\nline"},
        // Quotes present are not looked at: a quoted text with a blank gets a second pair.
        {"\"a b\"", "\"\"a b\"\""},
        {"\"ab\"", "\"ab\""},
        {"Größe Datei", "\"Größe Datei\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteIfBlank(c.text), c.expected) << c.text;
    }
}

// Only backslash and the wildcard characters *, ?, [ and ] get a backslash before them; quotes,
// braces, "$", "-" and multi-byte UTF-8 pass through untouched.
TEST(EscapeMemberPatternTest, EscapesPatternCharactersOnly) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"plain/file.txt", "plain/file.txt"},
        {"a[1].txt", "a\\[1\\].txt"},
        {"*.c", "\\*.c"},
        {"what?", "what\\?"},
        {"back\\slash", "back\\\\slash"},
        {"\\*", "\\\\\\*"},
        {"[]", "\\[\\]"},
        {"a b \"c\" -d {e} $f", "a b \"c\" -d {e} $f"},
        {"Größe?.txt", "Größe\\?.txt"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeMemberPattern(c.name), c.expected) << c.name;
    }
}

// An existing writable program folder is used as is; when the program's folder is missing,
// XDG_RUNTIME_DIR is used instead. The stem is the program name with its last extension dropped
// ("arc.tool.bin" gives "arc.tool"), then "-" and the process id.
TEST(ListFilePlaceTest, ProgramFolderWhenWritableElseRuntimeFolder) {
    TempDir dir;
    fs::create_directory(dir / "bin");
    fs::create_directory(dir / "run");
    // The runtime folder is made owner-only so that, as a directory the user alone can use, it
    // qualifies as the fallback.
    fs::permissions(dir / "run", fs::perms::owner_all);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", (dir / "run").c_str());

    struct Case {
        std::string program;
        std::string directory;
        std::string stem;
    };
    const Case cases[] = {
        {dir / "bin/kelvo", dir / "bin", "kelvo"},
        {dir / "bin/kelvo.exe", dir / "bin", "kelvo"},
        {dir / "bin/arc.tool.bin", dir / "bin", "arc.tool"},
        {dir / "missing/kelvo", dir / "run", "kelvo"},
    };
    for (const Case& c : cases) {
        const ListFilePlace place = ListFilePlaceFor(c.program);
        EXPECT_EQ(place.directory, c.directory) << c.program;
        EXPECT_EQ(place.stem, c.stem + "-" + std::to_string(::getpid())) << c.program;
    }
    // The name is directory, stem, a dot and the plain number with no padding: number 7 gives
    // ".../bin/kelvo.7".
    EXPECT_EQ(ListFileName({dir / "bin", "kelvo"}, 7), dir / "bin/kelvo.7");
    // Joining onto the root gives "/kelvo.999" with a single slash.
    EXPECT_EQ(ListFileName({"/", "kelvo"}, 999), "/kelvo.999");
}

// A program folder that group or others may write into is passed over for the runtime folder, even
// with the sticky bit set; read and search rights for others do not matter.
TEST(ListFilePlaceTest, ProgramFolderOthersMayWriteInIsNotUsed) {
    TempDir dir;
    fs::create_directory(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", (dir / "run").c_str());
    struct Case {
        fs::perms mode;
        bool programFolder;
    };
    const Case cases[] = {
        {fs::perms::owner_all, true},
        {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
             fs::perms::others_read | fs::perms::others_exec,
         true},
        {fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec, false},
        {fs::perms::all, false},
        {fs::perms::all | fs::perms::sticky_bit, false},
    };
    for (const Case& c : cases) {
        // The folder is made afresh for each case so its mode is exactly the case's, and it is
        // removed at the end so the next create_directory succeeds.
        fs::create_directory(dir / "bin");
        fs::permissions(dir / "bin", c.mode);
        const ListFilePlace place = ListFilePlaceFor(dir / "bin/kelvo");
        EXPECT_EQ(place.directory, c.programFolder ? dir / "bin" : dir / "run")
            << static_cast<int>(c.mode);
        fs::remove(dir / "bin");
    }
}

// Symbolic links planted at the next names must be replaced, not followed: each file ends up a
// regular owner read/write file, the link's target keeps its text and a dangling link creates
// nothing.
TEST(ListFileTest, AListFileIsPrivateAndNeverWrittenThroughALink) {
    TempDir dir;
    const ListFilePlace place{dir.path(), "kelvo"};
    EnsureRoomForListFiles(place, 2);
    // A link left at the next two names: to a file of someone else's, and to nowhere.
    std::ofstream(dir / "target") << "not yours";
    // Both names are worked out before any create, since each create moves the counter on.
    const std::string first = ListFileName(place, ListFileCounter() + 1);
    const std::string second = ListFileName(place, ListFileCounter() + 2);
    fs::create_symlink(dir / "target", first);
    fs::create_symlink(dir / "nowhere", second);
    for (const std::string& expected : {first, second}) {
        std::optional<ListFile> file = CreateListFile(place, kNeverRetry);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->name, expected);
        EXPECT_TRUE(WriteListFileNames(file->stream, {"a.txt"}));
        file->stream.close();
        // symlink_status looks at the entry itself, so a link left in place would report as a
        // symlink here.
        EXPECT_EQ(fs::symlink_status(expected).type(), fs::file_type::regular);
        EXPECT_EQ(fs::status(expected).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadFile(expected), "a.txt\n");
    }
    EXPECT_EQ(ReadFile(dir / "target"), "not yours");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

// An XDG_RUNTIME_DIR that is a plain file, missing or relative is not used; a private directory
// named "/tmp/kelvo-..." with mode 0700 is made instead. The program path points into a missing
// folder so the program folder is never chosen.
TEST(ListFilePlaceTest, RuntimeFolderOfOthersIsNotUsed) {
    TempDir dir;
    // A runtime folder that is a file, or missing, is unusable: a private one under /tmp is made.
    std::ofstream(dir / "file") << "x";
    const std::string values[] = {dir / "file", dir / "missing", "relative"};
    for (const std::string& value : values) {
        const ScopedEnv runtime("XDG_RUNTIME_DIR", value.c_str());
        const ListFilePlace place = ListFilePlaceFor(dir / "missing/kelvo");
        EXPECT_NE(place.directory, value);
        ASSERT_FALSE(place.directory.empty());
        EXPECT_TRUE(place.directory.starts_with("/tmp/kelvo-")) << place.directory;
        EXPECT_EQ(fs::symlink_status(place.directory).type(), fs::file_type::directory);
        EXPECT_EQ(fs::status(place.directory).permissions() & fs::perms::all, fs::perms::owner_all);
    }
}

// Names are written raw, one per line, with no quoting or escaping, even for a leading "-" or
// brackets; an empty name gives an empty line. After each create the counter equals that file's
// number.
TEST(ListFileTest, NumberedFilesHoldOneUnquotedNamePerLineAndAreRemoved) {
    TempDir dir;
    const ListFilePlace place{dir.path(), "kelvo"};
    EnsureRoomForListFiles(place, 3);
    const int first = ListFileCounter() + 1;

    const std::vector<std::vector<std::string>> lists = {
        {"with blank.txt", "dir with blank/x"},
        {"\"quoted\".txt", "-rf", "--help", "a[1].txt"},
        {"Größe.txt", "日本語/ファイル", "tab\tname", ""},
    };
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        std::optional<ListFile> file = CreateListFile(place, kNeverRetry);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->name, dir / ("kelvo." + std::to_string(first + static_cast<int>(i))));
        EXPECT_EQ(ListFileCounter(), first + static_cast<int>(i));
        EXPECT_TRUE(WriteListFileNames(file->stream, lists[i]));
        file->stream.close();
        names.push_back(file->name);
    }
    EXPECT_EQ(ReadFile(names[0]), "with blank.txt\ndir with blank/x\n");
    EXPECT_EQ(ReadFile(names[1]), "\"quoted\".txt\n-rf\n--help\na[1].txt\n");
    EXPECT_EQ(ReadFile(names[2]), "Größe.txt\n日本語/ファイル\ntab\tname\n\n");

    // Numbers above the counter belong to no file of this run and stay.
    const std::string later = ListFileName(place, first + 3);
    std::ofstream(later) << "earlier run";
    const int counter = ListFileCounter();
    RemoveListFiles(place);
    for (const std::string& name : names) {
        EXPECT_FALSE(fs::exists(name)) << name;
    }
    EXPECT_TRUE(fs::exists(later));
    // RemoveListFiles deletes files but leaves the counter where it was, so later numbers keep
    // rising.
    EXPECT_EQ(ListFileCounter(), counter);
    // Removing again finds nothing and says nothing.
    RemoveListFiles(place);
}

// A leftover regular file at the next number is reused and truncated to empty rather than skipped.
TEST(ListFileTest, ReusedNumberEmptiesTheOldFile) {
    TempDir dir;
    const ListFilePlace place{dir.path(), "kelvo"};
    EnsureRoomForListFiles(place, 1);
    const std::string next = ListFileName(place, ListFileCounter() + 1);
    std::ofstream(next) << "left over from an earlier run\n";
    std::optional<ListFile> file = CreateListFile(place, kNeverRetry);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, next);
    file->stream.close();
    EXPECT_EQ(ReadFile(next), "");
}

// All names are checked before anything is written: one name with a line break makes the call
// return false and leaves the stream empty, even for the valid name before it.
TEST(ListFileTest, NameWithLineBreakIsRefused) {
    std::ostringstream out;
    EXPECT_FALSE(WriteListFileNames(out, {"good", "bad\nname"}));
    EXPECT_EQ(out.str(), "");
}

// The place's folder does not exist, so every attempt fails. The callback returns true, true, then
// false, so it is asked three times before the call gives up. The counter still rose by exactly
// one: the number is taken once per call, not once per attempt.
TEST(ListFileTest, UnwritablePlaceAsksAndKeepsItsNumber) {
    TempDir dir;
    const ListFilePlace place{dir / "later", "kelvo"};
    EnsureRoomForListFiles(place, 2);

    int asked = 0;
    const int before = ListFileCounter();
    EXPECT_FALSE(CreateListFile(place, [&] { return ++asked < 3; }));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(ListFileCounter(), before + 1);

    // The user frees the place and retries: the same name, the number taken once.
    asked = 0;
    // This callback creates the folder and asks for a retry, so the second attempt succeeds.
    std::optional<ListFile> file = CreateListFile(place, [&] {
        ++asked;
        fs::create_directory(place.directory);
        return true;
    });
    ASSERT_TRUE(file);
    EXPECT_EQ(asked, 1);
    // The successful retry uses the number this call took at its start, before + 2; the first
    // call's before + 1 stays spent.
    EXPECT_EQ(file->name, ListFileName(place, before + 2));
    EXPECT_EQ(ListFileCounter(), before + 2);
    EXPECT_TRUE(file->stream.is_open());
}

// Fills the counter up to kMaxListFileNumber, then checks that the next create removes the place's
// list files and restarts numbering at 1.
TEST(ListFileTest, AfterNumber999TheFilesAreRemovedAndNumberingRestarts) {
    TempDir dir;
    const ListFilePlace place{dir.path(), "kelvo"};
    while (ListFileCounter() < kMaxListFileNumber) {
        ASSERT_TRUE(CreateListFile(place, kNeverRetry));
    }
    // Only the files made here exist; the last made is number 999.
    EXPECT_TRUE(fs::exists(ListFileName(place, 999)));
    EXPECT_FALSE(fs::exists(ListFileName(place, 1000)));

    std::optional<ListFile> file = CreateListFile(place, kNeverRetry);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, ListFileName(place, 1));
    EXPECT_EQ(ListFileCounter(), 1);
    file->stream.close();
    std::vector<std::string> left;
    // The TempDir holds nothing else, so the listing shows exactly which list files survived the
    // wrap.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"kelvo.1"});
}

// Eight threads each create 25 files; 200 distinct names in the set prove no number was handed out
// twice, and a failed create is recorded as an empty name and counted separately.
TEST(ListFileTest, ThreadsNeverShareANumber) {
    TempDir dir;
    const ListFilePlace place{dir.path(), "kelvo"};
    constexpr int kThreads = 8;
    constexpr int kEach = 25;
    // Room for all 200 is made first, since a wrap in the middle would remove files and hand out
    // numbers again.
    EnsureRoomForListFiles(place, kThreads * kEach);

    std::mutex mutex;
    std::set<std::string> names;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                std::optional<ListFile> file = CreateListFile(place, kNeverRetry);
                // The std::set is shared by all threads, so each insert is done under the mutex.
                std::lock_guard lock(mutex);
                names.insert(file ? file->name : std::string());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(names.count(""), 0u);
}

}  // namespace
}  // namespace kelvo
