// Faults of the filesystem while an archiver runs, each on a small filesystem of its own: a
// disk that fills up during an add, a target folder that turns read-only during an extraction.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/control_constants.h"
#include "resources/resource_ids.h"
#include "tests/shell/extract_support.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/own_filesystem.h"

namespace kelvo::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Bytes that do not compress, so a file takes its whole size in the archive too.
std::string Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// The names in `folder` that zip's temporary files have ("zi" and six more characters).
std::vector<std::string> TemporaryFiles(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("zi") && name != fs::path(folder).filename()) {
            found.push_back(name);
        }
    }
    return found;
}

class FullDiskTest : public ProgramFixture {
  public:
    void SetUp() override {
        ProgramFixture::SetUp();
        small.emplace(dir / "small", "2m");
        if (!small->mounted()) {
            GTEST_SKIP() << small->why();
        }
    }
    void TearDown() override {
        small.reset();  // unmounted before the test's folder goes
        ProgramFixture::TearDown();
    }

    std::optional<OwnFilesystem> small;
};

// zip fills the disk with its temporary file, says so, and leaves the archive as it was.
TEST_F(FullDiskTest, AnAddThatFillsTheDiskIsReportedAndLeavesTheArchiveUnchanged) {
    std::ofstream(settings + "/kelvo.ini") << "[Kelvo]\nAdd = u16:" << 0x4480 << "\n";
    const std::string made = makeArchive("a.zip", {{"one.txt", "one"}, {"two.txt", "two"}});
    const std::string archive = dir / "small/a.zip";
    fs::copy_file(made, archive);
    const std::string before = FileBytes(archive);
    std::ofstream(dir / "large.bin", std::ios::binary) << Noise(3 << 20, 1);  // over 2 MiB

    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(2));
    display.key(AppGlobals.hwndClient, VK_F5);
    HWND dialog = 0;
    ASSERT_TRUE(Until(display, [&](const Screen& s) {
        return (dialog = ModalTitled(s, "Add files")) != 0 && s.shown(dialog);
    }));
    display.editText(display.screen().child(dialog, dialog_id::kAddFiles), dir / "large.bin");
    ASSERT_TRUE(
        Until(display, [&](const Screen& s) { return s.find(s.child(dialog, DID_OK))->enabled; }));
    display.click(display.screen().child(dialog, DID_OK));

    const std::string box = takeErrorBox(60s);
    EXPECT_NE(box.find("zip I/O error: No space left on device"), std::string::npos) << box;
    EXPECT_NE(box.find("zip error: Output file write failure"), std::string::npos) << box;
    EXPECT_TRUE(run.waitForListing(2));
    EXPECT_EQ(FileBytes(archive), before);
    EXPECT_EQ(TemporaryFiles(dir / "small"), std::vector<std::string>{});
}

// Sets the immutable flag of a folder (as root, the one way to stop root writing in it) and clears
// it again at the end.
class ImmutableFolder {
  public:
    explicit ImmutableFolder(const std::string& folder) : folder_(folder) { set_ = Flag(true); }
    ~ImmutableFolder() {
        if (set_) {
            Flag(false);
        }
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    bool set() const { return set_; }

  private:
    bool Flag(bool on) const {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    std::string folder_;
    bool set_ = false;
};

// The files an error box names as not written below `target`: "error:  cannot create FILE"
// (its folder exists), or "unable to process MEMBER." after "checkdir error:  cannot create
// FOLDER" (the folder could not be made); and N of "... and N more lines" (0 when all shown).
struct NamedInBox {
    std::set<std::string> files;
    std::size_t more = 0;
};

NamedInBox NamedAsNotWritten(const std::string& box, const std::string& target) {
    NamedInBox named;
    const std::regex cannotCreate("^error: +cannot create " + target + "/(.+)$");
    const std::regex unableToProcess("^ *unable to process (.+[^/])\\.$");
    const std::regex moreLines("and (\\d+) more lines");
    std::istringstream lines(box);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, cannotCreate) ||
            std::regex_search(line, match, unableToProcess)) {
            named.files.insert(match[1]);
        } else if (std::regex_search(line, match, moreLines)) {
            named.more = std::stoul(match[1]);
        }
    }
    return named;
}

// How many files are below `root`, without reading them: asked often while unzip writes.
std::size_t FilesBelow(const std::string& root) {
    std::size_t count = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        count += it->is_regular_file(error) ? 1 : 0;
    }
    return count;
}

class ReadOnlyMidwayTest : public ExtractFixture {
  public:
    static constexpr std::size_t kSize = 32 << 10;

