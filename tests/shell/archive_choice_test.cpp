// Choosing the archive from the main window: a new one by name, deleting the current one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/file_dialog_api.h"
#include "platform/services/threads.h"
#include "shell/app_messages.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"

namespace kelvo::testing {
namespace {

// Each helper polls fresh snapshots of the scripted display through Until, because a posted
// message or a click returns before the program has acted on it; a failed wait shows up as 0 or
// false rather than stopping the test.
class ArchiveChoiceTest : public ProgramFixture {
  public:
    // found is set inside the predicate, so the handle returned is the one from the snapshot that
    // ended the wait, or 0 when Until gives up before a modal with exactly this title shows.
    HWND waitForModal(const std::string& title) {
        HWND found = 0;
        Until(display, [&](const Screen& s) { return (found = ModalTitled(s, title)) != 0; });
        return found;
    }
    // A window counts as gone whether the snapshot no longer holds it or still holds it hidden, so
    // the check passes whichever way the program dismisses a dialog.
    bool gone(HWND window) {
        return Until(display, [&](const Screen& s) {
            const ScreenWindow* w = s.find(window);
            return w == nullptr || !w->visible;
        });
    }
    // Reads the frame text from a new snapshot on each call; it expects the frame to be on screen,
    // since find's result is used without a null check.
    std::string title() const { return display.screen().find(AppGlobals.hwndFrame)->text; }

    // Opens the new-archive dialog, types `name` and presses OK; returns the dialog.
    HWND newArchive(const std::string& name) {
        // The post only queues the command, so the dialog is found by its title afterwards rather
        // than from anything the call returns.
        WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1111), nullptr);
        HWND dialog = waitForModal("Create new archive");
        EXPECT_NE(dialog, 0u);
        Screen s = display.screen();
        // The label and field are found by id among the dialog's children in the snapshot taken
        // once the dialog is up.
        EXPECT_EQ(s.find(s.child(dialog, 2402))->text, "Name:");
        EXPECT_FALSE(s.find(s.child(dialog, 2403))->visible);
        display.editText(s.child(dialog, 2400), name);
        // OK is clicked only once a later snapshot shows it enabled after the text was typed; the
        // handles from the earlier snapshot s are still used, because editing changes text, not
        // child handles.
        EXPECT_TRUE(Until(
            display, [&](const Screen& n) { return n.find(n.child(dialog, DID_OK))->enabled; }));
        display.click(s.child(dialog, DID_OK));
        // The dialog is returned so callers can check that it closes, or that it stays open after
        // an error box.
        return dialog;
    }
};

struct NewNameCase {
    std::string typed;    // under the test's folder
    std::string archive;  // the archive it becomes, under the test's folder
};

TEST_F(ArchiveChoiceTest, ANewArchiveIsNamedButNotWritten) {
    // Each typed name maps to the expected archive: "backup" gains .zip, "BACKUP.ZIP" keeps its
    // upper-case extension, "data.zi" gains .zip after .zi, and a blank in the name is kept.
    const NewNameCase cases[] = {
        {"backup", "backup.zip"},
        {"BACKUP.ZIP", "BACKUP.ZIP"},
        {"data.zi", "data.zi.zip"},
        {"with blank", "with blank.zip"},
    };
    // An archive is listed first, so each new name is seen to replace a listing: the container
    // must end empty and the status line blank.
    const std::string listed = makeArchive("listed.zip", {{"a.txt", "a"}});
    KelvoRun run(display, {"-i", settings, listed});
    ASSERT_TRUE(run.waitForListing(1));
    for (const NewNameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        HWND dialog = newArchive(dir / c.typed);
        ASSERT_TRUE(gone(dialog));
        const std::string full = dir / c.archive;
        // The title quotes a path that holds a blank, e.g. dir/with blank.zip is expected as
        // "Kelvo - " followed by that path in double quotes; a path without a blank is shown bare.
        const std::string shown = full.find(' ') != std::string::npos ? "\"" + full + "\"" : full;
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            return s.find(AppGlobals.hwndFrame)->text == "Kelvo - " + shown &&
                   ContainerOn(s)->rows.empty() && StatusLineText(s).empty();
        })) << title();
        // Naming a new archive creates no file on disk.
        EXPECT_FALSE(fs::exists(full));
    }
}

