// Extracting as a user does it, against the real unzip: the Extract dialog's states, which
// members go where and how, names no shell or pattern may misread, and a target made or refused.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "operations/extract_files.h"
#include "tests/shell/extract_support.h"

namespace kelvo::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace x = extract_id;

// Every byte value from 0 to 255, twice, for 512 bytes, so extraction must keep binary content
// exactly.
std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes + bytes;
}

// Includes a name with a blank and members two folder levels deep.
const std::map<std::string, std::string> kFiles = {
    {"a.txt", "alpha\n"},
    {"b.dat", "bravo"},
    {"my file.txt", "with a blank"},
    {"sub/c.txt", "charlie\n"},
    {"sub/deeper/d.bin", AllBytes()},
};

void SetTime(const std::string& file, const char* when) {
    // The date is handed to touch -d. The ASSERT stops only this helper, not the test that calls
    // it.
    ASSERT_EQ(std::system(("touch -d '" + std::string(when) + "' '" + file + "'").c_str()), 0);
}

class ExtractFilesTest : public ExtractFixture {};

TEST_F(ExtractFilesTest, DialogStartsFromTheSettingsEachTimeAndNeverWritesThemBack) {
    const std::string target = dir / "default target";
    SaveExtractSettings(settings, target, ExtractWord(true, true, false, true, true, true).word);
    // The ini's exact bytes, for the check at the end that neither cancelling nor extracting
    // rewrote them.
    const std::string ini = FileBytes(settings + "/kelvo.ini");
    const std::string archive = makeArchive("s.zip", {{"one", "1"}, {"two", "2"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(2));

    auto expectDefaults = [&](HWND dialog, bool marked) {
        EXPECT_EQ(control(dialog, x::kTarget).text, target);
        // Both the target and the files field limit their text to 260 characters.
        EXPECT_EQ(control(dialog, x::kTarget).textLimit, 260);
        EXPECT_EQ(control(dialog, x::kFilesField).textLimit, 260);
        EXPECT_TRUE(checked(dialog, x::kCreateDirectory));
        EXPECT_TRUE(checked(dialog, x::kChanged));
        EXPECT_FALSE(checked(dialog, x::kChangedOrNew));
        EXPECT_TRUE(checked(dialog, x::kJunkPaths));
        EXPECT_TRUE(checked(dialog, x::kAlways));
        EXPECT_FALSE(checked(dialog, x::kNever));
        EXPECT_EQ(checked(dialog, x::kAll), !marked);
        EXPECT_EQ(checked(dialog, x::kMarked), marked);
        EXPECT_FALSE(checked(dialog, x::kFiles));
        EXPECT_EQ(enabled(dialog, x::kMarked), marked);
        EXPECT_FALSE(enabled(dialog, x::kFilesField));
    };

    // No mark: "All", and "Marked" cannot be chosen. The field follows its radio button.
    HWND dialog = openDialog();
    expectDefaults(dialog, false);
    choose(dialog, x::kFiles);
    EXPECT_TRUE(Until(display, [&](const Screen&) { return enabled(dialog, x::kFilesField); }));
    choose(dialog, x::kAll);
    EXPECT_TRUE(Until(display, [&](const Screen&) { return !enabled(dialog, x::kFilesField); }));
    choose(dialog, x::kFiles);
    setText(dialog, x::kTarget, dir / "elsewhere");
    setCheck(dialog, x::kCreateDirectory, false);
    setCheck(dialog, x::kChangedOrNew, true);
    choose(dialog, x::kNever);
    click(dialog, DID_CANCEL);
    ASSERT_TRUE(Until(display, [](const Screen& s) { return ModalTitled(s, kExtractTitle) == 0; }));

    // A mark: "Marked"; everything else as the settings say, whatever was changed before. Each
    // place of the command opens the dialog; its Help shows the extract panel.
    markOnly({"two"});
    enum class Place { Toolbar, Popup, Menu };
    // Each of the three places opens the same dialog with the saved settings, whatever was changed
    // before the cancel.
    for (Place place : {Place::Toolbar, Place::Popup, Place::Menu}) {
        SCOPED_TRACE(static_cast<int>(place));
        switch (place) {
            case Place::Toolbar:
                display.click(AppGlobals.hwndToolButton[button_id::kExtract - button_id::kFirst]);
                break;
            case Place::Popup:
                display.contextMenu(AppGlobals.hwndContainer, rowOf("two"));
                ASSERT_TRUE(Until(display, [](const Screen& s) { return !s.popups.empty(); }));
                display.choosePopupItem(menu_id::kExtract);
                break;
            case Place::Menu:
                display.chooseMenuItem(display.screen().child(AppGlobals.hwndFrame, FID_MENU),
                                       menu_id::kExtract);
                break;
        }
        dialog = waitForDialog();
        expectDefaults(dialog, true);
        if (place == Place::Popup) {
            // The help click is proven by the count of shown help panels rising with the extract
            // panel on screen.
            const int shown = display.screen().helpPanelsShown;
            click(dialog, 2000);
            EXPECT_TRUE(Until(display, [&](const Screen& s) {
                return s.helpPanelsShown > shown && s.help &&
                       s.help->panel.id == panel_id::kExtract;
            }));
        }
        click(dialog, DID_CANCEL);
        ASSERT_TRUE(
            Until(display, [](const Screen& s) { return ModalTitled(s, kExtractTitle) == 0; }));
    }
    // The cancels must have left the default target empty.
    EXPECT_TRUE(Tree(target).empty()) << "Cancel extracted something";

    // An extraction leaves the settings as they were, too.
    dialog = openDialog();
    setCheck(dialog, x::kChanged, false);  // freshening alone would extract nothing here
    extract(dialog);
    // Create-directory is on in the settings, so the files land in a folder named after s.zip.
    // Only "two" is there because it is the one marked member.
    EXPECT_EQ(Tree(target + "/s"), (std::map<std::string, std::string>{{"two", "2"}}));
    run.close();
    EXPECT_EQ(FileBytes(settings + "/kelvo.ini"), ini);
}

// A file placed in the target before extracting, with its own bytes and modification time.
struct Existing {
    std::string name;
    std::string bytes;
    const char* time;
};

// One extraction: which members, the pattern for kFiles, the five option settings, the files
// present beforehand and the tree expected afterwards.
struct OptionCase {
    const char* what;
    USHORT members;  // x::kAll, x::kMarked or x::kFiles
    std::vector<std::string> marked;
    std::string pattern;
    bool createDir, changed, changedOrNew, always, junk;
    std::vector<Existing> before;
    std::map<std::string, std::string> after;  // under the target (with the archive's folder)
};

std::map<std::string, std::string> FilesExcept(const std::map<std::string, std::string>& files,
                                               const std::vector<std::string>& left) {
    // Removes the given names from a copy of files. Names that are not there are ignored.
    std::map<std::string, std::string> kept = files;
    for (const std::string& name : left) {
        kept.erase(name);
    }
    return kept;
}

TEST_F(ExtractFilesTest, WhichMembersWhereAndHow) {
    // The settings give an empty target, so every case types its own.
    SaveExtractSettings(settings, "", ExtractWord(false, false, false, false, false, true).word);
    const std::string archive = makeArchive("data.zip", kFiles);
    // kFiles without path names: sub/c.txt becomes c.txt and sub/deeper/d.bin becomes d.bin.
    const std::map<std::string, std::string> flat = {
        {"a.txt", "alpha\n"},   {"b.dat", "bravo"},    {"my file.txt", "with a blank"},
        {"c.txt", "charlie\n"}, {"d.bin", AllBytes()},
    };
    auto with = [](std::map<std::string, std::string> files, const std::string& name,
                   const std::string& bytes) {
        files[name] = bytes;
        return files;
    };
    // The expected trees assume that the archive's members are newer than kOld and older than
    // kNew.
    const char* kOld = "2020-01-01 00:00";
    const char* kNew = "2030-01-01 00:00";
    // "a pattern" expects sub/c.txt too, so *.txt also matches names inside folders. "changed"
    // replaces only the existing older a.txt and creates nothing new. "changed or new" extracts
    // everything except b.dat, which is newer on disk. "overwrite never" keeps the old a.txt.
    const OptionCase cases[] = {
        {"all", x::kAll, {}, "", false, false, false, false, false, {}, kFiles},
        {"marked",
         x::kMarked,
         {"b.dat", "sub/deeper/d.bin"},
         "",
         false,
         false,
         false,
         false,
         false,
         {},
         {{"b.dat", "bravo"}, {"sub/deeper/d.bin", AllBytes()}}},
        {"a pattern",
         x::kFiles,
         {},
         "*.txt",
         false,
         false,
         false,
         false,
         false,
         {},
         FilesExcept(kFiles, {"b.dat", "sub/deeper/d.bin"})},
        {"names typed, one in quotes",
         x::kFiles,
         {},
         "\"my file.txt\" b.dat",
         false,
         false,
         false,
         false,
         false,
         {},
         {{"my file.txt", "with a blank"}, {"b.dat", "bravo"}}},
        {"without path names", x::kAll, {}, "", false, false, false, false, true, {}, flat},
        {"folder named after the archive",
         x::kAll,
         {},
         "",
         true,
         false,
         false,
         false,
         false,
         {},
         {}},
        {"overwrite never",
         x::kAll,
         {},
         "",
         false,
         false,
         false,
         false,
         false,
         {{"a.txt", "old", kOld}},
         with(kFiles, "a.txt", "old")},
        {"overwrite always",
         x::kAll,
         {},
         "",
         false,
         false,
         false,
         true,
         false,
         {{"a.txt", "old", kOld}},
         kFiles},
        {"changed",
         x::kAll,
         {},
         "",
         false,
         true,
         false,
         true,
         false,
         {{"a.txt", "old", kOld}, {"b.dat", "newer", kNew}},
         {{"a.txt", "alpha\n"}, {"b.dat", "newer"}}},
        {"changed or new",
         x::kAll,
         {},
         "",
         false,
         false,
         true,
         true,
         false,
         {{"a.txt", "old", kOld}, {"b.dat", "newer", kNew}},
         with(kFiles, "b.dat", "newer")},
    };

    KelvoRun run(display, {"-i", settings, archive});
    // 7 is the five files plus the folders sub/ and sub/deeper/.
    ASSERT_TRUE(run.waitForListing(7));  // and the folders sub/ and sub/deeper/
    int n = 0;
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own target, with blanks in the path, so that earlier cases leave
        // nothing behind for later ones.
        const std::string target = dir / ("out " + std::to_string(++n) + " with blanks");
        for (const Existing& e : c.before) {
            fs::create_directories(fs::path(target + "/" + e.name).parent_path());
            std::ofstream(target + "/" + e.name, std::ios::binary) << e.bytes;
            // Dated after writing, because the write itself sets the modification time to now.
            SetTime(target + "/" + e.name, e.time);
        }
        markOnly(c.marked);
        HWND dialog = openDialog();
        setText(dialog, x::kTarget, target);
        choose(dialog, c.members);
        // The files field is filled only when "Files" is chosen, since it is disabled otherwise.
        if (c.members == x::kFiles) {
            setText(dialog, x::kFilesField, c.pattern);
        }
        setCheck(dialog, x::kCreateDirectory, c.createDir);
        setCheck(dialog, x::kChanged, c.changed);
        setCheck(dialog, x::kChangedOrNew, c.changedOrNew);
        choose(dialog, c.always ? x::kAlways : x::kNever);
        setCheck(dialog, x::kJunkPaths, c.junk);
        extract(dialog);
        // With create-directory on, everything goes under target/data, and the whole target holds
        // exactly those 5 files.
        if (c.createDir) {
            EXPECT_EQ(Tree(target + "/data"), kFiles);
            EXPECT_EQ(Tree(target).size(), kFiles.size());
        } else {
            EXPECT_EQ(Tree(target), c.after);
        }
        EXPECT_TRUE(noErrorBox());
    }
}

// Every name that a shell, a pattern or an option parser could misread, among members that
// such a misreading would also take.
TEST_F(ExtractFilesTest, MarkedNamesAreExtractedExactlyWhateverTheyHold) {
    // Beyond the delete test's names, this list adds "-d" (an unzip option), a tab and "<".
    const std::vector<std::string> hostile = {
        "with blank.txt",
        "quo\"te.txt",
        "dollar$HOME.txt",
        "star*.txt",
        "what?.txt",
        "a[1].txt",
        "-x",
        "-d",
        "tab\there.txt",
        "less<than.txt",
        "Größe.txt",
        "日本/ファイル.txt",
        "back`tick`.txt",
        "trailing ",
    };
    // Each decoy is what a misreading of a hostile name would also take. For example, "d" is "-d"
    // without its dash, and "with" and "blank.txt" are the halves of "with blank.txt".
    const std::vector<std::string> decoys = {"a1.txt", "starX.txt", "whatX.txt", "x",
                                             "d",      "with",      "blank.txt", "tabXhere.txt"};
    std::map<std::string, std::string> files;
    // Loops over pointers, so the two vectors are not copied.
    for (const auto* names : {&hostile, &decoys}) {
        for (const std::string& name : *names) {
            files[name] = "content of " + name;
        }
    }
    SaveExtractSettings(settings, "", ExtractWord(false, false, false, false, false, true).word);
    const std::string archive = makeArchive("names.zip", files);

    // What unzip itself makes of the hostile names, all extracted at once.
    const std::string reference = dir / "reference";
    // unzip extracts everything into reference. Each decoy must be there exactly once and is
    // removed. The 14 entries left are what the program must produce for the hostile names, so
    // unzip's own handling of them sets the expectation.
    ASSERT_EQ(std::system(("LC_ALL=en_US.UTF-8 unzip -qq -o '" + archive + "' -d '" + reference +
                           "' >/dev/null 2>&1")
                              .c_str()),
              0);
    std::map<std::string, std::string> expected = Tree(reference);
    for (const std::string& name : decoys) {
        ASSERT_EQ(expected.erase(name), 1u) << name;
    }
    ASSERT_EQ(expected.size(), hostile.size());

    KelvoRun run(display, {"-i", settings, archive});
    // 14 hostile names and 8 decoys make 22 members, plus the folder.
    ASSERT_TRUE(run.waitForListing(files.size() + 1));  // and the folder 日本/
    std::vector<std::string> shown;
    for (const std::string& name : hostile) {
        // The listing shows a tab in caret form.
        shown.push_back(name == "tab\there.txt" ? "tab^Ihere.txt" : name);
    }
    markOnly(shown);
    HWND dialog = openDialog();
    const std::string target = dir / "out";
    setText(dialog, x::kTarget, target);
    extract(dialog);
    EXPECT_TRUE(noErrorBox());
    EXPECT_EQ(Tree(target), expected);
}

// A folder nothing may be written in, even by root: a read-only mount, or an immutable folder.
class LockedFolder {
  public:
    // First tries a read-only 1 MB tmpfs mounted over the path, then an immutable flag set with
    // chattr. If both fail, how_ stays empty and callers skip the test.
    explicit LockedFolder(const std::string& path) : path_(path) {
        fs::create_directories(path);
        if (::mount("tmpfs", path.c_str(), "tmpfs", MS_RDONLY, "size=1m") == 0) {
            mounted_ = true;
            how_ = "read-only mount";
        } else if (std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) == 0) {
            immutable_ = true;
            how_ = "immutable folder";
        }
    }
    // Undoes whichever method worked. The mount is detached lazily.
    ~LockedFolder() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
        if (immutable_) {
            std::system(("chattr -i '" + path_ + "'").c_str());
        }
    }
    const std::string& how() const { return how_; }

  private:
    std::string path_;
    std::string how_;
    bool mounted_ = false;
    bool immutable_ = false;
};

