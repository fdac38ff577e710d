// The comment editor as a user meets it, against the real zip and unzip: the comment read, edited
// and saved, the question on closing, texts zip cannot store refused, zip's failures shown.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/viewer_support.h"
#include "tests/support/read_only_folder.h"

namespace kelvo::testing {
namespace {

// The archive's comment as unzip prints it, without its header line.
std::string StoredComment(const std::string& archive) {
    // Runs unzip -z under a UTF-8 locale and keeps what follows its first line; output with no
    // line end at all gives an empty comment.
    const std::string out = CommandOutput("LC_ALL=en_US.UTF-8 unzip -z '" + archive + "'");
    const std::size_t header = out.find('\n');
    return header == std::string::npos ? "" : out.substr(header + 1);
}

void SetComment(const std::string& archive, const std::string& bytes, const std::string& dir) {
    const std::string file = dir + "/comment.in";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // zip reads the file; binary mode keeps the bytes as given.
    std::ofstream(file, std::ios::binary) << bytes;
    // zip -z reads the new comment from standard input; its output is discarded and only the exit
    // status is checked.
    const std::string command = "zip -q -z '" + archive + "' < '" + file + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Helpers that drive the running program through `display` and poll its screen with Until; the
// program's AppGlobals flags are read alongside the screen to tell when the editor is open or
// closed.
class CommentEditorTest : public ProgramFixture {
  public:
    // Opens the editor with the menu command; its frame, or 0.
    HWND open(const std::string& archive) {
        // The frame counts only once it is shown and fCommentOpen is set, so a window still being
        // built is not returned.
        display.chooseMenuItem(WinWindowFromID(AppGlobals.hwndFrame, FID_MENU),
                               menu_id::kEditComment);
        HWND frame = 0;
        Until(display, [&](const Screen& s) {
            frame = s.frameTitled("Edit Comment - " + archive);
            return frame != 0 && s.shown(frame) && AppGlobals.fCommentOpen != 0;
        });
        return frame;
    }
    HWND textArea(HWND frame) const {
        const Screen s = display.screen();
        // The text area is the multi-line edit child of the frame's client window.
        return ChildOfKind(s, ClientOf(s, frame), WindowKind::Mle);
    }
    HWND menuOf(HWND frame) const { return display.screen().child(frame, FID_MENU); }
    std::string shownText(HWND mle) const {
        const Screen s = display.screen();  // the window found lives in this copy
        const ScreenWindow* w = s.find(mle);
        return w != nullptr ? w->text : "";
    }
    bool changed(HWND mle) const {
        // MLM_QUERYCHANGED answers nonzero while the changed flag is set; in these tests typing
        // sets it and a successful save clears it.
        return WinSendMsg(mle, MLM_QUERYCHANGED, nullptr, nullptr) != nullptr;
    }
    // Waits until the text area holds the comment read: it is editable once the read is over.
    bool waitForRead(HWND mle, const std::string& text) {
        return Until(display, [&](const Screen& s) {
            const ScreenWindow* w = s.find(mle);
            return w != nullptr && !w->readOnly && w->text == text;
        });
    }
    void save(HWND frame) { display.chooseMenuItem(menuOf(frame), menu_id::kCommentSave); }
    // The question on closing: answered with `button`; false when none came.
    bool answerQuestion(USHORT button) {
        // The box is found by its title inside the poll; its message must be the save question
        // before the button with the given id is clicked.
        HWND box = 0;
        if (!Until(display,
                   [&](const Screen& s) { return (box = ModalTitled(s, "Attention !")) != 0; })) {
            return false;
        }
        const Screen s = display.screen();
        EXPECT_EQ(s.staticText(box), "The comment was changed! Save?");
        display.click(s.child(box, button));
        return true;
    }
    bool waitClosed(HWND frame) {
        // Closed means both the frame hidden and fCommentOpen cleared, so the editor can be opened
        // again at once.
        return Until(display, [&](const Screen& s) {
            return !s.shown(frame) && AppGlobals.fCommentOpen == 0;
        });
    }
    bool commentOffered() const {
        const Screen s = display.screen();  // the window found lives in this copy
        // The Edit Comment toolbar button's enabled state, read from a screen copy.
        const ScreenWindow* button =
            s.find(AppGlobals.hwndToolButton[button_id::kEditComment - button_id::kFirst]);
        return button != nullptr && button->enabled;
    }
};

TEST_F(CommentEditorTest, NoCommentOpensEmptyAndUnchangedAndClosesWithoutAsking) {
    const std::string archive = makeArchive("plain.zip", {{"a.txt", "a"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    const HWND frame = open(archive);
    ASSERT_NE(frame, 0u);
    const HWND mle = textArea(frame);
    ASSERT_NE(mle, 0u);
    // With no comment stored, the read gives an empty text and leaves the changed flag clear.
    EXPECT_TRUE(waitForRead(mle, ""));
    EXPECT_FALSE(changed(mle));
    // Only one editor at a time: every way to a second is off while it is open.
    EXPECT_TRUE(Until(display, [&](const Screen&) { return !commentOffered(); }));
    const HWND mainMenu = WinWindowFromID(AppGlobals.hwndFrame, FID_MENU);
    // The Edit submenu is opened so its item's disabled attribute can be read from the screen.
    display.openSubmenu(mainMenu, menu_id::kEdit);
    EXPECT_TRUE(Until(display, [&](const Screen& s) {
        const MenuItem* item = s.menuItem(mainMenu, menu_id::kEditComment);
        return item != nullptr && (item->attribute & MIA_DISABLED) != 0;
    }));
    display.close(frame);
    EXPECT_TRUE(waitClosed(frame));
    // After an unchanged close no editor frame remains and no question was asked; the toolbar
    // button then comes back.
    EXPECT_EQ(display.screen().frameTitled("Edit Comment - " + archive), 0u);
    EXPECT_EQ(ModalTitled(display.screen(), "Attention !"), 0u);
    EXPECT_TRUE(Until(display, [&](const Screen&) { return commentOffered(); }));
}

// Several lines with non-ASCII text: saved, then read back by unzip line for line (zip stores
// CR LF and drops a last line end); saving clears the change, so closing asks nothing.
TEST_F(CommentEditorTest, SavedCommentReadsBackLineForLine) {
    const std::string archive = makeArchive("c.zip", {{"a.txt", "a"}});
    // A stored comment first, so the wait proves the read is over before the new text replaces it.
    SetComment(archive, "old\n", dir.path());
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    const HWND frame = open(archive);
    ASSERT_NE(frame, 0u);
    const HWND mle = textArea(frame);
    ASSERT_TRUE(waitForRead(mle, "old\n"));
    // The text mixes a blank line, non-ASCII letters, leading blanks, a period inside a line and a
    // last line without a line end.
    const std::string text = "Erste Zeile: Größe\n\n日本語 — третья\n  indented . line\nlast";
    display.editText(mle, text);
    ASSERT_TRUE(Until(display, [&](const Screen&) { return changed(mle); }));
    save(frame);
    EXPECT_TRUE(Until(display, [&](const Screen&) { return !changed(mle); }));
    EXPECT_EQ(Lines(StoredComment(archive)), Lines(text));
    display.close(frame);
    EXPECT_TRUE(waitClosed(frame));
    EXPECT_EQ(ModalTitled(display.screen(), "Attention !"), 0u);
}

TEST_F(CommentEditorTest, ClosingAChangedCommentAsksCancelNoYes) {
    const std::string archive = makeArchive("q.zip", {{"a.txt", "a"}});
    SetComment(archive, "first\n", dir.path());
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));

    HWND frame = open(archive);
    ASSERT_NE(frame, 0u);
    HWND mle = textArea(frame);
    ASSERT_TRUE(waitForRead(mle, "first\n"));
    display.type(mle, "X");
    ASSERT_TRUE(Until(display, [&](const Screen&) { return changed(mle); }));
    display.close(frame);
    // Cancel leaves the editor open with its text and changed flag: "X" typed at the start gives
    // "Xfirst\n".
    ASSERT_TRUE(answerQuestion(MBID_CANCEL));
    EXPECT_TRUE(Until(display, [&](const Screen& s) { return s.modalWindow() == 0; }));
    EXPECT_TRUE(display.screen().shown(frame));
    EXPECT_EQ(shownText(mle), "Xfirst\n");
    EXPECT_TRUE(changed(mle));

    display.close(frame);
    // No closes without writing, so the stored comment is still the one set before the run.
    ASSERT_TRUE(answerQuestion(MBID_NO));
    EXPECT_TRUE(waitClosed(frame));
    EXPECT_EQ(StoredComment(archive), "first\n");

    // Reopening reads the stored comment again, so the earlier "X" is gone; Yes then saves
    // "Yfirst\n" before closing.
    frame = open(archive);
    ASSERT_NE(frame, 0u);
    mle = textArea(frame);
    ASSERT_TRUE(waitForRead(mle, "first\n"));
    display.type(mle, "Y");
    ASSERT_TRUE(Until(display, [&](const Screen&) { return changed(mle); }));
    display.close(frame);
    ASSERT_TRUE(answerQuestion(MBID_YES));
    EXPECT_TRUE(waitClosed(frame));
    EXPECT_EQ(StoredComment(archive), "Yfirst\n");
}

// zip would cut the first at its "." line and corrupt the second's length: both are refused
// with the reason, the editor stays with its text, and nothing is written.
TEST_F(CommentEditorTest, TextsZipCannotStoreAreRefusedAndKept) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    std::string tooLong;
    // Whole lines are added until there are at least 70000 bytes, above the 65535 an archive holds
    // even before each line end counts twice.
    while (tooLong.size() < 70000) {
        tooLong += "a line of a comment far too long for an archive\n";
    }
    const std::vector<Case> cases = {
        {"a line of a period", "kept\n.\nlost\n", "line 2, which holds only a period"},
        {"70,000 bytes", tooLong, "bytes, and an archive comment holds at most 65535"},
    };
    const std::string archive = makeArchive("r.zip", {{"a.txt", "a"}});
    SetComment(archive, "original\n", dir.path());
    // The archive's bytes before any save, compared after each refusal to show nothing was
    // written.
    const std::string bytes = FileBytes(archive);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    const HWND frame = open(archive);
    ASSERT_NE(frame, 0u);
    const HWND mle = textArea(frame);
    ASSERT_TRUE(waitForRead(mle, "original\n"));
    // Both cases run in one editor; each replaces the whole text, so the second starts from the
    // first one's refused text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display.editText(mle, c.text);
        // The new text must be shown before saving, so the save acts on it.
        ASSERT_TRUE(Until(display, [&](const Screen&) { return shownText(mle) == c.text; }));
        save(frame);
        const std::string box = takeErrorBox();
        EXPECT_NE(box.find(c.reason), std::string::npos) << box;
        EXPECT_EQ(shownText(mle), c.text);
        // A refused save leaves the text and the changed flag as they were.
        EXPECT_TRUE(changed(mle));
        EXPECT_EQ(FileBytes(archive), bytes);
    }
    // Still changed: closing asks.
    display.close(frame);
    ASSERT_TRUE(answerQuestion(MBID_NO));
    EXPECT_TRUE(waitClosed(frame));
    EXPECT_EQ(FileBytes(archive), bytes);
}

TEST_F(CommentEditorTest, ZipsOwnMessageShowsWhenTheArchiveCannotBeWritten) {
    const std::string made = makeArchive("ro.zip", {{"a.txt", "a"}});
    SetComment(made, "locked\n", dir.path());
    // ReadOnlyFolder puts the made archive at locked/a.zip in a folder that cannot be written;
    // how() tells which way it managed, and is empty when neither did.
    ReadOnlyFolder folder(dir / "locked", made);
    if (folder.how().empty()) {
        GTEST_SKIP() << "neither a read-only mount nor an immutable folder can be made here";
    }
    const std::string archive = dir / "locked/a.zip";
    const std::string bytes = FileBytes(archive);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    const HWND frame = open(archive);
    ASSERT_NE(frame, 0u);
    const HWND mle = textArea(frame);
    ASSERT_TRUE(waitForRead(mle, "locked\n"));
    display.type(mle, "new ");
    ASSERT_TRUE(Until(display, [&](const Screen&) { return changed(mle); }));
    save(frame);
    const std::string box = takeErrorBox();
    // The box must hold the program's own lead-in and zip's message; how() is added so a failure
    // shows which kind of folder refused.
    EXPECT_NE(box.find("The comment was not saved:"), std::string::npos) << box;
    EXPECT_NE(box.find("zip error:"), std::string::npos) << folder.how() << ": " << box;
    // A failed save keeps the changed flag, so closing still asks.
    EXPECT_TRUE(changed(mle));
    EXPECT_EQ(FileBytes(archive), bytes);
    display.close(frame);
    ASSERT_TRUE(answerQuestion(MBID_NO));
    EXPECT_TRUE(waitClosed(frame));
}

// A comment in an old code page is shown whole; unedited it is never written back, edited it is
// written as the UTF-8 text shown.
TEST_F(CommentEditorTest, ACodePageCommentIsShownWholeAndWrittenOnlyWhenEdited) {
    const std::string archive = makeArchive("dos.zip", {{"a.txt", "a"}});
    // The comment holds \x81, a byte that is not UTF-8 by itself; the text area is expected to
    // show it as the two UTF-8 bytes \xC3\xBC.
    SetComment(archive, "M\x81hle\nend\n", dir.path());
    const std::string bytes = FileBytes(archive);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    HWND frame = open(archive);
    ASSERT_NE(frame, 0u);
    HWND mle = textArea(frame);
    ASSERT_TRUE(waitForRead(mle, "M\xC3\xBChle\nend\n"));
    // Saving with nothing changed must leave the archive's bytes exactly as they were, so the code
    // page text survives.
    save(frame);
    display.close(frame);
    EXPECT_TRUE(waitClosed(frame));
    EXPECT_EQ(FileBytes(archive), bytes);

    frame = open(archive);
    ASSERT_NE(frame, 0u);
    mle = textArea(frame);
    ASSERT_TRUE(waitForRead(mle, "M\xC3\xBChle\nend\n"));
    display.type(mle, "!");
    ASSERT_TRUE(Until(display, [&](const Screen&) { return changed(mle); }));
    save(frame);
    EXPECT_TRUE(Until(display, [&](const Screen&) { return !changed(mle); }));
    // After an edit the whole comment is written as the UTF-8 text shown, with the "!" typed at
    // its start.
    EXPECT_EQ(StoredComment(archive), "!M\xC3\xBChle\nend\n");
    display.close(frame);
    EXPECT_TRUE(waitClosed(frame));
}

TEST_F(CommentEditorTest, CutCopyAndPasteGoThroughTheClipboard) {
    const std::string archive = makeArchive("e.zip", {{"a.txt", "a"}});
    SetComment(archive, "alpha beta\n", dir.path());
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    const HWND frame = open(archive);
    ASSERT_NE(frame, 0u);
    const HWND mle = textArea(frame);
    ASSERT_TRUE(waitForRead(mle, "alpha beta\n"));
    const HWND menu = menuOf(frame);

    // Selects "alpha", characters 0 to 5; copying fills the clipboard and leaves the text
    // unchanged.
    WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(5));
    display.chooseMenuItem(menu, menu_id::kCommentCopy);
    EXPECT_TRUE(
        Until(display, [](const Screen&) { return CurrentDisplay().clipboardText() == "alpha"; }));
    EXPECT_FALSE(changed(mle));

    // Selects "beta", characters 6 to 10; cutting moves it to the clipboard, leaves "alpha \n" and
    // sets the changed flag.
    WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(6), MPFROMLONG(10));
    display.chooseMenuItem(menu, menu_id::kCommentCut);
    EXPECT_TRUE(Until(display, [&](const Screen&) { return shownText(mle) == "alpha \n"; }));
    EXPECT_EQ(CurrentDisplay().clipboardText(), "beta");
    EXPECT_TRUE(changed(mle));

    // An empty selection at the start, so the paste puts "beta" before everything.
    WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
    display.chooseMenuItem(menu, menu_id::kCommentPaste);
    EXPECT_TRUE(Until(display, [&](const Screen&) { return shownText(mle) == "betaalpha \n"; }));
    display.close(frame);
    // The cut left the text changed, so closing asks; No closes without saving.
    ASSERT_TRUE(answerQuestion(MBID_NO));
    EXPECT_TRUE(waitClosed(frame));
}

}  // namespace
}  // namespace kelvo::testing