TEST_F(ArchiveChoiceTest, ANewArchiveNamedRelativelyIsTakenFullyQualified) {
    const NewNameCase cases[] = {
        {"-dash", "-dash.zip"},
        {"sub/../plain.zip", "plain.zip"},
        {"with blank", "with blank.zip"},
    };
    // Relative names are resolved against this folder, so "sub/../plain.zip" must come out as
    // dir/plain.zip and "-dash" as a file name under dir.
    ScopedCurrentDir here(dir.path());
    KelvoRun run(display, {"-i", settings});
    for (const NewNameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The folder "sub" has to exist for the "sub/../" case; creating it again on later rounds
        // does nothing.
        fs::create_directories(dir / "sub");
        HWND dialog = newArchive(c.typed);
        ASSERT_TRUE(gone(dialog));
        const std::string full = dir / c.archive;
        const std::string shown = full.find(' ') != std::string::npos ? "\"" + full + "\"" : full;
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            return s.find(AppGlobals.hwndFrame)->text == "Kelvo - " + shown;
        })) << title();
        // The stored archive path carries the same quoting as the title.
        EXPECT_EQ(AppGlobals.ArchivePath.get(), shown);
    }
}

TEST_F(ArchiveChoiceTest, ANewArchiveListedAgainBeforeItIsWrittenStaysOpenAndEmpty) {
    KelvoRun run(display, {"-i", settings});
    const std::string full = dir / "newarc.zip";
    ASSERT_TRUE(gone(newArchive(full)));
    // Open, then Cancel: the archive shown is listed again.
    const ULONG listings = AppGlobals.listingGeneration;
    display.key(AppGlobals.hwndClient, VK_F3);
    ASSERT_TRUE(Until(display, [](const Screen& s) { return s.fileDialog() != nullptr; }));
    display.cancelFileDialog();
    ASSERT_TRUE(
        Until(display, [&](const Screen&) { return AppGlobals.listingGeneration != listings; }));
    // A command seen done after that one has ended: the listing, if any, was asked for.
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1324), nullptr);
    ASSERT_TRUE(Until(display, [](const Screen& s) {
        return ContainerOn(s)->viewAttributes == (CV_TEXT | CV_FLOW);
    }));
    // The listing thread ends once every listing asked for before its close is read, and no
    // box holds it up.
    WinPostMsg(AppGlobals.hwndListing, WM_CLOSE, nullptr, nullptr);
    EXPECT_TRUE(Until(display, [](const Screen&) { return RunningThreads() == 0; }));
    Screen s = display.screen();
    // The staticText part is only evaluated when the check fails, so it reports the error text of
    // a box that should not be there.
    EXPECT_EQ(ModalTitled(s, "Error !"), 0u) << s.staticText(ModalTitled(s, "Error !"));
    EXPECT_EQ(title(), "Kelvo - " + full);
    EXPECT_TRUE(ContainerOn(s)->rows.empty());
    EXPECT_EQ(StatusLineText(s), "");
    EXPECT_FALSE(fs::exists(full));
    // If an error box did appear, it is dismissed so the program can end when run goes out of
    // scope.
    if (HWND box = ModalTitled(s, "Error !")) {
        display.click(s.child(box, MBID_OK));  // lets the program end
    }
}

TEST_F(ArchiveChoiceTest, ANewArchiveIsListedOnceItsFileExists) {
    KelvoRun run(display, {"-i", settings});
    const std::string full = dir / "later.zip";
    ASSERT_TRUE(gone(newArchive(full)));
    // The file appears only after the archive was named, so the title shows the name before any
    // listing has taken place.
    makeArchive("later.zip", {{"a.txt", "a"}});  // as the first Add writes it
    // The relist message is what reads the new file; waitForListing(1) then expects its single
    // entry.
    WinPostMsg(AppGlobals.hwndFrame, UM_RELIST, nullptr, nullptr);
    ASSERT_TRUE(run.waitForListing(1));
    EXPECT_EQ(title(), "Kelvo - " + full);
}

TEST_F(ArchiveChoiceTest, AFolderThatDoesNotExistKeepsTheDialogOpen) {
    KelvoRun run(display, {"-i", settings});
    // The missing folder is only under dir, so the name is rejected when OK is pressed, not when
    // typed.
    HWND dialog = newArchive(dir / "nosuchdir/a.zip");
    HWND box = waitForModal("Error !");
    ASSERT_NE(box, 0u);
    EXPECT_EQ(display.screen().staticText(box), "Couldn't access the given path!");
    display.click(display.screen().child(box, MBID_OK));
    ASSERT_TRUE(gone(box));
    // After the error box, the dialog stays open for another name, and the title stays "Kelvo"
    // both then and after Cancel.
    EXPECT_TRUE(display.screen().find(dialog)->visible);
    EXPECT_EQ(title(), "Kelvo");
    display.click(display.screen().child(dialog, DID_CANCEL));
    EXPECT_TRUE(gone(dialog));
    EXPECT_EQ(title(), "Kelvo");
}

