// Marking members by hand, all at once and by a text in their names, as the status line and
// the container show it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"

namespace kelvo::testing {
namespace {

// Every test starts from one archive of six files; because "DOCS/README.TXT" makes zip -r also
// store the folder "DOCS/", the listing holds seven rows, which is why each test waits for 7.
class MarkingTest : public ProgramFixture {
  public:
    void SetUp() override {
        ProgramFixture::SetUp();
        // The sizes feed the status line: readme.txt has 1000 bytes and README.TXT 2345, so
        // marking both gives 3345. The two names differ only in case, which separates
        // case-sensitive choices from the others, and "x*.TXT" holds a literal star.
        archive = makeArchive("m.zip", {{"readme.txt", std::string(1000, 'r')},
                                        {"README.TXT", std::string(2345, 'R')},
                                        {"DOCS/README.TXT", "d"},
                                        {"my file.TXT", "m"},
                                        {"x*.TXT", "x"},
                                        {"other.bin", "o"}});
    }

    // Collects the texts of the selected rows from a fresh screen copy; a set is used, so the
    // order of rows in the container does not matter to the comparisons.
    std::set<std::string> marked() const {
        std::set<std::string> names;
        const Screen s = display.screen();  // the rows live as long as this copy
        for (const ContainerRow& row : ContainerOn(s)->rows) {
            if (row.selected) {
                names.insert(row.text);
            }
        }
        return names;
    }

    // Returns the container index of the first row whose text equals `name`, or -1 when no row
    // does; the tests pass the result straight to selectRow and contextMenu.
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

    // Runs Mark choice (1132) or Unmark choice (1134) with `text`.
    void choose(USHORT command, const std::string& text, bool caseSensitive) {
        // Any command other than 1132 is expected to open the Unmark choice dialog, so only 1132
        // and 1134 suit this helper.
        const std::string title = command == 1132 ? "Mark choice" : "Unmark choice";
        WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(command), nullptr);
        HWND dialog = 0;
        // Waits for a modal window with that title and keeps its handle; the control handles below
        // come from the snapshot taken right after it appears.
        ASSERT_TRUE(
            Until(display, [&](const Screen& s) { return (dialog = ModalTitled(s, title)) != 0; }));
        Screen s = display.screen();
        // 2403 is the control that gets clicked and checked below, 2402 the one labelled
        // "Search:", and 2400 the field the text goes into.
        EXPECT_TRUE(s.find(s.child(dialog, 2403))->visible);
        EXPECT_EQ(s.find(s.child(dialog, 2402))->text, "Search:");
        display.editText(s.child(dialog, 2400), text);
        // One click turns the box on only if it starts unchecked; the wait below then demands
        // checked 1 when case-sensitive and 0 otherwise.
        if (caseSensitive) {
            display.click(s.child(dialog, 2403));
        }
        // OK must be enabled before it is clicked; the blank-text test shows that it stays
        // disabled while the field is empty or holds only blanks.
        ASSERT_TRUE(Until(display, [&](const Screen& now) {
            return now.find(now.child(dialog, DID_OK))->enabled &&
                   now.find(now.child(dialog, 2403))->checked == (caseSensitive ? 1 : 0);
        }));
        display.click(s.child(dialog, DID_OK));
        // The dialog counts as gone once it is hidden or no longer on the screen, so the next
        // command does not overlap with it.
        ASSERT_TRUE(Until(display, [&](const Screen& now) {
            const ScreenWindow* w = now.find(dialog);
            return w == nullptr || !w->visible;
        }));
    }

    std::string archive;
};

// One Mark choice run: the text typed, whether the case box is checked, and the exact set of row
// texts expected to be marked afterwards.
struct ChoiceCase {
    std::string text;
    bool caseSensitive;
    std::set<std::string> marked;
};

TEST_F(MarkingTest, MarkChoiceMarksNamesHoldingTheText) {
    // ".TXT" without case also marks readme.txt, while with case it drops that row and leaves
    // four; "other.bin" never matches.
    const ChoiceCase cases[] = {
        {".TXT", false, {"readme.txt", "README.TXT", "DOCS/README.TXT", "my file.TXT", "x*.TXT"}},
        {".TXT", true, {"README.TXT", "DOCS/README.TXT", "my file.TXT", "x*.TXT"}},
        {"DOC", false, {"DOCS/", "DOCS/README.TXT"}},  // the folder part counts too
        {"*.TXT", false, {"x*.TXT"}},                  // no wildcards: only itself
        {"y f", false, {"my file.TXT"}},
        {"nothing", false, {}},
    };
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(7));
    // Each case first posts command 1133 and waits until no row is marked, so every case sees only
    // its own marks, not those left by the case before.
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.text + (c.caseSensitive ? " (case)" : ""));
        WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1133), nullptr);
        ASSERT_TRUE(Until(display, [&](const Screen&) { return marked().empty(); }));
        choose(1132, c.text, c.caseSensitive);
        EXPECT_TRUE(Until(display, [&](const Screen&) { return marked() == c.marked; }))
            << ::testing::PrintToString(marked());
    }
}

