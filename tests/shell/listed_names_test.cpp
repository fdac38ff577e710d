// Members whose names hold control characters, which unzip lists in caret form ("^I" for a tab),
// beside members whose names really hold "^" and a letter: an operation acts on exactly the
// members the user marked, or leaves a member alone and says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "shell/load_text.h"
#include "tests/shell/extract_support.h"
#include "tests/support/command_output.h"

namespace kelvo::testing {
namespace {

using namespace std::chrono_literals;

// The member names as the archive stores them, byte for byte.
std::set<std::string> StoredNames(const std::string& archive) {
    // The command prints every member's stored name, encoded back to cp437 to give the stored
    // bytes, with a NUL byte between names. NUL is the separator because these names hold tabs,
    // returns and line feeds. The archive path is wrapped in single quotes for the shell.
    const std::string command =
        "python3 -c 'import sys, zipfile; sys.stdout.buffer.write(b\"\\0\".join("
        "i.orig_filename.encode(\"cp437\") for i in zipfile.ZipFile(sys.argv[1]).infolist()))' '" +
        archive + "'";
    const std::string text = CommandOutput(command);
    std::set<std::string> names;
    // Each NUL ends one name. The bound start <= size keeps a last name that has no NUL after it,
    // and the empty check makes empty output give an empty set rather than one empty name.
    // Example: "a\0b" gives "a" (end 1, start 2), then find returns npos, so end is 3, "b" is
    // taken and start 4 stops the loop.
    for (std::size_t start = 0; start <= text.size() && !text.empty();) {
        // When no NUL is left, find returns npos, and min turns it into the end of the text.
        const std::size_t end = std::min(text.find('\0', start), text.size());
        names.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Two stored names, "a\nb.txt" and "a^Jb.txt", share one listed form, so that listed form cannot
// say which member is meant.
class ListedNamesTest : public ExtractFixture {
  protected:
    // "a\nb.txt" and "a^Jb.txt" are both listed as "a^Jb.txt".
    const std::map<std::string, std::string> files = {
        {"a\nb.txt", "line feed"}, {"a^Jb.txt", "caret"},          {"c\tz.txt", "tab"},
        {"d\rx.txt", "return"},    {"notes^Final.txt", "literal"}, {"plain.txt", "plain"},
    };
    // Four listed names are marked and plain.txt is not. "a^Jb.txt" stands for two members at
    // once, so it is the one name each operation must leave alone.
    const std::vector<std::string> marked = {"c^Iz.txt", "d^Mx.txt", "notes^Final.txt", "a^Jb.txt"};

    // Takes the warning about the members left alone; its text.
    std::string takeWarning() {
        HWND box = 0;
        // The lambda rewrites box on each poll, so box ends as the last modal box titled
        // "Attention !" that was seen.
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            box = ModalTitled(s, "Attention !");
            return box != 0 && s.staticText(box).starts_with("Left alone");
        })) << "no word about the members left alone";
        // Without a box there is nothing to click, and the empty text makes the caller's
        // comparison fail.
        if (box == 0) {
            return "";
        }
        // The text is read from a copy taken before the click, because clicking OK takes the modal
        // box away.
        const Screen s = display.screen();
        const std::string text = s.staticText(box);
        display.click(s.child(box, MBID_OK));
        return text;
    }
};

TEST_F(ListedNamesTest, ExtractTakesExactlyTheMarkedMembersItCanTellApart) {
    const std::string archive = makeArchive("caret.zip", files);
    const std::string target = (std::filesystem::path(dir.path()) / "out").string();
    SaveExtractSettings(settings, target, ExtractWord(false, false, false, true, false, true).word);
    KelvoRun run(display, {"-i", settings, archive});
    // Six rows are expected, one for each stored member.
    ASSERT_TRUE(run.waitForListing(files.size()));
    markOnly(marked);

    const HWND dialog = openDialog();
    click(dialog, DID_OK);
    // The expected warning is the unclear-names text, a line feed, and the one listed name that
    // could not be told apart.
    EXPECT_EQ(takeWarning(), LoadText(text_id::kUnclearNames) + "\na^Jb.txt");
    waitForEnd();
    EXPECT_TRUE(noErrorBox());
    // unzip leaves control characters out of the names of the files it writes.
    EXPECT_EQ(Tree(target),
              (std::map<std::string, std::string>{
                  {"cz.txt", "tab"}, {"dx.txt", "return"}, {"notes^Final.txt", "literal"}}));
}

TEST_F(ListedNamesTest, DeleteRemovesExactlyTheMarkedMembersItCanTellApart) {
    const std::string archive = makeArchive("caret.zip", files);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(files.size()));
    markOnly(marked);