TEST_F(ArchiveChoiceTest, AnExistingFileIsReplacedOnlyAfterYes) {
    const std::string existing = makeArchive("old.zip", {{"a.txt", "a"}});
    KelvoRun run(display, {"-i", settings});

    HWND dialog = newArchive(existing);
    HWND box = waitForModal("Attention !");
    ASSERT_NE(box, 0u);
    EXPECT_EQ(display.screen().staticText(box),
              "A file with this name already exists. Should it be overwritten?");
    // The second button is the default, so the box's default answer keeps the existing file.
    EXPECT_EQ(display.screen().find(box)->info.messageStyle & MB_DEFBUTTON2, MB_DEFBUTTON2);
    display.click(display.screen().child(box, MBID_NO));
    ASSERT_TRUE(gone(box));
    // No leaves the new-archive dialog open and the file in place; pressing OK again asks once
    // more.
    EXPECT_TRUE(display.screen().find(dialog)->visible);
    EXPECT_TRUE(fs::exists(existing));

    display.click(display.screen().child(dialog, DID_OK));
    box = waitForModal("Attention !");
    ASSERT_NE(box, 0u);
    display.click(display.screen().child(box, MBID_YES));
    EXPECT_TRUE(gone(dialog));
    // Yes removes the existing file at once, before any new archive is written, and the dialog
    // closes.
    EXPECT_FALSE(fs::exists(existing));
    EXPECT_TRUE(Until(display, [&](const Screen& s) {
        return s.find(AppGlobals.hwndFrame)->text == "Kelvo - " + existing;
    }));
}

// The answer a user gives; Enter presses the button that has the focus.
constexpr ULONG kPressEnter = 0;

// closed means the title returns to "Kelvo" with no rows; fileGone means the archive no longer
// exists on disk afterwards.
struct DeleteCase {
    const char* name;
    ULONG answer;      // a button, or kPressEnter
    bool undeletable;  // the archive's name is taken by a folder by the time of the answer
    bool closed;
    bool fileGone;
};

TEST_F(ArchiveChoiceTest, DeletingTheArchiveAsksFirstAndClosesIt) {
    // Enter must act as No because that button holds the focus; the last case keeps the archive on
    // disk but still expects it closed, with no error box.
    const DeleteCase cases[] = {
        {"No", MBID_NO, false, false, false},
        {"Enter: No is preselected, as the whole file goes on Yes", kPressEnter, false, false,
         false},
        {"Yes", MBID_YES, false, true, true},
        {"Yes on a file that cannot be deleted", MBID_YES, true, true, false},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round makes a fresh archive and starts its own program, which is closed and the
        // path removed at the end of the round.
        const std::string archive = makeArchive("del.zip", {{"a.txt", "a"}});
        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(run.waitForListing(1));
        if (c.undeletable) {
            // The file is swapped for a folder that has content after it was listed, so deleting
            // it by its name cannot succeed.
            fs::remove(archive);
            fs::create_directories(archive + "/inside");
        }
        WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1114), nullptr);
        HWND box = waitForModal("Attention !");
        ASSERT_NE(box, 0u);
        EXPECT_EQ(display.screen().staticText(box),
                  "Are you sure that you want to delete the actual archive?");
        // Enter is sent only once the focus is on a child of the box, so the key goes to the box's
        // preselected button and not to the main window.
        if (c.answer == kPressEnter) {
            HWND focus = 0;
            ASSERT_TRUE(Until(display, [&](const Screen& s) {
                focus = s.focus;
                const ScreenWindow* w = s.find(focus);
                return w != nullptr && w->info.parent == box;
            }));
            display.key(focus, VK_NEWLINE);
        } else {
            display.click(display.screen().child(box, c.answer));
        }
        ASSERT_TRUE(gone(box));
        const std::string expected = c.closed ? "Kelvo" : "Kelvo - " + archive;
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            return s.find(AppGlobals.hwndFrame)->text == expected &&
                   ContainerOn(s)->rows.size() == (c.closed ? 0u : 1u);
        })) << title();
        EXPECT_EQ(fs::exists(archive), !c.fileGone);
        EXPECT_EQ(ModalTitled(display.screen(), "Error !"), 0u);  // no message
        run.close();
        fs::remove_all(archive);
    }
}

