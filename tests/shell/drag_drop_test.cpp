// Drag and drop as a user does it, against the real zip and unzip: files dropped on the list
// are added or an archive opened, marked members dragged out land in the folder a target names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/drag_api.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "tests/shell/extract_support.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/command_output.h"

namespace kelvo::testing {
namespace {

// Frame and dialog titles used to find windows. The two texts below are compared exactly.
constexpr const char* kAddTitle = "Add files";
constexpr const char* kAddProgressTitle = "Kelvo - Add files";
constexpr const char* kNewArchiveTitle = "Create new archive";
constexpr const char* kFieldFullText =
    "You have marked more files than they could be put into the entry field. The last files "
    "couldn't be put into the entry field!";
constexpr const char* kNotAFileText =
    "Only files and folders can be dropped on Kelvo. This is not a file: ";
constexpr const char* kFolderOnlyHint =
    "Drop on a folder window to extract there (too many or too large members to hand over as "
    "files).";

// Add option words: names without their folders, compression 2; shown or added at once.
constexpr std::uint16_t kAddAtOnce = 0x0480;
constexpr std::uint16_t kAddShown = 0x4480;

using Answer = std::pair<USHORT, USHORT>;

// Wraps the text in single quotes for the shell and turns each ' into '\'', which closes the
// quote, adds an escaped quote and reopens it. For example, it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Unlike the delete tests, this uses a set, so duplicate names collapse into one.
std::set<std::string> Members(const std::string& archive) {
    std::set<std::string> names;
    std::istringstream lines(CommandOutput("LC_ALL=en_US.UTF-8 unzip -Z1 " + Quoted(archive)));
    for (std::string line; std::getline(lines, line);) {
        names.insert(line);
    }
    return names;
}

void Write(const std::string& file, const std::string& content) {
    // Creates the parent folders first, so nested names such as in/x.txt can be written directly.
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// Marks every name with true. The refusal test passes false for an address that is not a file.
std::vector<DroppedItem> Files(const std::vector<std::string>& names) {
    std::vector<DroppedItem> items;
    for (const std::string& name : names) {
        items.push_back(DroppedItem{name, true});
    }
    return items;
}

class DragDropTest : public ProgramFixture {
  public:
    // The base SetUp runs first because it provides dir. runtime gets owner-only permissions, as
    // the XDG base directory rules ask of XDG_RUNTIME_DIR.
    void SetUp() override {
        ProgramFixture::SetUp();
        fs::create_directories(in);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
    }

    // Writes kelvo.ini in settings with the given add word. Of the extract flags, only the last
    // one is taken from extractShown, and the target is empty unless given.
    void saveSettings(std::uint16_t addWord, bool extractShown = true,
                      const std::string& target = "") {
        SettingsRecord record;
        record.add.word = addWord;
        record.extract = ExtractWord(false, false, false, false, false, extractShown);
        record.target = target;
        ASSERT_TRUE(
            SaveSettings(record, settings + "/kelvo.ini", SaveGroups::all(), [] { return false; }));
    }

    HWND container() const { return AppGlobals.hwndContainer; }

    // The program's answer to a drag from the desktop moving over the list.
    Answer answerTo(USHORT operation) {
        // Counts the answers before the drag-over and waits for a new one. If none arrives, the
        // expectation fails and an empty Answer of {0, 0} is returned.
        const std::size_t before = display.screen().dragAnswers.size();
        display.dragOver(container(), operation);
        EXPECT_TRUE(
            display.waitFor([&](const Screen& s) { return s.dragAnswers.size() > before; }));
        const Screen s = display.screen();
        return s.dragAnswers.empty() ? Answer{} : s.dragAnswers.back();
    }

    // Drops and waits until the program has taken the drop (it answers the drop's drag-over).
    void drop(USHORT operation, const std::vector<DroppedItem>& items) {
        // Waits only until the drop's drag-over has been answered, not until an add or open has
        // finished.
        const std::size_t before = display.screen().dragAnswers.size();
        display.drop(container(), operation, items);
        EXPECT_TRUE(
            display.waitFor([&](const Screen& s) { return s.dragAnswers.size() > before; }));
    }

    HWND waitForModal(const std::string& title) {
        HWND found = 0;
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            // The window must both be modal with this title and be shown. The function returns 0
            // if this never happens.
            return (found = ModalTitled(s, title)) != 0 && s.shown(found);
        })) << title;
        return found;
    }

