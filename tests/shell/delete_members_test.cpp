// Deleting marked members as a user does it, against the real zip: the confirmation, the list
// file, the progress dialog, the archive on disk and the listing shown again.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "operations/list_files.h"
#include "platform/core/control_constants.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/read_only_folder.h"

namespace kelvo::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kDeleteTitle = "Kelvo - Delete Files";

// The members as unzip names them, one per line.
std::multiset<std::string> Members(const std::string& archive) {
    std::multiset<std::string> names;
    // unzip -Z1 prints only the member names, one per line. The UTF-8 locale makes names such as
    // Größe.txt and 日本/ファイル.txt come out as text that can be compared with the std::string names
    // the tests use.
    std::istringstream lines(CommandOutput("LC_ALL=en_US.UTF-8 unzip -Z1 '" + archive + "'"));
    for (std::string line; std::getline(lines, line);) {
        names.insert(line);
    }
    return names;
}

// Reads the whole file in binary mode. A file that cannot be opened gives no text, and the
// comparisons then fail on an empty string.
std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DeleteMembersTest : public ProgramFixture {
  public:
    // Takes a fresh screen snapshot and returns the index of the first container row whose text
    // equals the name exactly. It returns -1 when no row shows the name, and mark turns that into
    // a failed assertion.
    int rowOf(const std::string& name) const {
        const Screen s = display.screen();
        const auto& rows = ContainerOn(s)->rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].text == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Returns the selected rows in the container's row order, not in the order they were marked.
    // The list-file check depends on this order.
    std::vector<std::string> markedInOrder() const {
        std::vector<std::string> names;
        const Screen s = display.screen();
        for (const ContainerRow& row : ContainerOn(s)->rows) {
            if (row.selected) {
                names.push_back(row.text);
            }
        }
        return names;
    }

    // Marks exactly these rows by hand (Ctrl+click).
    void mark(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const int row = rowOf(name);
            ASSERT_GE(row, 0) << "[" << name << "] is not shown";
            // A third argument of 1 adds the row to the marks. The second test passes 0, and its
            // wait shows that only the clicked row then stays marked.
            display.selectRow(AppGlobals.hwndContainer, row, 1);
        }
        // Waits only on the number of marked rows, so the call assumes that nothing was marked
        // beforehand.
        ASSERT_TRUE(
            Until(display, [&](const Screen&) { return markedInOrder().size() == names.size(); }));
    }

    // Answers the question "delete the marked files?" with `yes`.
    void answerQuestion(bool yes) {
        HWND box = 0;
        // The lambda stores the handle it finds in box, so the same dialog is read and answered
        // below.
        ASSERT_TRUE(Until(
            display, [&](const Screen& s) { return (box = ModalTitled(s, "Attention !")) != 0; }));
        const Screen s = display.screen();
        // The question's wording is checked exactly before the dialog is answered.
        EXPECT_EQ(s.staticText(box), "Are you sure that you want to delete the marked files?");
        display.click(s.child(box, yes ? MBID_YES : MBID_NO));
    }

    // Waits for the progress dialog to open and then to close.
    HWND waitForProgress(std::chrono::milliseconds runTime = 60s) {
        HWND dialog = 0;
        // Both waits use EXPECT, so a missing or stuck progress dialog is reported and the test
        // goes on. runTime applies only to the wait for the dialog to close.
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            return (dialog = s.frameTitled(kDeleteTitle)) != 0;
        })) << "no progress dialog";
        EXPECT_TRUE(Until(
            display, [&](const Screen& s) { return !s.shown(dialog); }, runTime))
            << "the progress dialog stayed open";
        return dialog;
    }

    // The newest list file's text, while the program still runs (it removes them at its end).
    static std::string NewestListFile() {
        // The file name is rebuilt from the current counter. It therefore reads the file of the
        // most recent deletion only, and only while the run is still alive.
        return Bytes(ListFileName(ProgramListFilePlace(), ListFileCounter()));
    }
};