    void SetUp() override {
        ExtractFixture::SetUp();
        target.emplace(out, "64m");
        if (!target->mounted()) {
            GTEST_SKIP() << target->why();
        }
        SaveExtractSettings(settings, out,
                            ExtractWord(false, false, false, true, false, true).word);
    }
    void TearDown() override {
        target.reset();
        ExtractFixture::TearDown();
    }

    // An archive of these files (name -> bytes), stored in this order.
    std::string makeOrderedArchive(const std::vector<std::pair<std::string, std::string>>& files) {
        const std::string src = dir / "src";
        std::string list;
        for (const auto& [name, bytes] : files) {
            fs::create_directories(fs::path(src + "/" + name).parent_path());
            std::ofstream(src + "/" + name, std::ios::binary) << bytes;
            list += name + "\n";
        }
        std::ofstream(dir / "names") << list;
        const std::string archive = dir / "ordered.zip";
        const std::string command =
            "cd '" + src + "' && zip -q -0 -D '" + archive + "' -@ < '" + (dir / "names") + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return archive;
    }

    // F6, Extract; returns once `count` files are below the target.
    void extractUntil(std::size_t count) {
        HWND dialog = openDialog();
        click(dialog, DID_OK);
        ASSERT_TRUE(Until(
            display, [&](const Screen&) { return FilesBelow(out) >= count; }, 60s));
    }

    const std::string out = dir / "target";
    std::optional<OwnFilesystem> target;
};

// The target's filesystem turns read-only once some files are written: unzip goes on past each
// file it cannot create, and the error box names each (the first of them, and counts the rest).
TEST_F(ReadOnlyMidwayTest, FilesNotCreatedOnAFilesystemTurnedReadOnlyAreNamed) {
    constexpr int kMembers = 600;
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < kMembers; ++i) {
        files.emplace_back("part/file" + std::to_string(i) + ".bin",
                           Noise(kSize, static_cast<unsigned>(i)));
    }
    const std::string archive = makeOrderedArchive(files);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(kMembers));

    extractUntil(20);
    // A file open for writing holds the filesystem writable: it turns read-only between two.
    ASSERT_TRUE(Until(
        display, [&](const Screen&) { return target->makeReadOnly(); }, 60s));
    const std::map<std::string, std::string> written = Tree(out);
    if (written.size() == files.size()) {
        // A slow build of the program can notice the first files only after unzip has written
        // them all: the fault came too late to be tried.
        waitForEnd();
        GTEST_SKIP() << "unzip ended before the folder turned read-only";
    }
    const NamedInBox named = NamedAsNotWritten(takeErrorBox(60s), out);
    waitForEnd();

    std::set<std::string> missing;
    for (const auto& [name, bytes] : files) {
        const auto found = written.find(name);
        if (found == written.end()) {
            missing.insert(name);
        } else {
            EXPECT_EQ(found->second, bytes) << name << " is not whole";
        }
    }
    EXPECT_EQ(Tree(out), written) << "files appeared on a read-only filesystem";
    ASSERT_FALSE(named.files.empty());
    for (const std::string& name : named.files) {
        EXPECT_TRUE(missing.contains(name)) << name << " was written, yet named";
    }
    // The folder existed: one line for each file not created.
    EXPECT_EQ(named.files.size() + named.more, missing.size());
}

// The target folder turns immutable while unzip still writes in a subfolder made earlier: the
// members of a folder it can no longer make, and of the target itself, are each named.
TEST_F(ReadOnlyMidwayTest, MembersOfAFolderThatCannotBeMadeAreNamed) {
    constexpr int kFirst = 600;
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < kFirst; ++i) {
        files.emplace_back("first/file" + std::to_string(i) + ".bin",
                           Noise(kSize, static_cast<unsigned>(i)));
    }
    const std::vector<std::string> late = {"later/a.txt", "later/b c.txt", "later/deeper/d.txt",
                                           "top one.txt", "top2.txt"};
    for (const std::string& name : late) {
        files.emplace_back(name, "late " + name);
    }
    const std::string archive = makeOrderedArchive(files);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(files.size()));

    extractUntil(20);
    const ImmutableFolder immutable(out);
    if (!immutable.set()) {
        GTEST_SKIP() << "the immutable flag cannot be set here (it needs root)";
    }
    const std::string box = takeErrorBox(60s);
    waitForEnd();

    std::map<std::string, std::string> first(files.begin(), files.begin() + kFirst);
    EXPECT_EQ(Tree(out), first) << "the subfolder made before was not written whole";
    const NamedInBox named = NamedAsNotWritten(box, out);
    EXPECT_EQ(named.files, std::set<std::string>(late.begin(), late.end())) << box;
    EXPECT_EQ(named.more, 0u) << box;
}

}  // namespace
}  // namespace kelvo::testing
