// Adding files as a user does it, against the real zip and unzip: the Add dialog with its
// options, the file dialog's passes, typed names, the list file, the progress dialog, the
// archive on disk and the listing shown again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "operations/add_command.h"
#include "operations/list_files.h"
#include "platform/core/control_constants.h"
#include "platform/core/file_dialog_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_messages.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/command_output.h"

namespace kelvo::testing {
namespace {

using namespace std::chrono_literals;
namespace d = dialog_id;

constexpr const char* kAddTitle = "Add files";
constexpr const char* kProgressTitle = "Kelvo - Add files";
// The expected text of the "Attention !" box shown when chosen names would overflow the Files
// field.
constexpr const char* kFieldFullText =
    "You have marked more files than they could be put into the entry field. The last files "
    "couldn't be put into the entry field!";

// Single-quotes text for sh. Each ' becomes '\'' (close, escaped quote, reopen), so it's turns
// into 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The members as unzip names them.
std::set<std::string> Members(const std::string& archive) {
    // -Z1 prints one member name per line. A UTF-8 locale is set for the names with non-ASCII
    // letters, and the set drops unzip's order.
    std::set<std::string> names;
    std::istringstream lines(CommandOutput("LC_ALL=en_US.UTF-8 unzip -Z1 " + Quoted(archive)));
    for (std::string line; std::getline(lines, line);) {
        names.insert(line);
    }
    return names;
}

// A member's stored bytes. unzip reads the name as a pattern, and a leading "-" as an option.
std::string MemberBytes(const std::string& archive, const std::string& member) {
    std::string pattern = EscapeMemberPattern(member);
    // A backslash is put before a leading '-', so names such as "-x" or "--recurse-paths" reach
    // unzip as a name.
    if (pattern.starts_with('-')) {
        pattern.insert(0, "\\");
    }
    // -p writes the member's bytes to standard output, which CommandOutput returns.
    return CommandOutput("LC_ALL=en_US.UTF-8 unzip -p " + Quoted(archive) + " " + Quoted(pattern));
}

// A member's compressed size, from zipinfo's long listing.
long CompressedSize(const std::string& archive, const std::string& member) {
    // Reads up to six whitespace-separated words and converts the last one read, i.e. the sixth
    // field. std::stol throws if it is not a number.
    std::istringstream line(CommandOutput("unzip -Zl " + Quoted(archive) + " " + Quoted(member)));
    std::string field;
    for (int i = 0; i < 6 && line >> field; ++i) {
    }
    return std::stol(field);
}

// Reads the whole file in binary, so CR LF and embedded bytes stay as stored.
std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& file, const std::string& content) {
    // Creates the parent folders first, so paths such as in/one/a.txt can be written directly.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

class AddFilesTest : public ProgramFixture {
  public:
    // Settings with this Add word and "Default Add Path".
    void writeAddSettings(unsigned addWord, const std::string& source = "") {
        // Replaces the whole settings file with only the Add word and the source folder.
        std::ofstream(settings + "/kelvo.ini")
            << "[Kelvo]\nAdd = u16:" << addWord << "\nszSource = \"" << source << "\"\n";
    }

    // F5, and the dialog that it opens.
    HWND openAddDialog() {
        // Waits until the dialog is both present and shown. Returns 0, with a reported failure, if
        // it never appears.
        display.key(AppGlobals.hwndClient, VK_F5);
        HWND dialog = 0;
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            return (dialog = ModalTitled(s, kAddTitle)) != 0 && s.shown(dialog);
        })) << "no Add dialog";
        return dialog;
    }

    // Looks the control up in a fresh snapshot on every call.
    HWND control(HWND dialog, USHORT id) const { return display.screen().child(dialog, id); }

    const ScreenWindow& shown(HWND dialog, USHORT id) const {
        // The returned reference points into screen_, so it stays valid only until the next call
        // refreshes that snapshot. A local snapshot would leave it dangling.
        screen_ = display.screen();
        const ScreenWindow* w = screen_.find(screen_.child(dialog, id));
        EXPECT_NE(w, nullptr) << id;
        // A missing control reports a failure and yields a default window, so the caller can still
        // read fields without crashing.
        static const ScreenWindow none;
        return w != nullptr ? *w : none;
    }

    std::string fieldText(HWND dialog) const { return shown(dialog, d::kAddFiles).text; }

    void click(HWND dialog, USHORT id) { display.click(control(dialog, id)); }

    void waitChecked(HWND dialog, USHORT id, USHORT state) {
        // Clicks take effect when the program handles them, so the tests wait for the state before
        // they go on.
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            const ScreenWindow* w = s.find(s.child(dialog, id));
            return w != nullptr && w->checked == state;
        })) << id;
    }

    void type(HWND dialog, const std::string& text) {
        display.editText(control(dialog, d::kAddFiles), text);
        // Waits until the field shows the text, so that a following click acts on it.
        EXPECT_TRUE(Until(display, [&](const Screen&) { return fieldText(dialog) == text; }));
    }

    // The newest open file dialog, once it is not `previous`.
    HWND waitForFileDialog(HWND previous = 0) {
        HWND found = 0;
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            const OpenFileDialog* f = s.fileDialog();
            // Each pass opens a new dialog. Comparing with `previous` tells it apart from the one
            // just answered. On timeout the last handle seen is returned.
            return f != nullptr && (found = f->dialog) != previous;
        })) << "no file dialog";
        return found;
    }

    // "Select Files...", one pass per list of names, then Cancel.
    void selectFiles(HWND dialog, const std::vector<std::vector<std::string>>& passes) {
        click(dialog, d::kAddSelectFiles);
        HWND previous = 0;
        for (const auto& names : passes) {
            previous = waitForFileDialog(previous);
            display.answerFileDialog(names);
        }
        // After the last pass yet another dialog opens, and cancelling it ends the selection.
        waitForFileDialog(previous);
        display.cancelFileDialog();
        EXPECT_TRUE(Until(display, [](const Screen& s) { return s.fileDialog() == nullptr; }));
    }

    // Presses "Add" and waits for the run to end and the archive to be listed with `count`.
    void add(HWND dialog, KelvoRun& run, std::size_t count) {
        display.click(control(dialog, DID_OK));
        HWND progress = 0;
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            return (progress = s.frameTitled(kProgressTitle)) != 0;
        })) << "no progress dialog";
        // Up to 60 s, as the real zip may run long. The listing count is checked only after the
        // progress dialog has closed.
        EXPECT_TRUE(Until(
            display, [&](const Screen& s) { return !s.shown(progress); }, 60s))
            << "the progress dialog stayed open";
        EXPECT_TRUE(run.waitForListing(count)) << "the list was not shown again with " << count;
    }

    void moveSlider(HWND dialog, USHORT increment) {
        // Increment 0 is the first position. The wait reads the arm back through shown.
        display.moveSlider(control(dialog, d::kAddLevel), increment);
        EXPECT_TRUE(Until(display, [&](const Screen&) {
            return shown(dialog, d::kAddLevel).slider.arm == increment;
        }));
    }

    std::string in = dir / "in";  // the files to add

  private:
    // Mutable so that the const shown() can refresh the snapshot it returns references into.
    mutable Screen screen_;
};