// Every name that a shell, a pattern or an option parser could misread, among members that look
// like what a pattern would also match.
TEST_F(DeleteMembersTest, DeletesExactlyTheMarkedMembersWhateverTheirNames) {
    // Each target holds a character that a shell, a glob or an option parser treats specially.
    // "-x" reads as an option, "dir/" is a folder entry, and "trailing " ends in a blank.
    const std::vector<std::string> targets = {
        "with blank.txt",    "quo\"te.txt", "dollar$HOME.txt",
        "back`id`tick.txt",  "star*.txt",   "what?.txt",
        "a[1].txt",          "-x",          "trailing ",
        "Größe.txt",         "dir/",        "back\\slash.txt",
        "日本/ファイル.txt",
    };
    // Each kept name is what a misreading of a target would hit. "a1.txt" matches the bracket
    // pattern a[1].txt, starX.txt and whatX.txt match * and ?, "x" is -x without its dash, "with"
    // and "blank.txt" are the two halves of "with blank.txt", and the other two sit inside target
    // folders.
    const std::vector<std::string> keep = {"a1.txt", "starX.txt",  "whatX.txt",
                                           "x",      "dir/in.txt", "日本/other.txt",
                                           "with",   "blank.txt"};
    std::map<std::string, std::string> files;
    for (const auto& names : {targets, keep}) {
        for (const std::string& name : names) {
            // Names ending in "/" get no content.
            files[name] = name.ends_with("/") ? "" : "content of " + name;
        }
    }
    const std::string archive = makeArchive("names.zip", files);
    const std::multiset<std::string> before = Members(archive);
    // 13 targets and 8 kept names make 21. The 22nd member is the 日本/ folder, which is not in
    // either list. dir/ is itself a target, so it adds nothing extra.
    ASSERT_EQ(before.size(), targets.size() + keep.size() + 1);  // and the folder 日本/

    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(before.size()));
    // Saved so the test can prove that the status line is recomputed after the deletion.
    const std::string statusBefore = StatusLineText(display.screen());
    mark(targets);
    // Captured after marking, so it holds the container's order, which the list file is expected
    // to follow.
    const std::vector<std::string> order = markedInOrder();
    // Taken before F7. One confirmed deletion must add exactly one list file.
    const int counter = ListFileCounter();

    display.key(AppGlobals.hwndClient, VK_F7);
    answerQuestion(true);
    waitForProgress();

    // One list file: one escaped name per line, in the container's order.
    EXPECT_EQ(ListFileCounter(), counter + 1);
    std::string expectedList;
    for (const std::string& name : order) {
        // Every line, the last one included, ends in "\n", and each name goes through
        // EscapeMemberPattern.
        expectedList += EscapeMemberPattern(name) + "\n";
    }
    EXPECT_EQ(NewestListFile(), expectedList);

    std::multiset<std::string> expected = before;
    for (const std::string& name : targets) {
        // Erasing by key removes every copy. 22 minus 13 targets leaves 9: the 8 kept names plus
        // 日本/, which stays because only its file is deleted.
        expected.erase(name);
    }
    EXPECT_EQ(Members(archive), expected);
    // The program lists the archive again, so the test waits for the 9 rows that remain.
    EXPECT_TRUE(run.waitForListing(expected.size())) << "the list was not shown again";
    // The names are compared after sorting, so the order in which the rows are shown is not
    // checked.
    EXPECT_EQ(Sorted(ShownNames(display.screen())),
              Sorted(std::vector<std::string>(expected.begin(), expected.end())));
    const std::string statusAfter = StatusLineText(display.screen());
    EXPECT_NE(statusAfter, statusBefore);
    // With 9 members left, the line must end in " bytes in 9 files(s).", spelled exactly as the
    // program writes it.
    EXPECT_TRUE(
        statusAfter.ends_with(" bytes in " + std::to_string(expected.size()) + " files(s)."))
        << statusAfter;
    EXPECT_EQ(takeErrorBox(), "");
}

// The four places from which the delete command can be started.
enum class Source { Key, Toolbar, Popup, Menu };

