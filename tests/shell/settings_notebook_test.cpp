// The settings notebook as a user meets it: five pages showing the settings, Save storing every
// control into its field of the profile, Cancel changing nothing, the window states asked for
// captured, and the new defaults reaching the container, the Add and Extract dialogs and drops.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "operations/add_command.h"
#include "operations/extract_files.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/notebook_constants.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "shell/app_messages.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/viewer_support.h"
#include "tests/support/read_only_folder.h"

namespace kelvo::testing {
namespace {

namespace st = settings_id;

// Title that ModalTitled looks for to find the settings notebook among the modal windows.
constexpr const char* kTitle = "Save Settings";
// Order of the notebook's pages. The values are used directly as indexes into notebook.pages, and
// FivePagesInOrderShowTheCurrentSettings checks that the tabs come in this same order.
enum Page { kSetup, kContainer, kAdd, kExtract, kDragDrop };

// Every helper takes a fresh display.screen() snapshot, so handles and states reflect the program
// as it is at that call, not as it was when the dialog opened.
class SettingsNotebookTest : public ProgramFixture {
  public:
    // Path of the profile file inside the current settings folder. Changing `settings` changes it
    // too, as the failed-write test does.
    std::string profile() const { return SettingsFilePath(settings); }

    // Opens File > Settings; the dialog, or 0.
    HWND open() {
        // Opens the dialog through the frame's menu, the same way a user does.
        display.chooseMenuItem(WinWindowFromID(AppGlobals.hwndFrame, FID_MENU), menu_id::kSettings);
        // Stays 0 if the dialog never shows up. Until's result is ignored, so callers must
        // ASSERT_NE on what open() returns.
        HWND dialog = 0;
        Until(display, [&](const Screen& s) {
            dialog = ModalTitled(s, kTitle);
            // Waiting for the last page's window as well as the dialog means all five pages exist
            // before any caller looks up a control on them.
            return dialog != 0 && s.shown(dialog) && pageWindow(s, dialog, kDragDrop) != 0;
        });
        return dialog;
    }
    // The notebook control is a child of the dialog, found by its id.
    static HWND notebookOf(const Screen& s, HWND dialog) { return s.child(dialog, st::kNotebook); }
    // Returns 0 when the notebook isn't on screen yet or has too few pages. For example, kDragDrop
    // (4) needs at least five entries in pages.
    static HWND pageWindow(const Screen& s, HWND dialog, int page) {
        const ScreenWindow* notebook = s.find(notebookOf(s, dialog));
        // Compared as size_t so that a negative page never passes the bounds check.
        if (notebook == nullptr || notebook->notebook.pages.size() <= std::size_t(page)) {
            return 0;
        }
        return notebook->notebook.pages[std::size_t(page)].window;
    }
    // Looks the control up by id inside its page's window, not inside the dialog. Two pages may
    // therefore use different controls with ids that look alike.
    HWND control(HWND dialog, int page, USHORT id) const {
        const Screen s = display.screen();
        return s.child(pageWindow(s, dialog, page), id);
    }
    // Returns a copy, or a default ScreenWindow when the control can't be found. A missing control
    // then fails on its fields instead of dereferencing null.
    ScreenWindow shown(HWND dialog, int page, USHORT id) const {
        const Screen s = display.screen();
        const ScreenWindow* w = s.find(s.child(pageWindow(s, dialog, page), id));
        return w != nullptr ? *w : ScreenWindow{};
    }
    // Brings the page on top as the user does, by its tab.
    bool turnTo(HWND dialog, int page) {
        // Turns the page by its tab, as a user would, rather than by sending the notebook a
        // message.
        display.turnToPage(notebookOf(display.screen(), dialog), page);
        // Both conditions are needed: the page window must be visible, and the notebook must
        // report it as the top page.
        return Until(display, [&](const Screen& s) {
            return s.shown(pageWindow(s, dialog, page)) &&
                   s.find(notebookOf(s, dialog))->notebook.top == page;
        });
    }
    // The dialog counts as gone only once its handle is no longer in the snapshot at all.
    bool gone(HWND dialog) {
        return Until(display, [&](const Screen& s) { return s.find(dialog) == nullptr; });
    }
    // Clicks a dialog button and expects the dialog to close. The check is non-fatal, so a test
    // that calls this keeps running.
    void press(HWND dialog, USHORT button) {
        display.click(display.screen().child(dialog, button));
        EXPECT_TRUE(gone(dialog));
    }
    // Reads the profile back from disk. A failed load is reported, and the record is still
    // returned in whatever state LoadSettings left it.
    SettingsRecord stored() const {
        SettingsRecord record;
        EXPECT_TRUE(LoadSettings(record, profile()));
        return record;
    }
};

// Only the fields every Save writes: paths and option words.
void ExpectSameOptions(const SettingsRecord& actual, const SettingsRecord& expected) {
    // Window places and fonts are left out on purpose: they are written only when a Save Window
    // Status box asks for them.
    EXPECT_EQ(actual.work, expected.work);
    EXPECT_EQ(actual.source, expected.source);
    EXPECT_EQ(actual.target, expected.target);
    EXPECT_EQ(actual.add.word, expected.add.word);
    EXPECT_EQ(actual.extract.word, expected.extract.word);
    EXPECT_EQ(actual.container.word, expected.container.word);
}

// The profile is written before the program starts, so the notebook shows these values and not the
// defaults.
TEST_F(SettingsNotebookTest, FivePagesInOrderShowTheCurrentSettings) {
    SettingsRecord record;
    record.work = "/load here";
    record.source = "/add from";
    record.target = "/extract to";
    record.add.setAction(AddAction::kChangedOrNew);
    record.add.setRecurse(true);
    record.add.setEolConversion(EolConversion::kLfToCrLf);
    record.add.setCompression(1);
    record.add.setShowDialog(false);
    record.extract.setCreateDirectory(true);
    record.extract.setOverwrite(true);
    record.extract.setJunkPaths(true);
    record.container.setView(CnrView::kText);
    record.container.setShowIcons(false);
    record.container.setIconSize(37);
    record.container.setSort(CnrSort::kLength);
    // Writes every group of the record, so each stored field takes the value set above.
    ASSERT_TRUE(SaveSettings(record, profile(), SaveGroups::all(), nullptr));
    KelvoRun run(display, {"-i", settings});
    const HWND dialog = open();
    ASSERT_NE(dialog, 0u);

    // `view` refers into `s`, so `s` must outlive every use of `view` below.
    Screen s = display.screen();
    const NotebookView& view = s.find(notebookOf(s, dialog))->notebook;
    std::vector<std::string> tabs;
    for (const NotebookPage& page : view.pages) {
        tabs.push_back(page.tabText);
    }
    EXPECT_EQ(tabs, (std::vector<std::string>{"~Setup", "~Container", "~Add", "~Extract",
                                              "~Drag & Drop"}));
    // Only the Setup page is on top and visible when the dialog opens. The loop below checks that
    // each other page is hidden.
    EXPECT_EQ(view.top, kSetup);
    for (int page = kSetup; page <= kDragDrop; ++page) {
        EXPECT_EQ(s.shown(pageWindow(s, dialog, page)), page == kSetup) << page;
    }

    // checked holds the control's check state: 1 for checked, 0 for unchecked.
    struct Shown {
        int page;
        USHORT id;
        USHORT checked;
        bool enabled;
    };
    // The Save Window Status boxes for viewers and comment are unchecked and disabled because only
    // the main window is open.
    const Shown checks[] = {
        {kSetup, st::kSaveMain, 1, true},
        {kSetup, st::kSaveViewer1, 0, false},  // no viewer open
        {kSetup, st::kSaveViewer2, 0, false},
        {kSetup, st::kSaveComment, 0, false},
        {kContainer, st::kDetailsView, 0, true},
        {kContainer, st::kTextView, 1, true},
        {kContainer, st::kShowIcons, 0, true},
        {kContainer, st::kSortLength, 1, true},
        {kContainer, st::kSortNone, 0, true},
        {kAdd, st::kAddAll, 0, true},
        {kAdd, st::kAddChangedOrNew, 1, true},
        {kAdd, st::kAddMove, 0, true},
        {kAdd, st::kAddRecurse, 1, true},
        {kAdd, st::kAddEolLfToCrLf, 1, true},
        {kAdd, st::kAddEolNone, 0, true},
        {kExtract, st::kCreateDirectory, 1, true},
        {kExtract, st::kExtractChanged, 0, true},
        {kExtract, st::kOverwriteAlways, 1, true},
        {kExtract, st::kOverwriteNever, 0, true},
        {kExtract, st::kExtractJunkPaths, 1, true},
        {kDragDrop, st::kDropShowsAdd, 0, true},
        {kDragDrop, st::kDragShowsExtract, 1, true},
    };
    // Checks are set after the controls are created. Waiting for one known check first keeps the
    // table from being read too early.
    ASSERT_TRUE(Until(display, [&](const Screen&) {
        return shown(dialog, kContainer, st::kTextView).checked == 1;  // checked after creation
    }));
    for (const Shown& c : checks) {
        // Tags every failure in the loop with the control id that caused it.
        SCOPED_TRACE(c.id);
        const ScreenWindow w = shown(dialog, c.page, c.id);
        EXPECT_EQ(w.checked, c.checked);
        EXPECT_EQ(w.enabled, c.enabled);
    }
    EXPECT_EQ(shown(dialog, kSetup, st::kLoadPath).text, "/load here");
    EXPECT_EQ(shown(dialog, kSetup, st::kAddPath).text, "/add from");
    EXPECT_EQ(shown(dialog, kExtract, st::kTarget).text, "/extract to");
    // Icon size range is 0 to 99, and the spin shows 37 from the record.
    EXPECT_EQ(shown(dialog, kContainer, st::kIconSize).spin, (SpinButtonView{0, 99, 37}));
    // The compression setting shows 1 to 3; the word keeps it minus 1.
    EXPECT_EQ(shown(dialog, kAdd, st::kAddLevel).spin, (SpinButtonView{1, 3, 1}));
    // Cancel closes the dialog without writing, leaving the profile as saved above.
    press(dialog, DID_CANCEL);
}

// Each control, set as a user sets it and saved, lands in its own field and bit of the profile;
// every other stored option stays as it was.
TEST_F(SettingsNotebookTest, SaveStoresEveryControlIntoItsField) {
    // Runs without an archive, so only the profile and the notebook are involved.
    KelvoRun run(display, {"-i", settings});
    SettingsRecord expected;
    // A default-constructed record is the baseline. Each case then applies its change to
    // `expected` on top of the changes before it.
    ExpectSameOptions(stored(), expected);  // the first start wrote the defaults
    using Act = std::function<void(SettingsNotebookTest&, HWND)>;
    // Each factory returns an action that is applied to the fixture and to one control handle.
    // `type`, `spin` and `key` capture their values by copy.
    auto click = [] {
        return [](SettingsNotebookTest& t, HWND control) { t.display.click(control); };
    };
    auto type = [](std::string text) {
        return [text](SettingsNotebookTest& t, HWND control) { t.display.editText(control, text); };
    };
    auto spin = [](LONG value) {
        return [value](SettingsNotebookTest& t, HWND control) { t.display.spinTo(control, value); };
    };
    auto key = [](LONG vkey) {
        return [vkey](SettingsNotebookTest& t, HWND control) { t.display.key(control, vkey); };
    };
    // `change` describes what the Save should have done to the stored record, and it is applied to
    // `expected` after the Save.
    struct Case {
        int page;
        USHORT id;
        Act act;
        std::function<void(SettingsRecord&)> change;
    };
    // Cases run in order, each starting from the profile the previous Save left. For example, icon
    // size 42 is saved; then 100 is refused, so the empty change keeps `expected` at 42; then
    // spinning to 99 stores 99. One click on a check box flips whatever state the previous cases
    // stored, so Overwrite Always followed by Never ends at false.
    const Case cases[] = {
        {kContainer, st::kDetailsView, click(),
         [](SettingsRecord& r) { r.container.setView(CnrView::kDetails); }},
        {kContainer, st::kNameView, click(),
         [](SettingsRecord& r) { r.container.setView(CnrView::kName); }},
        {kContainer, st::kTextView, click(),
         [](SettingsRecord& r) { r.container.setView(CnrView::kText); }},
        {kContainer, st::kIconView, click(),
         [](SettingsRecord& r) { r.container.setView(CnrView::kIcon); }},
        {kContainer, st::kShowIcons, click(),
         [](SettingsRecord& r) { r.container.setShowIcons(false); }},
        {kContainer, st::kIconSize, type("42"),
         [](SettingsRecord& r) { r.container.setIconSize(42); }},
        {kContainer, st::kIconSize, type("100"), [](SettingsRecord&) {}},  // refused
        {kContainer, st::kIconSize, spin(99),
         [](SettingsRecord& r) { r.container.setIconSize(99); }},
        {kContainer, st::kSortDateTime, click(),
         [](SettingsRecord& r) { r.container.setSort(CnrSort::kDateTime); }},
        {kContainer, st::kSortLength, click(),
         [](SettingsRecord& r) { r.container.setSort(CnrSort::kLength); }},
        {kContainer, st::kSortName, click(),
         [](SettingsRecord& r) { r.container.setSort(CnrSort::kName); }},
        {kAdd, st::kAddChanged, click(),
         [](SettingsRecord& r) { r.add.setAction(AddAction::kChanged); }},
        {kAdd, st::kAddChangedOrNew, click(),
         [](SettingsRecord& r) { r.add.setAction(AddAction::kChangedOrNew); }},
        {kAdd, st::kAddMove, click(), [](SettingsRecord& r) { r.add.setMove(true); }},
        {kAdd, st::kAddPkzipCompatible, click(),
         [](SettingsRecord& r) { r.add.setPkzipCompatible(true); }},
        {kAdd, st::kAddRecurse, click(), [](SettingsRecord& r) { r.add.setRecurse(true); }},
        {kAdd, st::kAddJunkPaths, click(), [](SettingsRecord& r) { r.add.setJunkPaths(true); }},
        {kAdd, st::kAddEolCrLfToLf, click(),
         [](SettingsRecord& r) { r.add.setEolConversion(EolConversion::kCrLfToLf); }},
        {kAdd, st::kAddEolLfToCrLf, click(),
         [](SettingsRecord& r) { r.add.setEolConversion(EolConversion::kLfToCrLf); }},
        {kAdd, st::kAddLevel, key(VK_UP), [](SettingsRecord& r) { r.add.setCompression(3); }},
        {kAdd, st::kAddLevel, spin(1), [](SettingsRecord& r) { r.add.setCompression(1); }},
        {kExtract, st::kTarget, type("/not/made/yet"),
         [](SettingsRecord& r) { r.target = "/not/made/yet"; }},
        {kExtract, st::kCreateDirectory, click(),
         [](SettingsRecord& r) { r.extract.setCreateDirectory(true); }},
        {kExtract, st::kExtractChanged, click(),
         [](SettingsRecord& r) { r.extract.setChanged(true); }},
        {kExtract, st::kExtractChangedOrNew, click(),
         [](SettingsRecord& r) { r.extract.setChangedOrNew(true); }},
        {kExtract, st::kOverwriteAlways, click(),
         [](SettingsRecord& r) { r.extract.setOverwrite(true); }},
        {kExtract, st::kOverwriteNever, click(),
         [](SettingsRecord& r) { r.extract.setOverwrite(false); }},
        {kExtract, st::kExtractJunkPaths, click(),
         [](SettingsRecord& r) { r.extract.setJunkPaths(true); }},
        {kDragDrop, st::kDropShowsAdd, click(),
         [](SettingsRecord& r) { r.add.setShowDialog(false); }},
        {kDragDrop, st::kDragShowsExtract, click(),
         [](SettingsRecord& r) { r.extract.setShowDialog(false); }},
        {kSetup, st::kLoadPath, type("/load/from here"),
         [](SettingsRecord& r) { r.work = "/load/from here"; }},
        {kSetup, st::kAddPath, type("/add/from/there"),
         [](SettingsRecord& r) { r.source = "/add/from/there"; }},
    };
    // Each case opens a new dialog, so the controls start from the profile written by the previous
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const HWND dialog = open();
        ASSERT_NE(dialog, 0u);
        // The page is brought to the top first, so the user's action lands on a visible control.
        ASSERT_TRUE(turnTo(dialog, c.page));
        // Applies the case's action to its control, found on its page.
        c.act(*this, control(dialog, c.page, c.id));
        // The act and Save are carried out in the order the user gave them.
        press(dialog, DID_OK);
        // `expected` is updated only after Save, so it builds up exactly like the profile does.
        c.change(expected);
        // Any field the act wasn't meant to touch must still match, which catches a control that
        // writes into a neighbouring field.
        ExpectSameOptions(stored(), expected);
    }
}

// The Help button, and F1 typed in a page, show the notebook's extended help.
TEST_F(SettingsNotebookTest, HelpShowsTheSettingsPanel) {
    // Runs without an archive; only the notebook and its help are involved.
    KelvoRun run(display, {"-i", settings});
    const HWND dialog = open();
    ASSERT_NE(dialog, 0u);
    // The Help button sits on the dialog, not on a page, so it is found as the dialog's child.
    display.click(display.screen().child(dialog, st::kHelp));
    EXPECT_TRUE(Until(display, [](const Screen& s) {
        // helpPanelsShown counts how many times help was shown. The count of 1 here and 2 below
        // shows that each way of asking opened the settings panel again.
        return s.help && s.help->panel.id == panel_id::kSettings && s.helpPanelsShown == 1;
    }));
    ASSERT_TRUE(turnTo(dialog, kExtract));
    // F1 is typed into a control on a page other than Setup, so the help works from inside any
    // page.
    display.key(control(dialog, kExtract, st::kTarget), VK_F1);
    EXPECT_TRUE(Until(display, [](const Screen& s) {
        return s.help && s.help->panel.id == panel_id::kSettings && s.helpPanelsShown == 2;
    }));
    // Showing help leaves the notebook open.
    EXPECT_NE(display.screen().find(dialog), nullptr);
    press(dialog, DID_CANCEL);
}

// A profile that cannot be written: the user is told and may try again; the file stays whole.
TEST_F(SettingsNotebookTest, AFailedWriteSaysSoAndKeepsTheOldFile) {
    // A complete profile is written first so that the read-only folder holds a valid file to
    // compare against.
    const std::string written = dir / "written.ini";
    ASSERT_TRUE(SaveSettings(SettingsRecord{}, written, SaveGroups::all(), nullptr));
    const std::string folder = dir / "read-only";
    // Makes `folder` read-only around a copy of `written` named kelvo.ini. An empty how() means
    // that couldn't be done here, and the test skips.
    ReadOnlyFolder readOnly(folder, written, "kelvo.ini");
    if (readOnly.how().empty()) {
        GTEST_SKIP() << "no way to make a folder read-only here";
    }
    // Saved so the test can check later that the failed Save left the file byte for byte as it
    // was.
    const std::string before = FileBytes(folder + "/kelvo.ini");
    // Points the fixture's settings, and with it profile(), at the read-only folder.
    settings = folder;
    KelvoRun run(display, {"-i", folder});
    const HWND dialog = open();
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(turnTo(dialog, kAdd));
    // Changes Move before pressing OK, so there is a changed setting to save.
    display.click(control(dialog, kAdd, st::kAddMove));
    display.click(display.screen().child(dialog, DID_OK));
    // Retry has to bring up the same question again. Cancel then ends the retries, and the
    // notebook closes.
    for (const USHORT answer : {MBID_RETRY, MBID_CANCEL}) {
        HWND box = 0;
        ASSERT_TRUE(Until(display, [&](const Screen& s) {
            return (box = ModalTitled(s, "Error !")) != 0 && s.shown(box);
        })) << "no question after a failed write";
        const Screen s = display.screen();
        // The same message is expected both times.
        EXPECT_EQ(s.staticText(box), "Disk full or write-protected or drive not ready!");
        display.click(s.child(box, answer));
        // Each answer closes its message box before the next round looks for a new one.
        ASSERT_TRUE(Until(display, [&](const Screen& now) { return now.find(box) == nullptr; }));
    }
    // After Cancel in the error box, the notebook closes even though nothing was saved.
    EXPECT_TRUE(gone(dialog));
    // Neither attempt changed the file.
    EXPECT_EQ(FileBytes(folder + "/kelvo.ini"), before);
}

// The test makes one change on every page, then cancels.
TEST_F(SettingsNotebookTest, CancelLeavesTheProfileAndTheSettingsAsTheyWere) {
    KelvoRun run(display, {"-i", settings});
    // Read after the program starts, since the first start writes the defaults.
    const std::string before = FileBytes(profile());
    const HWND dialog = open();
    ASSERT_NE(dialog, 0u);
    struct Change {
        int page;
        USHORT id;
    };
    for (const Change c : {Change{kSetup, st::kSaveMain}, Change{kContainer, st::kDetailsView},
                           Change{kAdd, st::kAddMove}, Change{kExtract, st::kOverwriteAlways},
                           Change{kDragDrop, st::kDropShowsAdd}}) {
        ASSERT_TRUE(turnTo(dialog, c.page));
        display.click(control(dialog, c.page, c.id));
    }
    // The text fields are typed into directly; their pages are not turned to first.
    display.editText(control(dialog, kSetup, st::kLoadPath), "/somewhere");
    display.editText(control(dialog, kContainer, st::kIconSize), "12");
    press(dialog, DID_CANCEL);
    EXPECT_EQ(FileBytes(profile()), before);
    // The next opening shows the settings as they were.
    const HWND again = open();
    ASSERT_NE(again, 0u);
    // The dialog reopens showing the stored defaults: empty load path, icon size 0, Move unchecked
    // and Drop Shows Add checked.
    EXPECT_EQ(shown(again, kSetup, st::kLoadPath).text, "");
    EXPECT_EQ(shown(again, kContainer, st::kIconSize).spin.value, 0);
    EXPECT_EQ(shown(again, kAdd, st::kAddMove).checked, 0);
    EXPECT_EQ(shown(again, kDragDrop, st::kDropShowsAdd).checked, 1);
    press(again, DID_CANCEL);
    // The second Cancel doesn't write either.
    EXPECT_EQ(FileBytes(profile()), before);
}

// Enter typed in any page saves, Escape in any page cancels; neither ends a page on its own.
TEST_F(SettingsNotebookTest, EnterOnEveryPageSavesAndEscapeCancels) {
    KelvoRun run(display, {"-i", settings});
    // One case per page. Each is tried with Escape and then with Enter.
    struct Case {
        int page;
        USHORT id;      // the control the keys are typed in
        USHORT change;  // a check box of the page clicked first; 0: a text typed in `id`
    };
    const Case cases[] = {
        {kSetup, st::kLoadPath, 0},
        {kContainer, st::kIconSize, st::kShowIcons},
        {kAdd, st::kAddLevel, st::kAddMove},
        {kExtract, st::kTarget, st::kCreateDirectory},
        {kDragDrop, st::kDragShowsExtract, st::kDragShowsExtract},
    };
    // A counter makes each typed path different from the one before, so each Enter really changes
    // the stored record.
    int typed = 0;
    for (const Case& c : cases) {
        for (const LONG vkey : {VK_ESC, VK_NEWLINE}) {
            SCOPED_TRACE(std::to_string(c.page) + (vkey == VK_ESC ? " Escape" : " Enter"));
            // Read fresh on every pass, because each Enter save changes the profile.
            const SettingsRecord before = stored();
            const HWND dialog = open();
            ASSERT_NE(dialog, 0u);
            ASSERT_TRUE(turnTo(dialog, c.page));
            const HWND target = control(dialog, c.page, c.id);
            // A click flips the box from its stored state, so the value differs from `before`
            // whichever state the earlier passes left.
            if (c.change != 0) {
                display.click(control(dialog, c.page, c.change));
            } else {
                display.editText(target, "/typed/" + std::to_string(++typed));
            }
            // The key goes to the control itself, not to the dialog, so the page has to pass it on
            // to the notebook's buttons.
            display.key(target, vkey);
            EXPECT_TRUE(gone(dialog));
            const SettingsRecord after = stored();
            // The record must stay the same exactly when Escape was typed.
            EXPECT_EQ(after == before, vkey == VK_ESC);
        }
    }
}

// Each "Save Window Status" box captures its own window's rectangle and fonts, and only then.
TEST_F(SettingsNotebookTest, EachWindowStateIsCapturedOnlyWhenAskedFor) {
    SettingsRecord record;
    // Stored window places and fonts start at their defaults, so anything not captured can be
    // compared with `record`.
    ASSERT_TRUE(SaveSettings(record, profile(), SaveGroups::all(), nullptr));
    const std::string archive = makeArchive("w.zip", {{"a.txt", "A"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    // Selects row 0, the archive's only member, so F8 has a file to view.
    display.selectRow(AppGlobals.hwndContainer, 0, 1);
    ASSERT_TRUE(Until(display, [&](const Screen& s) { return ContainerOn(s)->rows[0].selected; }));
    // Each F8 opens another viewer. The loop waits for the viewer count to reach 1 and then 2.
    for (int slot = 1; slot <= 2; ++slot) {
        display.key(AppGlobals.hwndClient, VK_F8);
        ASSERT_TRUE(Until(display, [&](const Screen&) { return AppGlobals.cViewers == slot; }));
    }
    display.chooseMenuItem(WinWindowFromID(AppGlobals.hwndFrame, FID_MENU), menu_id::kEditComment);
    // The comment editor is the fourth window that has a state to save.
    ASSERT_TRUE(Until(display, [&](const Screen&) { return AppGlobals.fCommentOpen != 0; }));
    // Each window's thread sets its handle once the window exists.
    HWND frames[4] = {};
    // The handles are copied inside the wait because each one is filled in by its window's thread
    // at a time the test can't know.
    ASSERT_TRUE(Until(display, [&](const Screen& s) {
        frames[0] = AppGlobals.hwndFrame;
        frames[1] = AppGlobals.hwndViewFrame[0];
        frames[2] = AppGlobals.hwndViewFrame[1];
        frames[3] = AppGlobals.hwndCommentFrame;
        for (HWND f : frames) {
            if (f == 0 || !s.shown(f)) {
                return false;
            }
        }
        return true;
    }));
    // The user moves each window and gives each of its fonts another one.
    const WindowPlace places[4] = {
        {11, 120, 601, 401}, {12, 220, 302, 202}, {13, 230, 303, 203}, {14, 40, 304, 204}};
    auto setFont = [](HWND hwnd, const std::string& font) {
        WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1),
                        const_cast<char*>(font.c_str()));
    };
    // This order matches the fields statuslineFont through commentTextFont set below, so fonts[i]
    // belongs to fontWindows[i].
    std::vector<HWND> fontWindows;  // in the order of the record's font fields
    {
        const Screen s = display.screen();
        fontWindows = {AppGlobals.hwndClient,
                       AppGlobals.hwndContainer,
                       ChildOfKind(s, ClientOf(s, frames[1]), WindowKind::Mle),
                       ChildOfKind(s, ClientOf(s, frames[1]), WindowKind::ListBox),
                       ChildOfKind(s, ClientOf(s, frames[2]), WindowKind::Mle),
                       ChildOfKind(s, ClientOf(s, frames[2]), WindowKind::ListBox),
                       ChildOfKind(s, ClientOf(s, frames[3]), WindowKind::Mle)};
    }
    const std::vector<std::string> fonts = {"11.Helv",    "12.Helv",    "13.Courier", "14.Courier",
                                            "15.Courier", "16.Courier", "17.Tms Rmn"};
    // A handle of 0 means a child window wasn't found, and the test stops before setting a font on
    // it.
    for (std::size_t i = 0; i < fontWindows.size(); ++i) {
        ASSERT_NE(fontWindows[i], 0u) << i;
        setFont(fontWindows[i], fonts[i]);
    }
    for (int i = 0; i < 4; ++i) {
        const WindowPlace& p = places[i];
        display.moveSize(frames[i], p.x, p.y, p.cx, p.cy);
    }
    // The test waits until every frame reports the new place, so the later Save captures the moved
    // rectangles.
    ASSERT_TRUE(Until(display, [&](const Screen&) {
        for (int i = 0; i < 4; ++i) {
            SWP swp;
            if (!WinQueryWindowPos(frames[i], &swp) ||
                WindowPlace{swp.x, swp.y, swp.cx, swp.cy} != places[i]) {
                return false;
            }
        }
        return true;
    }));

    // Places and fonts as set above, so a captured field must equal these.
    SettingsRecord captured;  // what each window's state becomes once captured
    captured.main = places[0];
    captured.view1 = places[1];
    captured.view2 = places[2];
    captured.comment = places[3];
    captured.statuslineFont = fonts[0];
    captured.listboxFont = fonts[1];
    captured.viewer1TextFont = fonts[2];
    captured.viewer1ListboxFont = fonts[3];
    captured.viewer2TextFont = fonts[4];
    captured.viewer2ListboxFont = fonts[5];
    captured.commentTextFont = fonts[6];
    const USHORT boxes[4] = {st::kSaveMain, st::kSaveViewer1, st::kSaveViewer2, st::kSaveComment};
    // All four boxes start checked because all four windows are open. Each round unchecks three of
    // them, leaving only the one for `asked`.
    for (int asked = 0; asked < 4; ++asked) {
        SCOPED_TRACE(asked);
        const HWND dialog = open();
        ASSERT_NE(dialog, 0u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(shown(dialog, kSetup, boxes[i]).checked, 1);  // all open: all offered
            if (i != asked) {
                display.click(control(dialog, kSetup, boxes[i]));
            }
        }
        press(dialog, DID_OK);
        const SettingsRecord s = stored();
        // Only the window that was asked for gets its place and fonts captured. Every other window
        // keeps the value from `record`.
        EXPECT_EQ(s.main, asked == 0 ? captured.main : record.main);
        EXPECT_EQ(s.statuslineFont, asked == 0 ? captured.statuslineFont : record.statuslineFont);
        EXPECT_EQ(s.listboxFont, asked == 0 ? captured.listboxFont : record.listboxFont);
        EXPECT_EQ(s.view1, asked == 1 ? captured.view1 : record.view1);
        EXPECT_EQ(s.viewer1TextFont,
                  asked == 1 ? captured.viewer1TextFont : record.viewer1TextFont);
        EXPECT_EQ(s.viewer1ListboxFont,
                  asked == 1 ? captured.viewer1ListboxFont : record.viewer1ListboxFont);
        EXPECT_EQ(s.view2, asked == 2 ? captured.view2 : record.view2);
        EXPECT_EQ(s.viewer2TextFont,
                  asked == 2 ? captured.viewer2TextFont : record.viewer2TextFont);
        EXPECT_EQ(s.viewer2ListboxFont,
                  asked == 2 ? captured.viewer2ListboxFont : record.viewer2ListboxFont);
        EXPECT_EQ(s.comment, asked == 3 ? captured.comment : record.comment);
        EXPECT_EQ(s.commentTextFont,
                  asked == 3 ? captured.commentTextFont : record.commentTextFont);
        // The next round starts from the profile as it is now.
        ASSERT_TRUE(SaveSettings(record, profile(), SaveGroups::all(), nullptr));
    }
}

// The container changes its view, icon size and columns right away, and it re-sorts the listing.
TEST_F(SettingsNotebookTest, TheContainerTakesTheNewViewAtOnceAndListingsTheNewSort) {
    // Name order is the reverse of length order, so no archive order matches both.
    const std::string archive = makeArchive("c.zip", {{"a.txt", std::string(300, 'a')},
                                                      {"b.txt", std::string(200, 'b')},
                                                      {"c.txt", std::string(100, 'c')}});
    // An archive with three members of different sizes, so a name sort and a length sort put them
    // in different orders.
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(3));
    struct Case {
        USHORT view;
        ULONG attributes;
        bool showIcons;
        const char* iconSize;
        USHORT sort;
        std::vector<std::string> names;
    };
    // Sizes are 300, 200 and 100 bytes for a, b and c. Sorting by length gives c, b, a; sorting by
    // name gives a, b, c. The third case switches back to details view with icons turned back on.
    const Case cases[] = {
        {st::kDetailsView,
         CV_DETAIL | CA_DETAILSVIEWTITLES,
         false,
         "42",
         st::kSortLength,
         {"c.txt", "b.txt", "a.txt"}},
        {st::kNameView, CV_NAME | CV_FLOW, true, "0", st::kSortName, {"a.txt", "b.txt", "c.txt"}},
        {st::kDetailsView,
         CV_DETAIL | CA_DETAILSVIEWTITLES,
         true,
         "16",
         st::kSortLength,
         {"c.txt", "b.txt", "a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const HWND dialog = open();
        ASSERT_NE(dialog, 0u);
        ASSERT_TRUE(turnTo(dialog, kContainer));
        display.click(control(dialog, kContainer, c.view));
        // The box is clicked only when its state differs from what the case wants, because a click
        // toggles it.
        if ((shown(dialog, kContainer, st::kShowIcons).checked != 0) != c.showIcons) {
            display.click(control(dialog, kContainer, st::kShowIcons));
        }
        // The icon size is typed as text and parsed with stol below, so both sides of the
        // comparison use the same number.
        display.editText(control(dialog, kContainer, st::kIconSize), c.iconSize);
        display.click(control(dialog, kContainer, c.sort));
        press(dialog, DID_OK);
        // The container must show icons of this size on both sides.
        const LONG size = std::stol(c.iconSize);
        // The wait checks view, icon size and row order together, so one late setting doesn't
        // pass.
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            const ScreenWindow* cnr = ContainerOn(s);
            if (cnr == nullptr || cnr->viewAttributes != c.attributes || cnr->iconSize.cx != size ||
                cnr->iconSize.cy != size || ShownNames(s) != c.names) {
                return false;
            }
            // The icon column is shown or left out.
            return cnr->columns.size() == (c.showIcons ? 7u : 6u);
        })) << "view, icons or order not taken";
    }
}

