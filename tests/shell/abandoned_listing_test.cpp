// A listing still being read when the user closes the archive, names a new one, opens another
// or lists again: what it has not shown yet never reaches the window, and what it showed goes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/control_constants.h"
#include "platform/services/threads.h"
#include "shell/app_messages.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/test_files.h"

namespace kelvo::testing {
namespace {

// Remembers the most rows of the first archive ("old-" members) the container ever showed since
// watch() was called.
class RecordingDisplay : public ScriptedDisplay {
  public:
    // Passes the snapshot on first so that screen() already reflects it, then counts the rows
    // whose names start with "old-".
    void containerChanged(HWND hwnd, ContainerSnapshot snapshot) override {
        ScriptedDisplay::containerChanged(hwnd, std::move(snapshot));
        // Updates before watch() are ignored, so the rows shown while the first group loads do not
        // raise the count.
        if (!watching_) {
            return;
        }
        const std::vector<std::string> names = ShownNames(screen());
        const auto old = static_cast<std::size_t>(
            std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return n.starts_with("old-"); }));
        // Only the peak is kept. Rows that vanish later cannot lower it, so any moment at which
        // the abandoned listing grew stays on record.
        oldRowsSeen_ = std::max(oldRowsSeen_.load(), old);
    }
    // Resets the peak and starts recording. The test calls it just after measuring how many rows
    // were on screen before the user acts.
    void watch() {
        oldRowsSeen_ = 0;
        watching_ = true;
    }
    std::size_t oldRowsSeen() const { return oldRowsSeen_; }

  private:
    // Atomic, as the test body resets and reads these while the display may be taking updates.
    std::atomic<bool> watching_{false};
    std::atomic<std::size_t> oldRowsSeen_{0};
};

// Splits PATH at ':' and returns the first folder's copy of the program. If none is found, or PATH
// is unset, the bare name is returned.
std::string FindOnPath(const std::string& program) {
    std::stringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');) {
        if (fs::exists(folder + "/" + program)) {
            return folder + "/" + program;
        }
    }
    return program;
}

class AbandonedListingTest : public ProgramFixture {
  public:
    // The base setup and SetDisplay run before the stub is written, so the display is the
    // recording one from the program's first window on.
    void SetUp() override {
        ProgramFixture::SetUp();
        SetDisplay(&screen);
        // The archiver as it is, except that it holds the listing of an archive named "slow..."
        // after its first lines until the gate file exists.
        fs::create_directories(bin);
        const std::string stub = bin + "/unzip";
        std::ofstream(stub) << "#!/bin/sh\n"
                               "case \"$2\" in\n"
                               "  */slow*)\n"
                               "    out=$(mktemp)\n"
                               "    '"
                            << realUnzip
                            << "' \"$@\" >\"$out\" 2>&1\n"
                               "    head -n 60 \"$out\"\n"
                               "    while [ ! -e '"
                            << gate
                            << "' ]; do sleep 0.01; done\n"
                               "    tail -n +61 \"$out\"\n"
                               "    rm -f \"$out\";;\n"
                               "  *) exec '"
                            << realUnzip
                            << "' \"$@\";;\n"
                               "esac\n";
        // Without the execute bit the stub could not be run as "unzip" from PATH.
        fs::permissions(stub, fs::perms::owner_all);
    }

    // Returns 0 if Until gives up before a modal with that title appears.
    HWND waitForModal(const std::string& title) {
        HWND found = 0;
        Until(screen, [&](const Screen& s) { return (found = ModalTitled(s, title)) != 0; });
        return found;
    }

    // The listing thread ends once it has read every listing before its close.
    bool listingsDone() {
        // Returns whether the thread count reached zero. The tests call it before their last
        // checks, so no late part of a listing can change the screen after it was examined.
        WinPostMsg(AppGlobals.hwndListing, WM_CLOSE, nullptr, nullptr);
        return Until(screen, [](const Screen&) { return RunningThreads() == 0; });
    }