TEST_F(DeleteMembersTest, EveryPlaceOfTheCommandAsksFirstAndNoDeletesNothing) {
    const std::string archive = makeArchive(
        "s.zip", {{"one", "1"}, {"two", "2"}, {"three", "3"}, {"four", "4"}, {"five", "5"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(5));
    struct Case {
        Source source;
        const char* member;
        bool yes;
    };
    const Case cases[] = {
        {Source::Key, "one", false},    {Source::Key, "one", true},
        {Source::Toolbar, "two", true}, {Source::Popup, "three", true},
        {Source::Menu, "four", true},
    };
    // The count starts at 5 and drops by one for each "yes". After the last case, 1 member is
    // left: "five", which is never marked.
    std::size_t left = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member + std::string(c.yes ? " yes" : " no"));
        // A third argument of 0 replaces the marks. The wait below proves that only this member is
        // marked.
        display.selectRow(AppGlobals.hwndContainer, rowOf(c.member), 0);
        ASSERT_TRUE(Until(display, [&](const Screen&) {
            return markedInOrder() == std::vector<std::string>{c.member};
        }));
        // Taken before the command, so the "no" branch can prove that no list file was written.
        const int counter = ListFileCounter();
        switch (c.source) {
            case Source::Key:
                display.key(AppGlobals.hwndClient, VK_F7);
                break;
            case Source::Toolbar:
                display.click(AppGlobals.hwndToolButton[105 - 100]);
                break;
            case Source::Popup:
                // Opens the row's context menu and waits until the popup shows, so that the item
                // can be chosen from it. The popup and the menu bar take the same command id.
                display.contextMenu(AppGlobals.hwndContainer, rowOf(c.member));
                ASSERT_TRUE(Until(display, [](const Screen& s) { return !s.popups.empty(); }));
                display.choosePopupItem(1123);
                break;
            case Source::Menu:
                display.chooseMenuItem(display.screen().child(AppGlobals.hwndFrame, FID_MENU),
                                       1123);
                break;
        }
        answerQuestion(c.yes);
        if (!c.yes) {
            // After "no", no modal window may stay. Then nothing is written, the archive keeps all
            // `left` members, and no progress frame opens. The next case marks "one" again and
            // deletes it with "yes".
            ASSERT_TRUE(Until(display, [](const Screen& s) { return s.modalWindow() == 0; }));
            EXPECT_EQ(ListFileCounter(), counter);  // no list file made
            EXPECT_EQ(Members(archive).size(), left);
            EXPECT_EQ(display.screen().frameTitled(kDeleteTitle), 0u);
            continue;
        }
        waitForProgress();
        --left;
        // Waits for the listing with one member fewer before the next case marks a row.
        EXPECT_TRUE(run.waitForListing(left));
        EXPECT_EQ(Members(archive).count(c.member), 0u);
    }
}

TEST_F(DeleteMembersTest, AnArchiveInAReadOnlyFolderStaysAndZipsOwnTextIsShown) {
    const std::string made = makeArchive("ro.zip", {{"a.txt", "a"}, {"b.txt", "b"}});
    // Puts the made archive into a folder that nothing may be written in. It is reached as
    // dir/locked/a.zip.
    ReadOnlyFolder folder(dir / "locked", made);
    // An empty how() means that neither a read-only mount nor an immutable folder could be made.
    if (folder.how().empty()) {
        GTEST_SKIP() << "neither a read-only mount nor an immutable folder can be made here";
    }
    const std::string archive = dir / "locked/a.zip";
    // The bytes before the attempt, to show that the failed deletion left the file untouched.
    const std::string bytes = Bytes(archive);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(2));
    mark({"a.txt"});
    display.key(AppGlobals.hwndClient, VK_F7);
    answerQuestion(true);
    // The error box must carry zip's own messages about the output file and the I/O error.
    const std::string box = takeErrorBox();
    EXPECT_NE(box.find("zip error: Could not create output file"), std::string::npos)
        << folder.how() << ": " << box;
    EXPECT_NE(box.find("zip I/O error:"), std::string::npos) << box;
    // The progress dialog is still expected to open and close after the error box.
    waitForProgress();
    EXPECT_EQ(Bytes(archive), bytes);
    EXPECT_TRUE(run.waitForListing(2));
}

}  // namespace
}  // namespace kelvo::testing