TEST_F(AddFilesTest, FilesFromTwoPassesOfTheFileDialogAreAddedAndListed) {
    // The source folder is `in`, which the first pass of the file dialog must start in.
    writeAddSettings(0x4480, in);  // don't add pathnames
    Write(in + "/one/a.txt", "A");
    Write(in + "/two/b c.txt", "B C");
    Write(in + "/two/d.txt", "D");
    const std::string archive = makeArchive("two.zip", {{"old.txt", "old"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    // Compared at the end to show that the status line was rewritten after the add.
    const std::string statusBefore = StatusLineText(display.screen());

    HWND dialog = openAddDialog();
    // The field is still empty, so Add must be disabled.
    EXPECT_FALSE(shown(dialog, DID_OK).enabled);
    click(dialog, d::kAddSelectFiles);
    // The first pass starts in "Default Add Path" with every file offered.
    HWND first = waitForFileDialog();
    {
        const Screen s = display.screen();
        const OpenFileDialog* f = s.fileDialog();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->request.folder, in);
        EXPECT_EQ(f->request.filter, "*");
        EXPECT_EQ(f->request.title, "Select Files");
        EXPECT_EQ(f->request.okText, "Select");
        EXPECT_NE(f->request.flags & FDS_MULTIPLESEL, 0u);
    }
    display.answerFileDialog({in + "/one/a.txt"});
    // The second pass starts in the folder of the first pass's choice.
    HWND second = waitForFileDialog(first);
    EXPECT_EQ(display.screen().fileDialog()->request.folder, in + "/one");
    display.answerFileDialog({in + "/two/b c.txt", in + "/two/d.txt"});
    waitForFileDialog(second);
    display.cancelFileDialog();
    // Each name is appended with a leading blank, and the name containing a blank is wrapped in
    // quotes.
    EXPECT_TRUE(Until(display, [&](const Screen&) {
        return fieldText(dialog) ==
               " " + in + "/one/a.txt \"" + in + "/two/b c.txt\" " + in + "/two/d.txt";
    })) << fieldText(dialog);
    EXPECT_TRUE(shown(dialog, DID_OK).enabled);

    // One old member plus three added.
    add(dialog, run, 4);
    // With pathnames dropped, the members are the bare file names.
    EXPECT_EQ(Members(archive), (std::set<std::string>{"old.txt", "a.txt", "b c.txt", "d.txt"}));
    EXPECT_EQ(MemberBytes(archive, "b c.txt"), "B C");
    // Sorted, because the shown order need not follow the names.
    EXPECT_EQ(Sorted(ShownNames(display.screen())),
              (std::vector<std::string>{"a.txt", "b c.txt", "d.txt", "old.txt"}));
    EXPECT_NE(StatusLineText(display.screen()), statusBefore);
    // The list file held one name per line, unquoted.
    EXPECT_EQ(Bytes(ListFileName(ProgramListFilePlace(), ListFileCounter())),
              in + "/one/a.txt\n" + in + "/two/b c.txt\n" + in + "/two/d.txt\n");
    // No error box was left open by the run.
    EXPECT_EQ(takeErrorBox(), "");
}

// Names a shell, a pattern or an option parser would misread reach zip as themselves, chosen
// in the file dialog or typed in quotes.
TEST_F(AddFilesTest, NamesOfEveryKindAreAddedAsThemselves) {
    writeAddSettings(0x4480);  // don't add pathnames
    const std::vector<std::string> names = {"with blank.txt",  "quo\"te.txt",      "\"quoted\"",
                                            "dollar$HOME.txt", "back`id`tick.txt", "star*.txt",
                                            "what?.txt",       "a[1].txt",         "-x",
                                            "--recurse-paths", "Größe.txt",        "日本語.txt",
                                            "two  blanks",     "semi;colon&.txt",  "back\\slash"};
    // Files a pattern or an option would take instead.
    const std::vector<std::string> bystanders = {"a1.txt", "starX.txt", "whatX.txt", "x"};
    // Every name file and every bystander holds "content of " plus its own name, so a member taken
    // from the wrong file shows in the byte check.
    for (const auto& list : {names, bystanders}) {
        for (const std::string& name : list) {
            Write(in + "/" + name, "content of " + name);
        }
    }
    Write(in + "/typed one.txt", "typed 1");
    Write(in + "/typed2.txt", "typed 2");
    const std::string archive = makeArchive("names.zip", {{"old.txt", "old"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));

    HWND dialog = openAddDialog();
    // Typed names first (one in quotes), then chosen names in two passes.
    type(dialog, "\"" + in + "/typed one.txt\" " + in + "/typed2.txt");
    std::vector<std::string> firstPass, secondPass;
    // Even indexes go to the first pass and odd ones to the second, so each kind of name also
    // passes through the appending of a second pass.
    for (std::size_t i = 0; i < names.size(); ++i) {
        (i % 2 == 0 ? firstPass : secondPass).push_back(in + "/" + names[i]);
    }
    selectFiles(dialog, {firstPass, secondPass});
    // 1 old member, 15 chosen and 2 typed: 18 rows.
    add(dialog, run, 1 + names.size() + 2);

    // The bystanders are not expected. A name misread as a pattern or an option would add one, and
    // the set comparison would fail.
    std::set<std::string> expected(names.begin(), names.end());
    expected.insert({"old.txt", "typed one.txt", "typed2.txt"});
    EXPECT_EQ(Members(archive), expected);
    for (const std::string& name : names) {
        EXPECT_EQ(MemberBytes(archive, name), "content of " + name) << name;
    }
    EXPECT_EQ(takeErrorBox(), "");
}

TEST_F(AddFilesTest, ANameWithALineBreakIsRefusedAndNothingIsAdded) {
    writeAddSettings(0x4480);
    Write(in + "/line\nbreak.txt", "x");
    Write(in + "/fine.txt", "y");
    const std::string archive = makeArchive("lb.zip", {{"old.txt", "old"}});
    const std::string before = Bytes(archive);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    // Taken as a baseline: an unchanged counter afterwards shows that no list file was written.
    const int counter = ListFileCounter();

    HWND dialog = openAddDialog();
    selectFiles(dialog, {{in + "/fine.txt", in + "/line\nbreak.txt"}});
    display.click(control(dialog, DID_OK));
    HWND box = 0;
    ASSERT_TRUE(Until(display, [&](const Screen& s) { return (box = ModalTitled(s, "Error !")); }));
    const std::string text = display.screen().staticText(box);
    EXPECT_NE(text.find("line break"), std::string::npos) << text;
    // The box shows the line break as ^J inside the full path.
    EXPECT_NE(text.find(in + "/line^Jbreak.txt"), std::string::npos) << text;
    display.click(display.screen().child(box, MBID_OK));
    // The dialog stays for the user to mend the names; nothing ran.
    EXPECT_TRUE(Until(display, [&](const Screen& s) { return ModalTitled(s, kAddTitle) != 0; }));
    click(dialog, DID_CANCEL);
    EXPECT_TRUE(Until(display, [&](const Screen& s) { return !s.shown(dialog); }));
    // The unchanged counter, the missing progress dialog and the archive's identical bytes
    // together show that zip never ran.
    EXPECT_EQ(ListFileCounter(), counter);
    EXPECT_EQ(display.screen().frameTitled(kProgressTitle), 0u);
    EXPECT_EQ(Bytes(archive), before);
}

TEST_F(AddFilesTest, AddIsEnabledOnlyWhileTheFieldHoldsMoreThanBlanks) {
    const std::string archive = makeArchive("e.zip", {{"old.txt", "old"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    HWND dialog = openAddDialog();
    struct Step {
        std::string text;
        bool enabled;
    };
    // Blanks alone keep Add disabled. A pair of quotes counts as more than blanks, so "\"\""
    // enables it.
    const Step steps[] = {{"   ", false}, {" x", true}, {"  ", false},
                          {"\"\"", true}, {"", false},  {"a b", true}};
    EXPECT_FALSE(shown(dialog, DID_OK).enabled);
    for (const Step& step : steps) {
        type(dialog, step.text);
        EXPECT_TRUE(Until(
            display, [&](const Screen&) { return shown(dialog, DID_OK).enabled == step.enabled; }))
            << "[" << step.text << "]";
    }
    // The field's limit is the 5000 characters the overflow test relies on.
    EXPECT_EQ(shown(dialog, d::kAddFiles).textLimit, 5000);
    click(dialog, DID_CANCEL);
}

// Every place of the command opens the dialog; Help shows its panel; Cancel adds nothing.
TEST_F(AddFilesTest, MenuToolbarAndKeyOpenTheDialogWhoseHelpIsItsPanel) {
    const std::string archive = makeArchive("h.zip", {{"old.txt", "old"}});
    const std::string before = Bytes(archive);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    const std::vector<std::function<void()>> openers = {
        [&] { display.key(AppGlobals.hwndClient, VK_F5); },
        [&] { display.click(AppGlobals.hwndToolButton[button_id::kAdd - kFirstToolButton]); },
        [&] {
            const Screen s = display.screen();
            display.chooseMenuItem(s.child(AppGlobals.hwndFrame, FID_MENU), menu_id::kAdd);
        },
    };
    for (std::size_t i = 0; i < openers.size(); ++i) {
        SCOPED_TRACE(i);
        openers[i]();
        HWND dialog = 0;
        ASSERT_TRUE(Until(display, [&](const Screen& s) {
            return (dialog = ModalTitled(s, kAddTitle)) != 0 && s.shown(dialog);
        }));
        // Help is tried on the first opening only.
        if (i == 0) {
            click(dialog, d::kAddHelp);
            EXPECT_TRUE(Until(display, [](const Screen& s) {
                return s.help.has_value() && s.help->panel.id == panel_id::kAdd;
            }));
        }
        // Text is typed before Cancel, so the check that nothing was added is not passed merely by
        // an empty field.
        type(dialog, "something.txt");
        click(dialog, DID_CANCEL);
        ASSERT_TRUE(Until(display, [&](const Screen& s) { return !s.shown(dialog); }));
    }
    // No progress dialog and identical archive bytes: none of the cancels ran zip.
    EXPECT_EQ(display.screen().frameTitled(kProgressTitle), 0u);
    EXPECT_EQ(Bytes(archive), before);
}

TEST_F(AddFilesTest, NamesBeyondFiveThousandCharactersAreLeftOutWithAWarning) {
    const std::string archive = makeArchive("w.zip", {{"old.txt", "old"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    HWND dialog = openAddDialog();
    type(dialog, "typed");
    // Each chosen name takes 100 characters with its blank: 49 fit beside "typed".
    std::vector<std::string> chosen;
    for (int i = 0; i < 60; ++i) {
        // "/" plus 92 letters plus a six-digit number makes 99 characters. The substr keeps all of
        // them.
        std::string name = "/" + std::string(92, 'n') + std::to_string(100000 + i);
        chosen.push_back(name.substr(0, 99));
    }
    click(dialog, d::kAddSelectFiles);
    HWND first = waitForFileDialog();
    // Sixty names are offered: "typed" (5) plus 49 × 100 makes 4905, and a 50th name would reach
    // 5005, past the 5000 limit.
    display.answerFileDialog(chosen);
    HWND box = 0;
    ASSERT_TRUE(
        Until(display, [&](const Screen& s) { return (box = ModalTitled(s, "Attention !")); }));
    EXPECT_EQ(display.screen().staticText(box), kFieldFullText);
    display.click(display.screen().child(box, MBID_OK));
    // After the box is closed the next pass opens, and cancelling it ends the selection.
    waitForFileDialog(first);
    display.cancelFileDialog();
    // The field was not empty, so the names follow "typed" with no leading blank.
    std::string expected = "typed";
    for (int i = 0; i < 49; ++i) {
        expected += " " + chosen[static_cast<std::size_t>(i)];
    }
    EXPECT_TRUE(Until(display, [&](const Screen&) { return fieldText(dialog) == expected; }))
        << fieldText(dialog).size();
    EXPECT_LE(fieldText(dialog).size(), 5000u);
    click(dialog, DID_CANCEL);
}

// A zip of the test's own on PATH writes down its words and its standard input.
class FakeZip {
  public:
    // The script writes each argument on its own line to `words` and copies standard input to
    // `words.in`. PATH holds bin first for as long as the object lives.
    explicit FakeZip(const TempDir& dir) : bin_(dir / "bin"), record_(dir / "words") {
        std::filesystem::create_directories(bin_);
        const std::string script = bin_ + "/zip";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                              << Quoted(record_) << "\ncat > " << Quoted(record_ + ".in") << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        path_ = std::make_unique<ScopedEnv>("PATH", (bin_ + ":" + ::getenv("PATH")).c_str());
    }
    // The words of the last run, one per line; and what it read.
    std::string words() const { return Bytes(record_); }
    std::string input() const { return Bytes(record_ + ".in"); }
    // Removes only the words, so a later check cannot pass on the record of an earlier add.
    void forget() const { std::filesystem::remove(record_); }

  private:
    std::string bin_, record_;
    // Owns the PATH change, so it ends when the FakeZip is destroyed.
    std::unique_ptr<ScopedEnv> path_;
};

// The dialog starts from the settings each time, changes made in it are used once and never
// written back, and the words follow the controls.
TEST_F(AddFilesTest, TheDialogStartsFromTheSettingsAndItsChoicesMakeTheWords) {
    // Changed or new, simulate PKZIP, add directories, LF -> CR LF, level 3, show dialog.
    writeAddSettings(0x4A62);
    // Compared at the end to show that no dialog choice was written back.
    const std::string profile = Bytes(settings + "/kelvo.ini");
    const std::string archive = makeArchive("my words.zip", {{"old.txt", "old"}});
    // Made before the run, so each add in this test runs the recording script instead of zip.
    FakeZip zip(dir);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));

    // The states that the settings word gives. Arm 2 is the third of three positions, labelled
    // "3".
    auto expectDefaults = [&](HWND dialog) {
        for (const auto& [id, state] : std::vector<std::pair<USHORT, USHORT>>{
                 {d::kAddAll, 0},
                 {d::kAddChanged, 0},
                 {d::kAddChangedOrNew, 1},
                 {d::kAddMove, 0},
                 {d::kAddPkzipCompatible, 1},
                 {d::kAddRecurse, 1},
                 {d::kAddJunkPaths, 0},
                 {d::kAddEolNone, 0},
                 {d::kAddEolCrLfToLf, 0},
                 {d::kAddEolLfToCrLf, 1},
             }) {
            EXPECT_EQ(shown(dialog, id).checked, state) << id;
        }
        const SliderView& slider = shown(dialog, d::kAddLevel).slider;
        EXPECT_EQ(slider.increments, 3);
        EXPECT_EQ(slider.arm, 2);
        EXPECT_EQ(slider.tickSizes, (std::vector<USHORT>{4, 4, 4}));
        EXPECT_EQ(slider.scaleTexts, (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(fieldText(dialog), "");
    };

    // Changed and cancelled: the next opening shows the settings again.
    HWND dialog = openAddDialog();
    expectDefaults(dialog);
    click(dialog, d::kAddAll);
    click(dialog, d::kAddMove);
    click(dialog, d::kAddEolNone);
    moveSlider(dialog, 0);
    // Waits for the last click to land before cancelling, so the cancel discards real changes.
    waitChecked(dialog, d::kAddMove, 1);
    click(dialog, DID_CANCEL);
    ASSERT_TRUE(Until(display, [&](const Screen& s) { return !s.shown(dialog); }));

    // As the settings say.
    dialog = openAddDialog();
    expectDefaults(dialog);
    type(dialog, "x.txt");
    add(dialog, run, 1);
    // Arm 2 gives -9. The archive comes before -@, and the one typed name arrives on standard
    // input.
    EXPECT_EQ(zip.words(), "-k\n-r\n-u\n-l\n-9\n" + archive + "\n-@\n");
    EXPECT_EQ(zip.input(), "x.txt\n");

    // Every option off: only the archive and the list.
    dialog = openAddDialog();
    expectDefaults(dialog);
    click(dialog, d::kAddAll);
    click(dialog, d::kAddPkzipCompatible);
    click(dialog, d::kAddRecurse);
    click(dialog, d::kAddEolNone);
    // Arm 1, the middle position, adds no level word, as the record below shows.
    moveSlider(dialog, 1);
    waitChecked(dialog, d::kAddRecurse, 0);
    type(dialog, "x.txt");
    // Drops the earlier record, so this run's words are the only ones read.
    zip.forget();
    add(dialog, run, 1);
    EXPECT_EQ(zip.words(), archive + "\n-@\n");

    // Every switch on, changed files, CR LF -> LF, level 1.
    dialog = openAddDialog();
    expectDefaults(dialog);
    click(dialog, d::kAddChanged);
    click(dialog, d::kAddMove);
    click(dialog, d::kAddJunkPaths);
    click(dialog, d::kAddEolCrLfToLf);
    moveSlider(dialog, 0);
    waitChecked(dialog, d::kAddJunkPaths, 1);
    type(dialog, "x.txt");
    zip.forget();
    add(dialog, run, 1);
    // Arm 0 gives -1. Changed files adds -f, CR LF -> LF adds -ll, delete adds -m and junk paths
    // adds -j.
    EXPECT_EQ(zip.words(), "-m\n-k\n-r\n-j\n-f\n-ll\n-1\n" + archive + "\n-@\n");

    dialog = openAddDialog();
    expectDefaults(dialog);
    click(dialog, DID_CANCEL);
    run.close();
    // After the program closed, the settings file still has the bytes written at the start.
    EXPECT_EQ(Bytes(settings + "/kelvo.ini"), profile);
}

// Options against the real zip, each in an archive of its own: what ends up stored.
TEST_F(AddFilesTest, OptionsChangeWhatIsStored) {
    Write(in + "/tree/sub/x.txt", "x");
    Write(in + "/tree/y.txt", "y");
    Write(in + "/crlf.txt", "one\r\ntwo\r\n");
    Write(in + "/lf.txt", "one\ntwo\n");
    // Runs from `in`, so the typed relative names are stored with relative paths such as
    // "tree/sub/x.txt".
    ScopedCurrentDir here(in);
    struct Case {
        const char* how;
        std::vector<USHORT> clicks;
        std::string typed;
        std::set<std::string> members;  // beside old.txt
        std::map<std::string, std::string> stored;
    };
    const std::vector<Case> cases = {
        {"directory alone", {}, "tree", {"tree/"}, {}},
        {"add directories",
         {d::kAddRecurse},
         "tree",
         {"tree/", "tree/sub/", "tree/sub/x.txt", "tree/y.txt"},
         {{"tree/sub/x.txt", "x"}}},
        {"don't add pathnames", {d::kAddRecurse, d::kAddJunkPaths}, "tree", {"x.txt", "y.txt"}, {}},
        {"CR LF -> LF",
         {d::kAddEolCrLfToLf},
         "crlf.txt lf.txt",
         {"crlf.txt", "lf.txt"},
         {{"crlf.txt", "one\ntwo\n"}, {"lf.txt", "one\ntwo\n"}}},
        {"LF -> CR LF", {d::kAddEolLfToCrLf}, "lf.txt", {"lf.txt"}, {{"lf.txt", "one\r\ntwo\r\n"}}},
        {"no conversion",
         {},
         "crlf.txt lf.txt",
         {"crlf.txt", "lf.txt"},
         {{"crlf.txt", "one\r\ntwo\r\n"}, {"lf.txt", "one\ntwo\n"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string archive =
            makeArchive("o" + std::to_string(++n) + ".zip", {{"old.txt", "o"}});
        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(run.waitForListing(1));
        HWND dialog = openAddDialog();
        for (USHORT id : c.clicks) {
            click(dialog, id);
            waitChecked(dialog, id, 1);
        }
        type(dialog, c.typed);
        // The listing must show old.txt plus the members of the case.
        add(dialog, run, 1 + c.members.size());
        std::set<std::string> expected = c.members;
        expected.insert("old.txt");
        EXPECT_EQ(Members(archive), expected);
        for (const auto& [member, bytes] : c.stored) {
            EXPECT_EQ(MemberBytes(archive, member), bytes) << member;
        }
        EXPECT_EQ(takeErrorBox(), "");
    }
}

TEST_F(AddFilesTest, DeleteOriginalRemovesTheFilesOnceTheyAreStored) {
    Write(in + "/m1.txt", "first");
    Write(in + "/m 2.txt", "second");
    Write(in + "/keep.txt", "kept");
    ScopedCurrentDir here(in);
    const std::string archive = makeArchive("m.zip", {{"old.txt", "o"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    HWND dialog = openAddDialog();
    click(dialog, d::kAddMove);
    waitChecked(dialog, d::kAddMove, 1);
    type(dialog, "m1.txt \"m 2.txt\"");
    // One old member plus the two added.
    add(dialog, run, 3);
    EXPECT_EQ(MemberBytes(archive, "m1.txt"), "first");
    EXPECT_EQ(MemberBytes(archive, "m 2.txt"), "second");
    EXPECT_FALSE(std::filesystem::exists(in + "/m1.txt"));
    EXPECT_FALSE(std::filesystem::exists(in + "/m 2.txt"));
    // keep.txt was not named, so the delete option leaves it.
    EXPECT_TRUE(std::filesystem::exists(in + "/keep.txt"));
}

// Freshen replaces only members whose files are newer; update adds new files too. The file
// b.txt has other content than its member but the member's date: neither touches it.
TEST_F(AddFilesTest, FreshenAndUpdateTouchOnlyWhatTheyShould) {
    struct Case {
        USHORT action;
        std::set<std::string> members;
    };
    const Case cases[] = {
        {d::kAddChanged, {"a.txt", "b.txt"}},
        {d::kAddChangedOrNew, {"a.txt", "b.txt", "c.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TempDir folder;
        const std::string archive = makeArchive("f" + std::to_string(c.action) + ".zip",
                                                {{"a.txt", "old a"}, {"b.txt", "old b"}});
        Write(folder / "a.txt", "new a");
        Write(folder / "b.txt", "new b");
        Write(folder / "c.txt", "new c");
        // Without this date b.txt would be newer than its member and would be replaced.
        ASSERT_EQ(
            std::system(("touch -d '2024-03-05 14:07:00' " + Quoted(folder / "b.txt")).c_str()), 0);
        ScopedCurrentDir here(folder.path());
        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(run.waitForListing(2));
        HWND dialog = openAddDialog();
        click(dialog, c.action);
        waitChecked(dialog, c.action, 1);
        type(dialog, "a.txt b.txt c.txt");
        // Freshen leaves two members, and update adds c.txt for three.
        add(dialog, run, c.members.size());
        EXPECT_EQ(Members(archive), c.members);
        EXPECT_EQ(MemberBytes(archive, "a.txt"), "new a");
        EXPECT_EQ(MemberBytes(archive, "b.txt"), "old b");
    }
}

TEST_F(AddFilesTest, TheCompressionLevelsGiveDifferentSizes) {
    std::string text;
    unsigned seed = 7;
    for (int i = 0; i < 40000; ++i) {
        // A fixed seed makes the text the same on every run.
        seed = seed * 1103515245u + 12345u;
        // Only the first 40 characters of the word string are indexed. The occasional numbers make
        // the text compressible, but not so easily that all levels give one size.
        text += "alpha beta gamma delta epsilon zeta eta theta"[(seed >> 16) % 40];
        if ((seed >> 8) % 9 == 0) {
            text += std::to_string(seed % 1000);
        }
    }
    // The three files have equal content, so their sizes differ only by level.
    for (const char* name : {"l1.txt", "l2.txt", "l3.txt"}) {
        Write(in + "/" + name, text);
    }
    ScopedCurrentDir here(in);
    const std::string archive = makeArchive("c.zip", {{"old.txt", "o"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    for (USHORT level = 0; level < 3; ++level) {
        HWND dialog = openAddDialog();
        moveSlider(dialog, level);
        type(dialog, "l" + std::to_string(level + 1) + ".txt");
        // Each add brings one member: 2, 3, then 4 rows.
        add(dialog, run, 2u + level);
    }
    const long fast = CompressedSize(archive, "l1.txt");
    const long normal = CompressedSize(archive, "l2.txt");
    const long best = CompressedSize(archive, "l3.txt");
    // Level 1 must be larger than both others. Levels 2 and 3 may tie.
    EXPECT_GT(fast, normal);
    EXPECT_GE(normal, best);
    EXPECT_GT(fast, best);
}

// Dropped names come as the dialog's parameter: added at once without the dialog, or shown in
// "Files:" for the user to go on.
TEST_F(AddFilesTest, DroppedNamesAreAddedAtOnceOrShownAsTheSettingSays) {
    Write(in + "/drop 1.txt", "d1");
    Write(in + "/drop$2.txt", "d2");
    for (const bool showDialog : {false, true}) {
        SCOPED_TRACE(showDialog);
        // The two Add words differ only in 0x4000, which chooses between showing the dialog and
        // adding at once, as the two branches check.
        writeAddSettings(showDialog ? 0x4480 : 0x0480);
        const std::string archive =
            makeArchive(showDialog ? "shown.zip" : "at-once.zip", {{"old.txt", "o"}});
        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(run.waitForListing(1));
        // Counts the frames shown so far, so only those shown after the drop are examined.
        const std::size_t framesBefore = display.screen().framesShown.size();
        // release() hands the list over with the message. The test keeps no pointer to it.
        auto dropped = std::make_unique<AddDropList>();
        dropped->names = {in + "/drop 1.txt", in + "/drop$2.txt"};
        WinPostMsg(AppGlobals.hwndClient, UM_ADDDROPPED, MPFROMP(dropped.release()), nullptr);
        if (showDialog) {
            HWND dialog = 0;
            ASSERT_TRUE(Until(display, [&](const Screen& s) {
                return (dialog = ModalTitled(s, kAddTitle)) != 0 && s.shown(dialog);
            }));
            // The name with a blank is quoted. "$" alone does not cause quoting.
            EXPECT_EQ(fieldText(dialog), " \"" + in + "/drop 1.txt\" " + in + "/drop$2.txt");
            EXPECT_TRUE(shown(dialog, DID_OK).enabled);
            add(dialog, run, 3);
        } else {
            HWND progress = 0;
            ASSERT_TRUE(Until(display, [&](const Screen& s) {
                return (progress = s.frameTitled(kProgressTitle)) != 0;
            }));
            EXPECT_TRUE(run.waitForListing(3));
            // The dialog was never shown; the progress dialog was.
            const std::vector<std::string> frames = display.screen().framesShown;
            // The frames shown since the drop include the progress dialog but never the Add
            // dialog.
            const std::vector<std::string> since(frames.begin() + framesBefore, frames.end());
            EXPECT_FALSE(since.empty());
            EXPECT_EQ(std::count(since.begin(), since.end(), kAddTitle), 0);
        }
        // Both names reach zip as themselves in either mode.
        EXPECT_EQ(Members(archive), (std::set<std::string>{"old.txt", "drop 1.txt", "drop$2.txt"}));
    }
}

}  // namespace
}  // namespace kelvo::testing