// Sets Add, Extract and Drag & Drop options in the notebook, then checks that the Add and Extract
// dialogs open with them. With the Show Dialogbox boxes turned off, a drop and a drag act without
// a dialog.
TEST_F(SettingsNotebookTest, AddAndExtractDialogsAndDropsFollowTheSavedDefaults) {
    const std::string archive = makeArchive("d.zip", {{"a.txt", "A"}});
    const std::string in = dir / "in";
    fs::create_directories(in);
    std::ofstream(in + "/dropped.txt") << "d";
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    HWND dialog = open();
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(turnTo(dialog, kAdd));
    display.click(control(dialog, kAdd, st::kAddChangedOrNew));
    display.click(control(dialog, kAdd, st::kAddRecurse));
    display.click(control(dialog, kAdd, st::kAddEolCrLfToLf));
    // Level 3 in the notebook shows up below as arm 2 on the Add dialog's slider.
    display.spinTo(control(dialog, kAdd, st::kAddLevel), 3);
    ASSERT_TRUE(turnTo(dialog, kExtract));
    display.editText(control(dialog, kExtract, st::kTarget), dir / "out");
    display.click(control(dialog, kExtract, st::kExtractJunkPaths));
    display.click(control(dialog, kExtract, st::kOverwriteAlways));
    ASSERT_TRUE(turnTo(dialog, kDragDrop));
    // These two clicks turn off both Show Dialogbox boxes, which start checked by default.
    display.click(control(dialog, kDragDrop, st::kDropShowsAdd));
    display.click(control(dialog, kDragDrop, st::kDragShowsExtract));
    press(dialog, DID_OK);

    // Reads the check state from a fresh snapshot each time.
    auto checkedIn = [&](HWND d, USHORT id) {
        const Screen s = display.screen();
        return s.find(s.child(d, id))->checked;
    };
    // F5 opens the Add dialog, which should follow the defaults just saved.
    display.key(AppGlobals.hwndClient, VK_F5);
    HWND add = 0;
    ASSERT_TRUE(Until(display, [&](const Screen& s) {
        return (add = ModalTitled(s, "Add files")) != 0 && s.shown(add);
    }));
    EXPECT_EQ(checkedIn(add, dialog_id::kAddChangedOrNew), 1);
    EXPECT_EQ(checkedIn(add, dialog_id::kAddAll), 0);
    EXPECT_EQ(checkedIn(add, dialog_id::kAddRecurse), 1);
    EXPECT_EQ(checkedIn(add, dialog_id::kAddEolCrLfToLf), 1);
    // The notebook's level 3 shows up as arm 2 on the slider.
    EXPECT_EQ(display.screen().find(display.screen().child(add, dialog_id::kAddLevel))->slider.arm,
              2);
    display.click(display.screen().child(add, DID_CANCEL));
    ASSERT_TRUE(gone(add));

    // F6 opens the Extract dialog, which should show the saved target folder and options.
    display.key(AppGlobals.hwndClient, VK_F6);
    HWND extract = 0;
    ASSERT_TRUE(Until(display, [&](const Screen& s) {
        return (extract = ModalTitled(s, "Extract files")) != 0 && s.shown(extract);
    }));
    EXPECT_EQ(display.screen().find(display.screen().child(extract, extract_id::kTarget))->text,
              dir / "out");
    EXPECT_EQ(checkedIn(extract, extract_id::kJunkPaths), 1);
    EXPECT_EQ(checkedIn(extract, extract_id::kAlways), 1);
    display.click(display.screen().child(extract, DID_CANCEL));
    ASSERT_TRUE(gone(extract));

    // Without "Show Dialogbox", a drop adds at once and a drag out extracts at once.
    auto dropped = std::make_unique<AddDropList>();
    // Holds the file to be dropped into the archive.
    dropped->names = {in + "/dropped.txt"};
    // release() hands the list over with the posted message, so the test no longer frees it.
    WinPostMsg(AppGlobals.hwndClient, UM_ADDDROPPED, MPFROMP(dropped.release()), nullptr);
    // A listing of two members shows the drop was added without any dialog.
    EXPECT_TRUE(run.waitForListing(2));
    const std::string folder = dir / "dragged";
    // Extracts into a folder that doesn't exist yet, so finding the file there proves the drag-out
    // extracted.
    PostExtractTo(AppGlobals.hwndClient, folder);
    // The dropped file appearing in the new folder proves the drag-out extracted without a dialog.
    EXPECT_TRUE(Until(display, [&](const Screen&) { return fs::exists(folder + "/dropped.txt"); }));
    // Each title must appear exactly once, from the F5 and F6 openings above, so neither the drop
    // nor the drag showed a dialog.
    const std::vector<std::string> frames = display.screen().framesShown;
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "Add files"), 1);
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "Extract files"), 1);
}

}  // namespace
}  // namespace kelvo::testing