    // F7 asks whether the marked members should be deleted.
    display.key(AppGlobals.hwndClient, VK_F7);
    HWND question = 0;
    ASSERT_TRUE(Until(
        display, [&](const Screen& s) { return (question = ModalTitled(s, "Attention !")) != 0; }));
    display.click(display.screen().child(question, MBID_YES));
    EXPECT_EQ(takeWarning(), LoadText(text_id::kUnclearNames) + "\na^Jb.txt");
    // Three rows remain: six members less the three deleted (tab, return and literal caret).
    ASSERT_TRUE(run.waitForListing(3));
    EXPECT_TRUE(noErrorBox());
    // The stored names are read from the archive itself, so both members listed as "a^Jb.txt" are
    // shown to be still there, along with the unmarked plain.txt.
    EXPECT_EQ(StoredNames(archive), (std::set<std::string>{"a\nb.txt", "a^Jb.txt", "plain.txt"}));
}

TEST_F(ListedNamesTest, TheViewerShowsEachMarkedMemberItCanTellApart) {
    const std::string archive = makeArchive("caret.zip", files);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(files.size()));
    markOnly(marked);
    // For each listed name, the text expected in the viewer's text window. For the name that
    // cannot be told apart, the viewer shows the warning instead of a member's contents.
    const std::map<std::string, std::string> shown = {
        {"c^Iz.txt", "tab"},
        {"d^Mx.txt", "return"},
        {"notes^Final.txt", "literal"},
        {"a^Jb.txt", LoadText(text_id::kUnclearNames) + "\na^Jb.txt"},
    };

    // F8 opens a viewer on the marked members.
    display.key(AppGlobals.hwndClient, VK_F8);
    HWND list = 0;
    HWND text = 0;
    ASSERT_TRUE(Until(display,
                      [&](const Screen& s) {
                          const HWND frame = s.frameTitled("View 1 - " + archive);
                          // list and text are set from the client's children on each poll and keep
                          // any handle already found.
                          for (HWND child : s.children(s.child(frame, FID_CLIENT))) {
                              const WindowKind kind = s.find(child)->info.kind;
                              list = kind == WindowKind::ListBox ? child : list;
                              text = kind == WindowKind::Mle ? child : text;
                          }
                          // The viewer shows its window before its thread has filled the member
                          // list.
                          return frame != 0 && s.shown(frame) && list != 0 && text != 0 &&
                                 s.find(list)->items.size() == marked.size();
                      }))
        << "the viewer never listed the " << marked.size() << " marked members";
    // The items are copied because the screen returned by display.screen() is a temporary.
    const std::vector<std::string> items = display.screen().find(list)->items;
    // Counting down an unsigned index: with four items, i takes 3, 2, 1 and 0, and the loop ends
    // when the test sees 0 and i wraps.
    for (std::size_t i = items.size(); i-- > 0;) {
        SCOPED_TRACE(items[i]);
        display.selectItem(list, static_cast<LONG>(i));
        EXPECT_TRUE(Until(display,
                          [&](const Screen& s) {
                              // find is checked first because the text window can be gone from the
                              // screen while polling.
                              return s.find(text) != nullptr &&
                                     s.find(text)->text == shown.at(items[i]);
                          }))
            << "shown: [" << display.screen().find(text)->text << "]";
    }
}

}  // namespace
}  // namespace kelvo::testing