TEST_F(ArchiveChoiceTest, DeleteWithNoArchiveOpenStillAsks) {
    KelvoRun run(display, {"-i", settings});
    // Even with no archive open the same question is asked, and Yes leaves the title "Kelvo".
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1114), nullptr);
    HWND box = waitForModal("Attention !");
    ASSERT_NE(box, 0u);
    display.click(display.screen().child(box, MBID_YES));
    EXPECT_TRUE(gone(box));
    EXPECT_EQ(title(), "Kelvo");
}

// Waits for the Open dialog and returns what it asked for.
std::optional<FileDialogRequest> WaitForOpenDialog(const ScriptedDisplay& display) {
    // The request is copied inside the predicate, so an empty optional is returned if no Open
    // dialog shows before Until gives up.
    std::optional<FileDialogRequest> request;
    Until(display, [&](const Screen& s) {
        if (const OpenFileDialog* d = s.fileDialog()) {
            request = d->request;
        }
        return request.has_value();
    });
    return request;
}

TEST_F(ArchiveChoiceTest, OpenStartsInTheLastFolderChosenUntilClose) {
    const std::string first = makeArchive("first.zip", {{"one.txt", "1"}});
    fs::create_directories(dir / "arc dir");
    const std::string second =
        makeArchive("arc dir/second one.zip", {{"a.txt", "a"}, {"b.txt", "b"}});
    fs::create_directories(dir / "work");
    // The settings file names a work folder under dir; it is expected as the Open dialog's first
    // folder.
    std::ofstream(settings + "/kelvo.ini") << "[Kelvo]\nszWork = \"" << dir / "work"
                                           << "\"\n";
    KelvoRun run(display, {"-i", settings, first});
    ASSERT_TRUE(run.waitForListing(1));

    // The default load folder first, with the filter and the open dialog's texts.
    display.key(AppGlobals.hwndClient, VK_F3);
    std::optional<FileDialogRequest> request = WaitForOpenDialog(display);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->title, "Open");
    EXPECT_EQ(request->okText, "Open");
    // The first Open starts in the configured folder, not in the folder of the archive already
    // listed.
    EXPECT_EQ(request->folder, dir / "work");
    EXPECT_EQ(request->filter, "*.zip");
    EXPECT_EQ(request->otherFilters, std::vector<std::string>{"*"});  // all files, after it
    EXPECT_EQ(request->flags & (FDS_HELPBUTTON | FDS_OPEN_DIALOG | FDS_CENTER),
              FDS_HELPBUTTON | FDS_OPEN_DIALOG | FDS_CENTER);
    EXPECT_EQ(request->owner, AppGlobals.hwndFrame);
    display.answerFileDialog({second});
    ASSERT_TRUE(run.waitForListing(2));
    // The chosen archive's path holds a blank, so its title is quoted.
    EXPECT_EQ(title(), "Kelvo - \"" + second + "\"");

    // Next time it starts where the last archive was chosen; Cancel lists the same archive again.
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(101), nullptr);
    request = WaitForOpenDialog(display);
    ASSERT_TRUE(request.has_value());
    // The next Open starts in the folder of the archive last chosen.
    EXPECT_EQ(request->folder, dir / "arc dir");
    display.cancelFileDialog();
    ASSERT_TRUE(Until(display, [](const Screen& s) { return s.fileDialog() == nullptr; }));
    // Cancel lists the same archive again, with its two entries.
    ASSERT_TRUE(run.waitForListing(2));
    EXPECT_EQ(title(), "Kelvo - \"" + second + "\"");

    // Close forgets the folder: the default load folder again.
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1113), nullptr);
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1112), nullptr);
    request = WaitForOpenDialog(display);
    ASSERT_TRUE(request.has_value());
    // After the close, the Open dialog is back in the configured folder.
    EXPECT_EQ(request->folder, dir / "work");
    display.cancelFileDialog();
    EXPECT_TRUE(Until(display, [](const Screen& s) { return s.fileDialog() == nullptr; }));
    EXPECT_EQ(title(), "Kelvo");
}

TEST_F(ArchiveChoiceTest, OpenWithoutAFolderStartsInTheCurrentOne) {
    KelvoRun run(display, {"-i", settings});
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1112), nullptr);
    std::optional<FileDialogRequest> request = WaitForOpenDialog(display);
    ASSERT_TRUE(request.has_value());
    // With no configured folder and no archive, the dialog starts in the process's current folder,
    // still filtered to *.zip.
    EXPECT_EQ(request->folder, fs::current_path().string());
    EXPECT_EQ(request->filter, "*.zip");
    display.cancelFileDialog();
    EXPECT_TRUE(Until(display, [](const Screen& s) { return s.fileDialog() == nullptr; }));
}

}  // namespace
}  // namespace kelvo::testing
