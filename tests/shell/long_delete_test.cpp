// Deleting many members of a large archive: one run through one list file, and Cancel while zip
// works, which leaves the archive as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "operations/list_files.h"
#include "platform/core/control_constants.h"
#include "resources/resource_ids.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"

namespace kelvo::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// One member in ten gets "-del" (i % 10 == 3), so 100000 members give exactly 10000 marked ones.
constexpr int kMembers = 100000;
constexpr int kMarked = 10000;  // every tenth member's name holds "-del"

// Reads the whole file as raw bytes, so the archive can be compared byte for byte.
std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The zip processes this test process started that still exist (zombies too); the listing's
// unzip runs beside them.
std::vector<std::string> ZipChildren() {
    std::vector<std::string> children;
    const std::string self = std::to_string(::getpid());
    // Each /proc entry that is a process has a stat file whose first fields are pid, the name in
    // parentheses, state and parent pid. Entries without one fail to parse and are skipped.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state, parent;
        // Zombie children are still counted, so an empty result means every zip child has been
        // reaped.
        if (stat >> pid >> name >> state >> parent && parent == self && name == "(zip)") {
            children.push_back(pid + " " + name);
        }
    }
    return children;
}

class LongDeleteTest : public ProgramFixture {
  public:
    void SetUp() override {
        ProgramFixture::SetUp();
        archive = dir / "large.zip";
        // The script writes the members uncompressed, spread over folders d000 to d099, 20 bytes
        // each. Example: i = 3 gives "d003/member000003-del.txt", the first marked member.
        const std::string script =
            "import zipfile\n"
            "with zipfile.ZipFile('" +
            archive +
            "', 'w', zipfile.ZIP_STORED) as z:\n"
            "    for i in range(" +
            std::to_string(kMembers) +
            "):\n"
            "        tag = '-del' if i % 10 == 3 else ''\n"
            "        z.writestr('d%03d/member%06d%s.txt' % (i % 100, i, tag), 'x' * 20)\n";
        std::ofstream(dir / "make.py") << script;
        ASSERT_EQ(std::system(("python3 '" + dir / "make.py" + "'").c_str()), 0);
    }

    // Works like waitForListing but takes a timeout, because listing 100000 members can take long.
    bool waitForRows(std::size_t count, std::chrono::milliseconds timeout = 120s) const {
        return Until(
            display,
            [count](const Screen& s) {
                const ScreenWindow* c = ContainerOn(s);
                return c != nullptr && c->rows.size() == count &&
                       StatusLineText(s).find("files(s)") != std::string::npos;
            },
            timeout);
    }

    // Marks the members whose names hold `text`, with the Mark choice dialog.
    void markChoice(const std::string& text) {
        // Posts the Mark choice command straight to the client window, with no menu involved.
        WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kMarkChoice), nullptr);
        HWND dialog = 0;
        ASSERT_TRUE(Until(display, [&](const Screen& s) {
            return (dialog = ModalTitled(s, "Mark choice")) != 0;
        }));
        display.editText(display.screen().child(dialog, 2400), text);
        // OK becomes enabled only after the program has seen the typed text.
        ASSERT_TRUE(Until(
            display, [&](const Screen& s) { return s.find(s.child(dialog, DID_OK))->enabled; }));
        display.click(display.screen().child(dialog, DID_OK));
        // Marking 100000 rows can take long, so the test waits up to 60 seconds for exactly
        // kMarked selected rows.
        ASSERT_TRUE(Until(
            display,
            [&](const Screen& s) {
                std::size_t marked = 0;
                for (const ContainerRow& row : ContainerOn(s)->rows) {
                    marked += row.selected ? 1 : 0;
                }
                return marked == kMarked;
            },
            60s));
    }

    void deleteMarked() {
        display.key(AppGlobals.hwndClient, VK_F7);
        HWND box = 0;
        ASSERT_TRUE(Until(
            display, [&](const Screen& s) { return (box = ModalTitled(s, "Attention !")) != 0; }));
        display.click(display.screen().child(box, MBID_YES));
        ASSERT_TRUE(Until(display, [&](const Screen& s) {
            // The progress frame's handle is kept in progress for the tests that follow.
            return (progress = s.frameTitled("Kelvo - Delete Files")) != 0;
        }));
    }

    std::string archive;
    HWND progress = 0;
};

TEST_F(LongDeleteTest, TenThousandMarkedMembersGoInOneRunThroughOneListFile) {
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(waitForRows(kMembers));
    markChoice("-del");
    // The list-file counter is read before deleting, so the test can check that exactly one list
    // file was used.
    const int counter = ListFileCounter();
    deleteMarked();
    ASSERT_TRUE(Until(
        display, [&](const Screen& s) { return !s.shown(progress); }, 300s));
    EXPECT_EQ(ListFileCounter(), counter + 1);
    // The newest list file has one line per member to delete. Its first line is the first marked
    // member in container order.
    const std::string list = Bytes(ListFileName(ProgramListFilePlace(), ListFileCounter()));
    EXPECT_EQ(static_cast<int>(std::count(list.begin(), list.end(), '\n')), kMarked);
    EXPECT_TRUE(list.starts_with("d003/member000003-del.txt\n")) << list.substr(0, 80);
    ASSERT_TRUE(waitForRows(kMembers - kMarked));
    const Screen shown = display.screen();  // the rows live as long as this copy
    for (const ContainerRow& row : ContainerOn(shown)->rows) {
        ASSERT_EQ(row.text.find("-del"), std::string::npos) << row.text;
    }
    EXPECT_EQ(takeErrorBox(), "");
}

TEST_F(LongDeleteTest, CancelStopsZipAndLeavesTheArchiveAsItWas) {
    const std::string bytes = Bytes(archive);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(waitForRows(kMembers));
    markChoice("-del");
    deleteMarked();
    // zip matches the ten thousand names for a long while before it writes anything.
    ASSERT_TRUE(Until(display, [&](const Screen& s) {
        const ScreenWindow* w = s.find(s.child(progress, dialog_id::kProgressArchive));
        return w != nullptr && w->text == archive;
    }));
    // At least one zip child must exist when Cancel is pressed, or the test would not be stopping
    // anything.
    ASSERT_FALSE(ZipChildren().empty());
    display.click(display.screen().child(progress, dialog_id::kProgressCancel));
    // The progress window must go away within one second of Cancel.
    EXPECT_TRUE(Until(
        display, [&](const Screen& s) { return !s.shown(progress); }, 1s))
        << "the run did not end within a second";
    // The zip children must be gone within five seconds. This includes zombies, so they must also
    // be reaped.
    EXPECT_TRUE(Until(
        display, [](const Screen&) { return ZipChildren().empty(); }, 5s))
        << ::testing::PrintToString(ZipChildren());
    // The archive must be byte-identical to its state before the delete.
    EXPECT_EQ(Bytes(archive), bytes);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        left.push_back(entry.path().filename().string());
    }
    // The working folder holds only what the test itself created.
    EXPECT_EQ(Sorted(left), (std::vector<std::string>{"large.zip", "make.py", "settings"}));
    // The list is shown again, whole.
    EXPECT_TRUE(waitForRows(kMembers));
    EXPECT_EQ(takeErrorBox(), "");
}

}  // namespace
}  // namespace kelvo::testing