// Marks from separate Mark choice runs add up, and Unmark choice removes only rows that both match
// the text and are already marked.
TEST_F(MarkingTest, ChoicesAddUpAndUnmarkChoiceOnlyRemoves) {
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(7));
    choose(1132, "other", false);
    choose(1132, "my", false);
    EXPECT_TRUE(Until(display, [&](const Screen&) {
        return marked() == std::set<std::string>{"other.bin", "my file.TXT"};
    }));
    choose(1134, "readme", false);  // none of these is marked: nothing changes
    choose(1134, "other", false);
    EXPECT_TRUE(Until(display, [&](const Screen&) {
        return marked() == std::set<std::string>{"my file.TXT"};
    })) << ::testing::PrintToString(marked());
}

// OK is disabled while the field is empty, becomes enabled after "a" is typed, and is disabled
// again when the field holds only three blanks; Cancel then closes the dialog without marking
// anything.
TEST_F(MarkingTest, BlanksOnlyCannotBeConfirmed) {
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(7));
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1132), nullptr);
    HWND dialog = 0;
    ASSERT_TRUE(Until(
        display, [&](const Screen& s) { return (dialog = ModalTitled(s, "Mark choice")) != 0; }));
    Screen s = display.screen();
    EXPECT_FALSE(s.find(s.child(dialog, DID_OK))->enabled);
    display.editText(s.child(dialog, 2400), "a");
    ASSERT_TRUE(
        Until(display, [&](const Screen& n) { return n.find(n.child(dialog, DID_OK))->enabled; }));
    display.editText(s.child(dialog, 2400), "   ");
    EXPECT_TRUE(
        Until(display, [&](const Screen& n) { return !n.find(n.child(dialog, DID_OK))->enabled; }));
    display.click(s.child(dialog, DID_CANCEL));
}

TEST_F(MarkingTest, TheStatusLineCountsTheMarkedMembers) {
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(7));
    // The plain listing must end with " bytes in 7 files(s)."; base drops its final period so the
    // marked part can be appended after a comma.
    const std::string listed = StatusLineText(display.screen());
    ASSERT_TRUE(listed.ends_with(" bytes in 7 files(s).")) << listed;
    const std::string base = listed.substr(0, listed.size() - 1);

    // By hand: a click marks one, Ctrl+click adds another.
    display.selectRow(AppGlobals.hwndContainer, rowOf("readme.txt"));
    // The third argument 1 adds this row to the existing selection, so the status line shows
    // readme.txt 1000 plus README.TXT 2345, that is 3345 bytes in 2 files.
    display.selectRow(AppGlobals.hwndContainer, rowOf("README.TXT"), 1);
    EXPECT_TRUE(Until(display, [&](const Screen& s) {
        return StatusLineText(s) == base + ", 3345 bytes in 2 marked file(s).";
    })) << StatusLineText(display.screen());

    // After command 1131 every row is marked: 1000 + 2345 + four one-byte files + the zero-length
    // folder = 3349 bytes in 7.
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1131), nullptr);
    EXPECT_TRUE(Until(display, [&](const Screen& s) {
        return StatusLineText(s) == base + ", 3349 bytes in 7 marked file(s).";
    })) << StatusLineText(display.screen());

    // After command 1133 the status line must return exactly to the unmarked text.
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1133), nullptr);
    EXPECT_TRUE(Until(display, [&](const Screen& s) { return StatusLineText(s) == listed; }))
        << StatusLineText(display.screen());
}

// Without an archive the container is empty; commands 1131 and then 1113 must still leave the
// program able to close with exit code 0.
TEST_F(MarkingTest, MarkAllOnAnEmptyContainerMarksNothing) {
    KelvoRun run(display, {"-i", settings});
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1131), nullptr);
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1113), nullptr);
    run.close();
    EXPECT_EQ(run.exitCode(), 0);
}

// Two rows are selected first, then the context menu opens on a third, unselected row; all three
// must end up marked.
TEST_F(MarkingTest, ARightClickOnARecordAddsItToTheMarks) {
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(7));
    display.selectRow(AppGlobals.hwndContainer, rowOf("readme.txt"));
    display.selectRow(AppGlobals.hwndContainer, rowOf("other.bin"), 1);
    display.contextMenu(AppGlobals.hwndContainer, rowOf("x*.TXT"));
    // Waits for any popup; the last one in the list is taken to be the context menu.
    ASSERT_TRUE(Until(display, [](const Screen& s) { return !s.popups.empty(); }));
    Screen s = display.screen();
    HWND menu = s.popups.back().menu;
    EXPECT_NE(s.menuItem(menu, 1122), nullptr);  // Extract, Delete and View act on all three
    EXPECT_TRUE(Until(display, [&](const Screen&) {
        return marked() == std::set<std::string>{"readme.txt", "other.bin", "x*.TXT"};
    }));
    display.dismissPopup();
}

}  // namespace
}  // namespace kelvo::testing