    // Waits for the add started by a drop to end with `count` members listed.
    void waitForAdd(const KelvoRun& run, std::size_t count) {
        // Waits for the listing count first and then for the add's progress frame to be gone, so
        // that no later step races the add.
        EXPECT_TRUE(run.waitForListing(count));
        EXPECT_TRUE(
            Until(display, [](const Screen& s) { return s.frameTitled(kAddProgressTitle) == 0; }));
    }

    // Marks the rows that show these names, as Ctrl-clicks do.
    void markNames(const std::vector<std::string>& names) {
        // Every row index is taken from one snapshot before any click, because the clicks change
        // the selection.
        const std::vector<std::string> shown = ShownNames(display.screen());
        std::vector<LONG> rows;
        for (const std::string& name : names) {
            const auto it = std::find(shown.begin(), shown.end(), name);
            ASSERT_NE(it, shown.end()) << name;
            rows.push_back(static_cast<LONG>(it - shown.begin()));
        }
        for (LONG row : rows) {
            display.selectRow(container(), row, 1);
        }
        // Compares the total number of selected rows with the number of names, which assumes that
        // nothing was marked before.
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            const ScreenWindow* c = ContainerOn(s);
            std::size_t marked = 0;
            for (const ContainerRow& r : c->rows) {
                marked += r.selected ? 1 : 0;
            }
            return marked == rows.size();
        }));
    }

    // Starts a drag from the list; true when the program carried one out to the screen.
    bool dragOut(bool ctrl, std::size_t dragsBefore) {
        // Drags from row 0, with or without Ctrl. Whether a drag started is judged by the count of
        // drags on the screen.
        display.dragFromRow(container(), 0, ctrl);
        // A drag-over answer after the request proves the request was handled.
        answerTo(DO_COPY);
        return display.screen().drags.size() > dragsBefore;
    }

    // in holds the files that are dropped. runtime is handed to the program as XDG_RUNTIME_DIR,
    // and the Ctrl drag test finds the staged files under it.
    std::string in = dir / "in";
    std::string runtime = dir / "runtime";
    // Declared after runtime, so runtime is already built when its c_str() is taken. The variable
    // is set for as long as the fixture lives.
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.c_str()};
};