    // Four-digit numbers from 1000 make the names sort the same by text and by number. Each member
    // holds 25 bytes, which the expected status line multiplies by the member count.
    static std::map<std::string, std::string> Members(const std::string& prefix, int count) {
        std::map<std::string, std::string> files;
        for (int i = 0; i < count; ++i) {
            files[prefix + std::to_string(1000 + i) + ".txt"] = std::string(25, 'x');
        }
        return files;
    }

    RecordingDisplay screen;
    // Declared before `path`, so the lookup sees the PATH as it was without bin. Otherwise it
    // would find the stub, and the stub would exec itself.
    std::string realUnzip = FindOnPath("unzip");
    std::string bin = dir / "bin";
    std::string gate = dir / "gate";
    // Declared last, so bin is already set when it is prepended to PATH for the fixture's
    // lifetime.
    ScopedEnv path{"PATH", (bin + ":" + std::getenv("PATH")).c_str()};
};

struct AbandonCase {
    const char* name;
    // What the user does while the first archive is being listed; returns the archive then
    // named in the title ("" for none) and the members it holds.
    std::function<std::string(AbandonedListingTest&)> act;
    // How many "new-" rows the final screen must hold. Zero also means the status line must be
    // empty.
    std::size_t members;
};

TEST_F(AbandonedListingTest, CloseNewOpenOrANewListingDropTheListingInProgress) {
    const AbandonCase cases[] = {
        {"Close",
         [](AbandonedListingTest&) {
             // No archive is left open, so the expected title is the bare "Kelvo".
             WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1113), nullptr);
             return std::string();
         },
         0},
        {"New",
         [](AbandonedListingTest& t) {
             WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1111), nullptr);
             // The name is typed into field 2400. OK is clicked only once it is enabled, since a
             // click on a disabled button would be lost.
             HWND dialog = t.waitForModal("Create new archive");
             Screen s = t.screen.screen();
             t.screen.editText(s.child(dialog, 2400), t.dir / "fresh");
             Until(t.screen,
                   [&](const Screen& n) { return n.find(n.child(dialog, DID_OK))->enabled; });
             t.screen.click(s.child(dialog, DID_OK));
             // The name was typed without ".zip", yet the title must show it with the extension.
             return t.dir / "fresh.zip";
         },
         0},
        {"Open another",
         [](AbandonedListingTest& t) {
             // Three "new-" members, so the status line reads "<size> bytes archive size; 75 bytes
             // in 3 files(s).".
             const std::string other = t.makeArchive("other.zip", Members("new-", 3));
             WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1112), nullptr);
             Until(t.screen, [](const Screen& s) { return s.fileDialog() != nullptr; });
             t.screen.answerFileDialog({other});
             return other;
         },
         3},
        {"A new listing of the archive, changed meanwhile",
         [](AbandonedListingTest& t) {
             // The new archive keeps the name "slow.zip", so the relist also passes through the
             // stub and stops after 60 lines until the gate is written.
             fs::remove(t.dir / "slow.zip");
             const std::string again = t.makeArchive("slow.zip", Members("new-", 70));
             WinPostMsg(AppGlobals.hwndFrame, UM_RELIST, nullptr, nullptr);
             return again;
         },
         70},
    };
    for (const AbandonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case removes the gate and rebuilds slow.zip, so the stub holds the first listing
        // again.
        fs::remove(gate);
        fs::remove(dir / "slow.zip");
        // 120 members give more than 60 lines of output, so the listing is always cut off at the
        // stub's pause.
        const std::string first = makeArchive("slow.zip", Members("old-", 120));
        KelvoRun run(screen, {"-i", settings, first});
        // The first group is shown; the rest waits behind the gate.
        ASSERT_TRUE(Until(screen, [](const Screen& s) { return ShownNames(s).size() >= 50; }));
        const std::size_t shownBefore = ShownNames(screen.screen()).size();
        screen.watch();
        const std::string archive = c.act(*this);
        // Written only after the user's action, so the rest of the old listing reaches the program
        // after it was abandoned.
        std::ofstream(gate) << "go";

        const std::string title = archive.empty() ? "Kelvo" : "Kelvo - " + archive;
        // Built from the file's size on disk and 25 bytes per member. For 70 members the count
        // part is "1750 bytes in 70 files(s).".
        const std::string status =
            c.members == 0 ? ""
                           : std::to_string(fs::file_size(archive)) + " bytes archive size; " +
                                 std::to_string(25 * c.members) + " bytes in " +
                                 std::to_string(c.members) + " files(s).";
        auto right = [&](const Screen& s) {
            const std::vector<std::string> names = ShownNames(s);
            return s.find(AppGlobals.hwndFrame)->text == title && names.size() == c.members &&
                   std::all_of(names.begin(), names.end(),
                               [](const std::string& n) { return n.starts_with("new-"); }) &&
                   StatusLineText(s) == status;
        };
        // EXPECT rather than ASSERT, so listingsDone still ends the thread and the detailed check
        // below still reports.
        EXPECT_TRUE(Until(screen, right));
        ASSERT_TRUE(listingsDone());
        Screen s = screen.screen();
        // Checked again once the thread has ended, because a late remainder of the old listing
        // could have replaced a right screen.
        EXPECT_TRUE(right(s)) << s.find(AppGlobals.hwndFrame)->text << " | " << StatusLineText(s)
                              << " | " << ShownNames(s).size() << " rows";
        // If the old rows ever outnumbered the baseline, the abandoned listing added rows after
        // the user acted.
        EXPECT_LE(screen.oldRowsSeen(), shownBefore) << "the abandoned listing went on filling";
        EXPECT_EQ(ModalTitled(s, "Error !"), 0u);
    }
}