TEST_F(ExtractFilesTest, TargetIsMadeWithItsParentsOrRefusedWithAClearMessage) {
    SaveExtractSettings(settings, "", ExtractWord(false, false, false, false, false, true).word);
    const std::string archive = makeArchive("t.zip", {{"f.txt", "f"}, {"g/h.txt", "h"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(3));

    // Three levels that do not exist yet, and all of them must be created.
    const std::string deep = dir / "new/deeper/still";
    HWND dialog = openDialog();
    setText(dialog, x::kTarget, deep);
    extract(dialog);
    EXPECT_TRUE(noErrorBox());
    EXPECT_EQ(Tree(deep), (std::map<std::string, std::string>{{"f.txt", "f"}, {"g/h.txt", "h"}}));

    LockedFolder locked(dir / "locked");
    if (locked.how().empty()) {
        GTEST_SKIP() << "neither a read-only mount nor an immutable folder can be made here";
    }
    // Both the locked folder itself and a folder below it that cannot be created must be refused
    // with the same message.
    for (const std::string& target : {dir / "locked", dir / "locked/sub/folder"}) {
        SCOPED_TRACE(target + " in a " + locked.how());
        dialog = openDialog();
        setText(dialog, x::kTarget, target);
        click(dialog, DID_OK);
        EXPECT_EQ(takeErrorBox(), "The target folder cannot be created or written: " + target);
        // No run and no progress dialog; the dialog stays for another target.
        EXPECT_EQ(ModalTitled(display.screen(), kExtractTitle), dialog);
        EXPECT_EQ(display.screen().frameTitled(kExtractProgressTitle), 0u);
        click(dialog, DID_CANCEL);
        ASSERT_TRUE(
            Until(display, [](const Screen& s) { return ModalTitled(s, kExtractTitle) == 0; }));
        EXPECT_TRUE(Tree(target).empty());
    }
}

TEST_F(ExtractFilesTest, AnEmptyFilesFieldStartsNothingAndOpensNoProgressDialog) {
    SaveExtractSettings(settings, "", ExtractWord(false, false, false, false, false, true).word);
    const std::string archive = makeArchive("e.zip", {{"f.txt", "f"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    const std::string target = dir / "out";
    HWND dialog = openDialog();
    setText(dialog, x::kTarget, target);
    choose(dialog, x::kFiles);
    // Two blanks count as an empty field.
    setText(dialog, x::kFilesField, "  ");
    // The count of windows created so far. An unchanged count proves that no progress dialog
    // opened.
    const std::uint64_t created = display.screen().created;
    extract(dialog);
    EXPECT_EQ(display.screen().created, created) << "a window opened";
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ExtractFilesTest, AFolderHandedInIsTheTargetAndWithoutShowDialogExtractsAtOnce) {
    const std::string archive = makeArchive("p.zip", {{"f.txt", "f"}, {"g.txt", "g"}});
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show ? "shown" : "at once");
        // The saved default target is never created. The folder handed in wins in both passes.
        SaveExtractSettings(settings, dir / "default",
                            ExtractWord(false, false, false, false, false, show).word);
        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(run.waitForListing(2));
        const std::string folder = dir / (show ? "dropped shown" : "dropped at once");
        const std::uint64_t created = display.screen().created;
        // Hands the folder to the client window, as a drag target that names a folder does.
        PostExtractTo(AppGlobals.hwndClient, folder);
        if (show) {
            HWND dialog = waitForDialog();
            EXPECT_EQ(control(dialog, x::kTarget).text, folder);
            extract(dialog);
        } else {
            EXPECT_TRUE(Until(display, [&](const Screen&) { return Tree(folder).size() == 2; }));
            waitForEnd();
            EXPECT_EQ(ModalTitled(display.screen(), kExtractTitle), 0u);
        }
        EXPECT_EQ(Tree(folder),
                  (std::map<std::string, std::string>{{"f.txt", "f"}, {"g.txt", "g"}}));
        EXPECT_FALSE(fs::exists(dir / "default"));
        // A larger count shows that at least one window, the progress dialog among them, opened
        // during the extraction.
        EXPECT_GT(display.screen().created, created);
    }
}

}  // namespace
}  // namespace kelvo::testing