// Every branch of the answer to a drag over the list: keys held, the program's own drag, and
// the operation a drop then carries out once its items are known.
TEST_F(DragDropTest, DragsOverTheListAreAnsweredByTheirKeys) {
    saveSettings(kAddAtOnce);
    const std::string archive = makeArchive("a.zip", {{"old.txt", "o"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    // DO_DEFAULT and DO_COPY are both taken as a copy. Move and link are refused with operation 0.
    const struct {
        USHORT operation;
        Answer answer;
    } cases[] = {
        {DO_DEFAULT, {DOR_DROP, DO_COPY}},  // items not known yet: whatever they are, taken
        {DO_COPY, {DOR_DROP, DO_COPY}},
        {DO_MOVE, {DOR_NODROP, 0}},
        {DO_LINK, {DOR_NODROP, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(answerTo(c.operation), c.answer);
    }
}

TEST_F(DragDropTest, APlainDropOfOneArchiveOpensItInAnyCase) {
    saveSettings(kAddAtOnce);
    const std::string first = makeArchive("first.zip", {{"old.txt", "o"}});
    const std::string other = makeArchive("Other Archive.Zip", {{"x.txt", "x"}, {"y.txt", "y"}});
    KelvoRun run(display, {"-i", settings, first});
    ASSERT_TRUE(run.waitForListing(1));
    // A plain drop of one archive is answered with DO_UNKNOWN, unlike the DO_COPY of an add, and
    // it opens that archive. The archive's name has a blank and an upper-case extension.
    drop(DO_DEFAULT, Files({other}));
    EXPECT_EQ(display.screen().dragAnswers.back(), (Answer{DOR_DROP, DO_UNKNOWN}));
    EXPECT_TRUE(run.waitForListing(2));
    EXPECT_EQ(ShownNames(display.screen()), (std::vector<std::string>{"x.txt", "y.txt"}));
    // The frame title quotes the path of the archive that is now open.
    EXPECT_EQ(display.screen().find(AppGlobals.hwndFrame)->text, "Kelvo - \"" + other + "\"");
    // The archive that was open before is left unchanged.
    EXPECT_EQ(Members(first), (std::set<std::string>{"old.txt"}));
}

// What else is dropped is added: several archives or other files without keys, and anything
// with Ctrl, one archive too.
TEST_F(DragDropTest, OtherDropsAddWhatIsDropped) {
    saveSettings(kAddAtOnce);
    Write(in + "/plain.txt", "p");
    const std::string zipA = makeArchive("in/a.zip", {{"a.txt", "a"}});
    const std::string zipB = makeArchive("in/b.zip", {{"b.txt", "b"}});
    const struct {
        const char* name;
        USHORT operation;
        std::vector<std::string> dropped;
        std::set<std::string> added;
    } cases[] = {
        {"plain file", DO_DEFAULT, {in + "/plain.txt"}, {"plain.txt"}},
        {"two archives", DO_DEFAULT, {zipA, zipB}, {"a.zip", "b.zip"}},
        {"one archive with Ctrl", DO_COPY, {zipA}, {"a.zip"}},
        {"several with Ctrl", DO_COPY, {in + "/plain.txt", zipB}, {"plain.txt", "b.zip"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own archive (t1.zip to t4.zip) and its own run, so the added members
        // of one case do not mix with those of another.
        const std::string archive =
            makeArchive("t" + std::to_string(++n) + ".zip", {{"old.txt", "o"}});
        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(run.waitForListing(1));
        drop(c.operation, Files(c.dropped));
        EXPECT_EQ(display.screen().dragAnswers.back(), (Answer{DOR_DROP, DO_COPY}));
        waitForAdd(run, 1 + c.added.size());
        std::set<std::string> expected = c.added;
        expected.insert("old.txt");
        // The added names carry no folder part, although the dropped files lie under in/.
        EXPECT_EQ(Members(archive), expected);
    }
}

TEST_F(DragDropTest, NamesOfEveryKindArriveAsThemselves) {
    saveSettings(kAddAtOnce);
    // Names with a blank, a quote, a percent sign, a hash, non-ASCII letters and a leading dash.
    // Each file holds its own name as content.
    const std::vector<std::string> names = {"a b.txt",   "q\"uote.txt",   "100%.txt",
                                            "#hash.txt", "grüße-ünï.txt", "-dash.txt"};
    std::vector<std::string> dropped;
    for (const std::string& name : names) {
        Write(in + "/" + name, name);
        dropped.push_back(in + "/" + name);
    }
    const std::string archive = makeArchive("k.zip", {{"old.txt", "o"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    drop(DO_COPY, Files(dropped));
    waitForAdd(run, 1 + names.size());
    std::set<std::string> expected(names.begin(), names.end());
    expected.insert("old.txt");
    EXPECT_EQ(Members(archive), expected);
}

// The field shows what fits, and says so; every dropped name is added all the same.
TEST_F(DragDropTest, TenThousandDroppedFilesAreAllAdded) {
    // kAddShown makes the Add dialog open, so the test can see what the entry field receives.
    saveSettings(kAddShown);
    std::vector<std::string> dropped;
    for (int i = 0; i < 10000; ++i) {
        // 10000 names from file-100000.txt to file-109999.txt, all the same length.
        const std::string name = in + "/file-" + std::to_string(100000 + i) + ".txt";
        std::ofstream(name) << i;
        dropped.push_back(name);
    }
    const std::string archive = makeArchive("many.zip", {{"old.txt", "o"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    drop(DO_COPY, Files(dropped));
    // Before the dialog opens, a message box says that the field is full. It must be closed with
    // OK.
    HWND box = waitForModal("Attention !");
    ASSERT_NE(box, 0u);
    EXPECT_EQ(display.screen().staticText(box), kFieldFullText);
    display.click(display.screen().child(box, MBID_OK));
    HWND dialog = waitForModal(kAddTitle);
    ASSERT_NE(dialog, 0u);
    // The field holds at most 5000 characters, but every dropped name is added all the same.
    EXPECT_LE(
        display.screen().find(display.screen().child(dialog, dialog_id::kAddFiles))->text.size(),
        5000u);
    display.click(display.screen().child(dialog, DID_OK));
    // 10001 is the 10000 dropped files plus old.txt.
    EXPECT_TRUE(run.waitForListing(10001)) << StatusLineText(display.screen());
    EXPECT_EQ(Members(archive).size(), 10001u);
}

TEST_F(DragDropTest, ADropWithNoArchiveOpenAsksForANewOneFirst) {
    saveSettings(kAddAtOnce);
    Write(in + "/n.txt", "n");
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "cancelled");
        // Each pass starts a run with no archive open. Both passes use the same dir/new.zip, and
        // the cancelled pass comes first, so the file cannot exist yet when that pass checks.
        KelvoRun run(display, {"-i", settings});
        drop(DO_COPY, Files({in + "/n.txt"}));
        HWND dialog = waitForModal(kNewArchiveTitle);
        ASSERT_NE(dialog, 0u);
        const std::string archive = dir / "new.zip";
        if (!named) {
            display.click(display.screen().child(dialog, DID_CANCEL));
            EXPECT_TRUE(Until(
                display, [](const Screen& s) { return ModalTitled(s, kNewArchiveTitle) == 0; }));
            // Nothing followed: a drag-over is answered with no dialog in between.
            answerTo(DO_COPY);
            EXPECT_EQ(ModalTitled(display.screen(), kAddTitle), 0u);
            EXPECT_FALSE(fs::exists(archive));
            continue;
        }
        // Typing a name and pressing OK creates the archive and then adds the dropped file to it.
        display.editText(display.screen().child(dialog, dialog_id::kNameEntryField), archive);
        display.click(display.screen().child(dialog, DID_OK));
        waitForAdd(run, 1);
        EXPECT_EQ(Members(archive), (std::set<std::string>{"n.txt"}));
    }
}

TEST_F(DragDropTest, AddressesThatAreNoFilesAreRefusedWithAMessage) {
    saveSettings(kAddAtOnce);
    Write(in + "/f.txt", "f");
    const std::string archive = makeArchive("u.zip", {{"old.txt", "o"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    // A drop that mixes a file with an address marked false. The whole drop is refused: the box
    // names only the address, and the file is not added either.
    drop(DO_DEFAULT, {DroppedItem{in + "/f.txt", true}, DroppedItem{"sftp://host/x.txt", false}});
    EXPECT_EQ(takeErrorBox(), std::string(kNotAFileText) + "sftp://host/x.txt");
    // Used only to synchronise, so that an add that had started would already show its progress
    // frame.
    answerTo(DO_COPY);
    EXPECT_EQ(display.screen().frameTitled(kAddProgressTitle), 0u);
    EXPECT_EQ(Members(archive), (std::set<std::string>{"old.txt"}));
}

// A zip of the test's own on PATH that stays until it is let go.
class HeldZip {
  public:
    // Writes a shell script named zip into bin_ and puts bin_ first on PATH, so the program runs
    // this script instead of zip. The script does nothing but wait, checking every 0.02 s until
    // the release file exists.
    explicit HeldZip(const TempDir& dir) : bin_(dir / "bin"), release_(dir / "release") {
        fs::create_directories(bin_);
        std::ofstream(bin_ + "/zip")
            << "#!/bin/sh\nwhile [ ! -e " << Quoted(release_) << " ]; do sleep 0.02; done\n";
        fs::permissions(bin_ + "/zip", fs::perms::owner_all);
        // The ScopedEnv is created only after the script exists, and it restores PATH when HeldZip
        // is destroyed.
        path_ = std::make_unique<ScopedEnv>("PATH", (bin_ + ":" + ::getenv("PATH")).c_str());
    }
    // Creating the release file ends the script's loop, and the held zip then exits without having
    // added anything.
    void release() const { std::ofstream(release_) << "go"; }

  private:
    std::string bin_, release_;
    std::unique_ptr<ScopedEnv> path_;
};

TEST_F(DragDropTest, DropsAreRefusedWhileAnOperationRuns) {
    saveSettings(kAddAtOnce);
    Write(in + "/f.txt", "f");
    const std::string archive = makeArchive("busy.zip", {{"old.txt", "o"}});
    HeldZip zip(dir);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    // Calls display.drop directly instead of drop(), and waits for the progress frame, because the
    // held zip keeps the add running.
    display.drop(container(), DO_COPY, Files({in + "/f.txt"}));
    ASSERT_TRUE(
        Until(display, [](const Screen& s) { return s.frameTitled(kAddProgressTitle) != 0; }));
    // While the add runs, both a copy and a plain drag are refused with NODROP.
    EXPECT_EQ(answerTo(DO_COPY), (Answer{DOR_NODROP, 0}));
    EXPECT_EQ(answerTo(DO_DEFAULT), (Answer{DOR_NODROP, 0}));
    zip.release();
    ASSERT_TRUE(
        Until(display, [](const Screen& s) { return s.frameTitled(kAddProgressTitle) == 0; }));
    // Once the progress frame closes, drops are accepted again.
    EXPECT_EQ(answerTo(DO_COPY), (Answer{DOR_DROP, DO_COPY}));
}

TEST_F(DragDropTest, HelpWhileDraggingIsTheDroppingPanel) {
    const std::string archive = makeArchive("h.zip", {{"old.txt", "o"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    display.dropHelp(container());
    EXPECT_TRUE(display.waitFor(
        [](const Screen& s) { return s.help && s.help->panel.id == panel_id::kDropping; }));
    // The shredder's request to discard members only beeps.
    const int beeps = display.screen().beeps;
    // Posts the discard request the way a shredder would send it. The program only beeps, once,
    // and leaves the archive untouched.
    WinPostMsg(AppGlobals.hwndClient, DM_DISCARDOBJECT, nullptr, nullptr);
    EXPECT_TRUE(display.waitFor([&](const Screen& s) { return s.beeps == beeps + 1; }));
    EXPECT_EQ(Members(archive), (std::set<std::string>{"old.txt"}));
}

// Without Ctrl, or with nothing marked, no drag starts; with both, one drag of every marked
// member, its icons stacked, during which the list refuses drops of its own members.
TEST_F(DragDropTest, MarkedMembersAreDraggedOnlyWithCtrl) {
    saveSettings(kAddAtOnce);
    // The listing holds exactly the three files, with no separate sub/ entry.
    const std::string archive =
        makeArchive("d.zip", {{"a.txt", "A"}, {"b.txt", "B"}, {"sub/c.txt", "C"}}, "-D");
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(3));
    // Ctrl is held but nothing is marked, so no drag starts.
    EXPECT_FALSE(dragOut(true, 0)) << "nothing marked";
    markNames({"a.txt", "sub/c.txt"});
    // Two members are marked but Ctrl is not held, so no drag starts either.
    EXPECT_FALSE(dragOut(false, 0)) << "without Ctrl";
    display.dragFromRow(container(), 0, true);
    ASSERT_TRUE(display.waitFor([](const Screen& s) { return s.drags.size() == 1; }));
    const DragRequest drag = display.screen().drags.front();
    EXPECT_EQ(drag.source, AppGlobals.hwndClient);
    // There is one picture for each of the two marked members. The second is offset by 10,10 from
    // the first, which sits at x 0.
    ASSERT_EQ(drag.pictures.size(), 2u);
    EXPECT_NE(drag.pictures[0].icon, 0u);
    EXPECT_EQ(drag.pictures[0].x, 0);
    EXPECT_EQ(drag.pictures[1].x, 10);
    EXPECT_EQ(drag.pictures[1].y, 10);
    EXPECT_FALSE(drag.suggestedName.empty());
    // Small: the marked members are staged as files, with their bytes.
    std::map<std::string, std::string> staged;
    // Every staged path lies under runtime. A staged top-level entry is either a file or a folder,
    // and a folder's contents are flattened into top/name keys, so that sub/c.txt comes out staged
    // under sub.
    for (const std::string& file : drag.files) {
        EXPECT_TRUE(file.starts_with(runtime + "/")) << file;
        const std::string top = fs::path(file).filename().string();
        if (fs::is_regular_file(file)) {
            staged[top] = FileBytes(file);
        }
        for (const auto& [name, bytes] : Tree(file)) {
            staged[top + "/" + name] = bytes;
        }
    }
    EXPECT_EQ(staged, (std::map<std::string, std::string>{{"a.txt", "A"}, {"sub/c.txt", "C"}}));
    // During the program's own drag, the list answers NEVERDROP to both a copy and a plain drag.
    EXPECT_EQ(answerTo(DO_COPY), (Answer{DOR_NEVERDROP, 0}));
    EXPECT_EQ(answerTo(DO_DEFAULT), (Answer{DOR_NEVERDROP, 0}));
    display.endDrag();
    EXPECT_EQ(answerTo(DO_COPY), (Answer{DOR_DROP, DO_COPY}));
    // Dropped where no target names a folder: nothing opens, nothing is extracted.
    EXPECT_EQ(ModalTitled(display.screen(), kExtractTitle), 0u);
    // Closing the run must remove every staged file.
    run.close();
    // Staged files last as long as the program, no longer.
    for (const std::string& file : drag.files) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
}

TEST_F(DragDropTest, ALargeDragOffersNoFilesAndSaysSoWhileItLasts) {
    saveSettings(kAddAtOnce);
    std::map<std::string, std::string> files;
    for (int i = 0; i < 201; ++i) {
        files["m" + std::to_string(1000 + i) + ".txt"] = "x";
    }
    const std::string archive = makeArchive("large.zip", files);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(201));
    // Marks all 201 members through the menu and waits until the last row is selected.
    display.chooseMenuItem(WinWindowFromID(AppGlobals.hwndFrame, FID_MENU), menu_id::kMarkAll);
    ASSERT_TRUE(Until(display, [](const Screen& s) {
        const ScreenWindow* c = ContainerOn(s);
        return c != nullptr && !c->rows.empty() && c->rows.back().selected;
    }));
    display.dragFromRow(container(), 0, true);
    ASSERT_TRUE(display.waitFor([](const Screen& s) { return s.drags.size() == 1; }));
    // With this many members, nothing is staged. The status line shows the hint for as long as the
    // drag lasts.
    EXPECT_TRUE(display.screen().drags.front().files.empty());
    EXPECT_TRUE(
        Until(display, [](const Screen& s) { return StatusLineText(s) == kFolderOnlyHint; }));
    display.endDrag();
    // After the drag ends, the hint gives way to a status line that is not empty.
    EXPECT_TRUE(Until(display, [](const Screen& s) {
        return StatusLineText(s) != kFolderOnlyHint && !StatusLineText(s).empty();
    }));
}

// A target that names a folder gets nothing from the drop itself; the Extract dialog opens for
// the folder with "Marked" chosen, or extracts at once.
TEST_F(DragDropTest, AFolderNamedForADragOpensTheExtractDialogForIt) {
    const std::string archive =
        makeArchive("x.zip", {{"a.txt", "A"}, {"b.txt", "B"}, {"c.txt", "C"}});
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "dialog" : "at once");
        // The saved target dir/default is never created. The last check proves that the folder
        // named for the drag was used instead.
        saveSettings(kAddAtOnce, shown, dir / "default");
        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(run.waitForListing(3));
        markNames({"a.txt", "c.txt"});
        const std::size_t before = display.screen().drags.size();
        // The drag starts from row 1, which holds b.txt and is not marked. Only the marked a.txt
        // and c.txt are extracted.
        display.dragFromRow(container(), 1, true);
        ASSERT_TRUE(display.waitFor([&](const Screen& s) { return s.drags.size() > before; }));
        const std::string folder = dir / (shown ? "to folder" : "at once");
        fs::create_directories(folder);
        display.nameDragFolder(folder);
        if (shown) {
            // In the "dialog" pass, the Extract dialog opens with the named folder as target and
            // "Marked" chosen. In the "at once" pass, the extraction starts without a dialog.
            HWND dialog = waitForModal(kExtractTitle);
            ASSERT_NE(dialog, 0u);
            const Screen s = display.screen();
            EXPECT_EQ(s.find(s.child(dialog, extract_id::kTarget))->text, folder);
            EXPECT_EQ(s.find(s.child(dialog, extract_id::kMarked))->checked, 1);
            display.click(s.child(dialog, DID_OK));
        }
        // Waits for both files to appear, then for the progress frame to close, before the
        // folder's contents are compared.
        EXPECT_TRUE(Until(display, [&](const Screen&) { return Tree(folder).size() == 2; }));
        EXPECT_TRUE(Until(
            display, [](const Screen& s) { return s.frameTitled(kExtractProgressTitle) == 0; }));
        EXPECT_EQ(Tree(folder),
                  (std::map<std::string, std::string>{{"a.txt", "A"}, {"c.txt", "C"}}));
        EXPECT_FALSE(fs::exists(dir / "default"));
    }
}

}  // namespace
}  // namespace kelvo::testing