TEST_F(AbandonedListingTest, ASortChosenWhileTheMembersComeInSortsTheWholeList) {
    // Names and lengths in opposite orders: by length the last member comes first.
    std::map<std::string, std::string> files;
    for (int i = 0; i < 120; ++i) {
        // old-1000.txt holds 200 bytes and old-1119.txt holds 81, so sorting by length reverses
        // the name order.
        files["old-" + std::to_string(1000 + i) + ".txt"] = std::string(200 - i, 'x');
    }
    const std::string archive = makeArchive("slow.zip", files);
    KelvoRun run(screen, {"-i", settings, archive});
    ASSERT_TRUE(Until(screen, [](const Screen& s) { return ShownNames(s).size() >= 50; }));
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1333), nullptr);  // by length
    // The first name leaving old-1000.txt shows that the sort was applied to the partial list
    // while the rest was still held.
    ASSERT_TRUE(Until(screen, [](const Screen& s) {
        const std::vector<std::string> names = ShownNames(s);
        return !names.empty() && names.front() != "old-1000.txt";
    }));
    // The remaining 70 members arrive only after the sort was chosen. They must be placed by
    // length, not appended.
    std::ofstream(gate) << "go";

    std::vector<std::string> byLength;
    // The expected order runs from old-1119.txt (81 bytes) up to old-1000.txt (200 bytes).
    for (int i = 119; i >= 0; --i) {
        byLength.push_back("old-" + std::to_string(1000 + i) + ".txt");
    }
    // The wait also requires a non-empty status line without the word "inserted", together with
    // the full list in length order.
    EXPECT_TRUE(Until(screen, [&](const Screen& s) {
        return ShownNames(s) == byLength && !StatusLineText(s).empty() &&
               StatusLineText(s).find("inserted") == std::string::npos;
    }));
    ASSERT_TRUE(listingsDone());
    // After the thread has ended, nothing later disturbed the order.
    EXPECT_EQ(ShownNames(screen.screen()), byLength);
}

}  // namespace
}  // namespace kelvo::testing
