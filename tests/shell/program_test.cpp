// The program as a user meets it: started with an archive, listed with the real archiver, its
// records, title and status line checked on the scripted screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "catalogue/listing_thread.h"
#include "operations/list_files.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/display/display.h"
#include "settings/settings_record.h"
#include "shell/app_messages.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/test_files.h"

namespace kelvo::testing {
namespace {

namespace fs = std::filesystem;

using ProgramTest = ProgramFixture;

// Six members, one an explicit folder entry; the 3000 repeated letters compress well, so the ratio
// and packed size of that member can be checked.
TEST_F(ProgramTest, ListsTheArchiveGivenOnTheCommandLine) {
    std::string text(3000, 'a');  // compresses well
    std::string archive = makeArchive("tools.zip", {{"docs/", ""},
                                                    {"docs/README.TXT", text},
                                                    {"page.html", "<p>hi</p>"},
                                                    {"inner.zip", "PK"},
                                                    {"photo.jpg", "x"},
                                                    {"run.bin", "12345"}});
    // "-i" points the program at the fixture's settings folder; the archive path follows as given.
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(6));

    Screen s = display.screen();
    EXPECT_EQ(s.find(AppGlobals.hwndFrame)->text, "Kelvo - " + archive);
    // Sorted first, because the archiver's order is not fixed by this test.
    EXPECT_EQ(Sorted(ShownNames(s)),
              (std::vector<std::string>{"docs/", "docs/README.TXT", "inner.zip", "page.html",
                                        "photo.jpg", "run.bin"}));
    // The standard settings: icon view, icons shown, the archiver's order.
    const ScreenWindow* container = ContainerOn(s);
    EXPECT_EQ(container->viewAttributes, CV_ICON);
    std::vector<std::string> titles;
    for (const ContainerColumn& c : container->columns) {
        titles.push_back(c.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Icon", "Name", "Date", "Time", "Length", "Ratio",
                                                "Size"}));

    struct Expected {
        std::string length;
        ULONG icon;
    };
    // The expected lengths are the content sizes: "<p>hi</p>" is 9 bytes, "PK" 2, "x" 1, "12345" 5
    // and the folder 0; icons are compared by their resource number.
    const std::map<std::string, Expected> expected{
        {"docs/", {"0", 4013}},     {"docs/README.TXT", {"3000", 4020}}, {"page.html", {"9", 4019}},
        {"inner.zip", {"2", 4000}}, {"photo.jpg", {"1", 4017}},          {"run.bin", {"5", 4012}},
    };
    std::uint64_t total = 0;
    for (const ContainerRow& row : container->rows) {
        SCOPED_TRACE(row.text);
        // Seven cells per row, in the same order as the column titles above: icon, name, date,
        // time, length, ratio, size.
        ASSERT_EQ(row.cells.size(), 7u);
        const Expected& e = expected.at(row.text);
        EXPECT_EQ(row.cells[1], row.text);
        // makeArchive touches every file to 2024-03-05 14:07, which shows month-day-year because
        // the fixture sets LC_ALL to C.
        EXPECT_EQ(row.cells[2], "03-05-2024");
        EXPECT_EQ(row.cells[3], "14:07");
        EXPECT_EQ(row.cells[4], e.length);
        EXPECT_EQ(QueryPointerResourceId(row.icon), e.icon);
        EXPECT_FALSE(row.selected);
        // The lengths add up to 0 + 3000 + 9 + 2 + 1 + 5 = 3017, which must match the second
        // figure on the status line.
        total += std::stoull(row.cells[4]);
        if (row.text == "docs/README.TXT") {
            // Deflated: much smaller, and the ratio as the archiver printed it.
            EXPECT_LT(std::stoull(row.cells[6]), 100u);
            EXPECT_TRUE(row.cells[5].ends_with(" %")) << row.cells[5];
            EXPECT_GE(std::stoi(row.cells[5]), 90);
        }
    }
    // The first figure is the archive's size on disk; the text "files(s)" must match exactly as
    // the program writes it.
    EXPECT_EQ(StatusLineText(s), std::to_string(fs::file_size(archive)) + " bytes archive size; " +
                                     std::to_string(total) + " bytes in 6 files(s).");
}

TEST_F(ProgramTest, StoredMembersShowTheirSizeAndNoSaving) {
    // "-0" makes zip store the member without compressing, so length and size are both 11 and the
    // ratio shows "0 %".
    std::string archive = makeArchive("stored.zip", {{"a.txt", "hello world"}}, "-0");
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    Screen s = display.screen();
    const ContainerRow& row = ContainerOn(s)->rows.at(0);
    EXPECT_EQ(row.cells[4], "11");
    EXPECT_EQ(row.cells[5], "0 %");
    EXPECT_EQ(row.cells[6], "11");
}

TEST_F(ProgramTest, PathsWithBlanksAndNamesWithShellCharactersAreListedWhole) {
    // Quotes, a dollar sign, backticks, wildcards, brackets, a leading dash, non-ASCII letters and
    // a 138-character name; each must come back whole as a row text.
    const std::vector<std::string> names{
        "a \"quoted\" name.txt",
        "$HOME.txt",
        "`date`.txt",
        "star*.txt",
        "q?.txt",
        "[x].txt",
        "-leading.txt",
        "Grüße.txt",
        std::string(134, 'n') + ".txt",
    };
    std::map<std::string, std::string> files;
    for (const std::string& n : names) {
        // Each file holds its own name as content; only the names are checked.
        files[n] = n;
    }
    // The archive name itself holds a blank, which decides how the title shows it.
    std::string archive = makeArchive("my files.zip", files);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(names.size()));
    Screen s = display.screen();
    EXPECT_EQ(Sorted(ShownNames(s)), Sorted(names));
    // Kept in command-line form: the title shows the quotes.
    EXPECT_EQ(s.find(AppGlobals.hwndFrame)->text, "Kelvo - \"" + archive + "\"");
    // Only the archive-size part of the status line is checked here.
    EXPECT_NE(StatusLineText(s).find(std::to_string(fs::file_size(archive)) + " bytes archive"),
              std::string::npos);
}

TEST_F(ProgramTest, AnArchiveNamedRelativelyIsTakenFullyQualifiedAndNeverAsAnOption) {
    // "-lead.zip" begins with a dash and would read as an option if passed on bare; "with
    // blank.zip" brings in the quoted title form.
    for (const char* name : {"-lead.zip", "plain.zip", "with blank.zip"}) {
        SCOPED_TRACE(name);
        const std::string archive = makeArchive(name, {{"a.txt", "a"}, {"-b.txt", "b"}});
        const std::string shown =
            archive.find(' ') != std::string::npos ? "\"" + archive + "\"" : archive;
        // The run starts from the archive's folder so the bare name resolves, yet the title must
        // still show the full path.
        ScopedCurrentDir here(dir.path());
        KelvoRun run(display, {"-i", settings, name});
        ASSERT_TRUE(run.waitForListing(2));
        Screen s = display.screen();
        EXPECT_EQ(s.find(AppGlobals.hwndFrame)->text, "Kelvo - " + shown);
        EXPECT_EQ(Sorted(ShownNames(s)), (std::vector<std::string>{"-b.txt", "a.txt"}));
        // ModalTitled returns 0 when no window with that title is open, so no error box may have
        // appeared.
        EXPECT_EQ(ModalTitled(s, "Error !"), 0u);
    }
}

// One archive that cannot be listed normally: how to make it, whether an error box must appear,
// text the box must contain, and whether the title keeps the archive name afterwards.
struct BadArchiveCase {
    const char* name;
    // Writes the file; returns its name.
    std::string (*make)(const std::string& folder, const std::string& goodArchive);
    bool errorBox;
    const char* boxHolds;
    bool kept;
};

// "missing" writes nothing and only returns a path, so the program is given a file that does not
// exist.
const BadArchiveCase kBadArchives[] = {
    {"missing", [](const std::string& f, const std::string&) { return f + "/missing.zip"; }, true,
     "cannot find or open", false},
    {"not an archive",
     [](const std::string& f, const std::string&) {
         // Plain text under a .zip name, which the archiver refuses with a message spanning
         // several lines.
         std::ofstream(f + "/text.zip") << "just some text, not an archive\n";
         return f + "/text.zip";
     },
     // The archiver's message keeps its own lines.
     true, "Either this file is not\n  a zipfile, or it constitutes", false},
    {"empty archive",
     [](const std::string& f, const std::string&) {
         // 22 bytes: four fixed bytes then 18 zeros; this case expects no box, no rows, and the
         // archive name kept in the title.
         std::ofstream(f + "/empty.zip", std::ios::binary)
             << std::string("PK\x05\x06", 4) << std::string(18, '\0');
         return f + "/empty.zip";
     },
     false, "", true},
    {"truncated",
     [](const std::string& f, const std::string& good) {
         fs::copy_file(good, f + "/cut.zip");
         // Only the first half of the good archive survives; boxHolds is empty and find("")
         // returns 0, so any non-empty box passes.
         fs::resize_file(f + "/cut.zip", fs::file_size(good) / 2);
         return f + "/cut.zip";
     },
     true, "", false},
};

TEST_F(ProgramTest, AnArchiveThatCannotBeListedIsGivenUpWithTheArchiversText) {
    std::string good = makeArchive(
        "good.zip", {{"a.txt", std::string(5000, 'x')}, {"b.txt", std::string(5000, 'y')}});
    for (const BadArchiveCase& c : kBadArchives) {
        SCOPED_TRACE(c.name);
        // make receives the temporary folder and the good archive, which only the truncated case
        // uses.
        std::string archive = c.make(dir.path(), good);
        KelvoRun run(display, {"-i", settings, archive});
        if (c.errorBox) {
            // takeErrorBox answers the box and returns its text; an empty result means no box came
            // within five seconds.
            std::string box = takeErrorBox();
            EXPECT_NE(box, "");
            EXPECT_NE(box.find(c.boxHolds), std::string::npos) << box;
        } else {
            // Closing the listing window waits for the listing before it: once the listing
            // thread has ended, the listing is over, and no box held it up.
            WinPostMsg(AppGlobals.hwndListing, WM_CLOSE, nullptr, nullptr);
            EXPECT_TRUE(Until(display, [](const Screen&) { return RunningThreads() == 0; }))
                << "a message box holds the listing up";
        }
        // Only the kept case leaves the archive in the title; every other case falls back to plain
        // "Kelvo".
        std::string title = c.kept ? "Kelvo - " + archive : "Kelvo";
        ASSERT_TRUE(Until(display, [&](const Screen& s) {
            // The stored status text must be empty as well as the drawn status line.
            return s.find(AppGlobals.hwndFrame)->text == title && AppGlobals.szStatus.empty();
        })) << display.screen().find(AppGlobals.hwndFrame)->text;
        Screen s = display.screen();
        EXPECT_TRUE(ContainerOn(s)->rows.empty());
        EXPECT_EQ(StatusLineText(s), "");
    }
}

TEST_F(ProgramTest, WithoutTheArchiverTheArchiveIsGivenUpWithAMessage) {
    std::string archive = makeArchive("a.zip", {{"a.txt", "a"}});
    // With PATH pointing at a folder that does not exist, the archiver cannot be started and the
    // box must say "unzip: not found".
    ScopedEnv noPath("PATH", "/nonexistent");
    KelvoRun run(display, {"-i", settings, archive});
    EXPECT_NE(takeErrorBox().find("unzip: not found"), std::string::npos);
    EXPECT_TRUE(Until(
        display, [](const Screen& s) { return s.find(AppGlobals.hwndFrame)->text == "Kelvo"; }));
}

TEST_F(ProgramTest, WithoutAnArchiveNothingIsListed) {
    // Without an archive argument the title is plain "Kelvo" and the container has no rows.
    KelvoRun run(display, {"-i", settings});
    Screen s = display.screen();
    EXPECT_EQ(s.find(AppGlobals.hwndFrame)->text, "Kelvo");
    EXPECT_TRUE(ContainerOn(s)->rows.empty());
    // A refresh with no archive open runs nothing and changes nothing.
    WinPostMsg(AppGlobals.hwndFrame, UM_RELIST, nullptr, nullptr);
    run.close();
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_TRUE(AppGlobals.szStatus.empty());
}

// The first refresh is posted before the archive grows and the second after; the final two rows
// show the last listing read the grown archive.
TEST_F(ProgramTest, TwoQuickRefreshesEndShowingTheSecond) {
    std::string archive = makeArchive("grow.zip", {{"one.txt", "1"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    WinPostMsg(AppGlobals.hwndFrame, UM_RELIST, nullptr, nullptr);
    // The same archive name is used again, so zip adds two.txt to the existing archive while
    // one.txt stays.
    makeArchive("grow.zip", {{"two.txt", "22"}});  // adds to the archive
    WinPostMsg(AppGlobals.hwndFrame, UM_RELIST, nullptr, nullptr);
    ASSERT_TRUE(run.waitForListing(2));
    EXPECT_EQ(Sorted(ShownNames(display.screen())),
              (std::vector<std::string>{"one.txt", "two.txt"}));
}

// The Container word: view in bits 0-2, icons shown in bit 3, sort in bits 11-13.
struct StandardViewCase {
    // The trace label; word is written into the settings, attributes and columns are what the
    // container must show, and order lists the expected row texts.
    const char* name;
    unsigned word;
    ULONG attributes;
    std::vector<std::string> order;
    // 7 columns when the icon bit is set, 6 when it is clear, as the cases below expect.
    std::size_t columns;
};

TEST_F(ProgramTest, TheStandardSortAndViewComeFromTheSettings) {
    // Written so that name, length and date orders all differ from the archiver's order.
    fs::path src = fs::path(dir.path()) / "dated";
    fs::create_directories(src);
    // Added one at a time in this order, so the archiver lists b, C, a; by name C comes before a
    // because uppercase sorts first in byte order; lengths 10, 20, 30 give C, a, b; dates 2021,
    // 2022, 2023 give b, a, C.
    const std::vector<std::tuple<std::string, std::size_t, std::string>> members{
        {"b.txt", 30, "2021-01-01 10:00"},
        {"C.txt", 10, "2023-01-01 09:00"},
        {"a.txt", 20, "2022-06-01 08:00"}};
    std::string archive = dir / "dated.zip";
    for (const auto& [name, size, date] : members) {
        std::ofstream(src / name) << std::string(size, 'z');
        // touch sets the member's date first, then zip appends that one member to the same
        // archive.
        std::string command = "cd '" + src.string() + "' && touch -d '" + date + "' " + name +
                              " && zip -q '" + archive + "' " + name;
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Worked word: (1u << 11) | 0x3 | 0x8 = 0x80B, that is sort 1, view 3 and the icon bit, so
    // text view with seven columns; (2u << 11) | 0x2 = 0x1002 lacks bit 3, so the icon column goes
    // and six remain.
    const StandardViewCase cases[] = {
        {"archiver's order, details",
         0x0008,
         CV_DETAIL | CA_DETAILSVIEWTITLES,
         {"b.txt", "C.txt", "a.txt"},
         7},
        {"by name, text view",
         (1u << 11) | 0x3 | 0x8,
         CV_TEXT | CV_FLOW,
         {"C.txt", "a.txt", "b.txt"},
         7},
        {"by length, name view, no icons",
         (2u << 11) | 0x2,
         CV_NAME | CV_FLOW,
         {"C.txt", "a.txt", "b.txt"},
         6},
        {"by date, icon view", (3u << 11) | 0x1 | 0x8, CV_ICON, {"b.txt", "a.txt", "C.txt"}, 7},
    };
    for (const StandardViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are rewritten before each run, so each case starts from its own word alone.
        writeSettings(settings, c.word);
        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(run.waitForListing(3));
        // The totals may reach the screen a moment before the sort that ends the listing.
        EXPECT_TRUE(Until(display, [&](const Screen& s) { return ShownNames(s) == c.order; }))
            << ::testing::PrintToString(ShownNames(display.screen()));
        Screen s = display.screen();
        EXPECT_EQ(ContainerOn(s)->viewAttributes, c.attributes);
        EXPECT_EQ(ContainerOn(s)->columns.size(), c.columns);
    }
}

TEST_F(ProgramTest, SortCommandsSortInPlaceAndNoneListsAgain) {
    std::string archive =
        makeArchive("s.zip", {{"b.txt", "bb"}, {"DIR/FILE", "f"}, {"a.txt", "aaaa"}});
    // 0x0009 means view 1 with the icon bit and sort 0, the same view and sort as the icon view
    // case above, in the archiver's order.
    writeSettings(settings, 0x0009);
    KelvoRun run(display, {"-i", settings, archive});
    // Four rows, because "DIR/FILE" also stores the folder "DIR/".
    ASSERT_TRUE(run.waitForListing(4));
    const std::vector<std::string> archiverOrder = ShownNames(display.screen());

    // After command 1332 the rows are in name order, with "DIR/" first because uppercase sorts
    // before lowercase, and the settings hold kName as the sort.
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1332), nullptr);
    const std::vector<std::string> byName{"DIR/", "DIR/FILE", "a.txt", "b.txt"};
    EXPECT_TRUE(Until(display, [&](const Screen& s) { return ShownNames(s) == byName; }));
    EXPECT_EQ(ProgramSettings().container.sort(), CnrSort::kName);

    // A new listing brings the archiver's order back.
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1331), nullptr);
    // After command 1331 the settings hold kNone as the sort.
    EXPECT_TRUE(Until(display, [&](const Screen& s) { return ShownNames(s) == archiverOrder; }));
    EXPECT_EQ(ProgramSettings().container.sort(), CnrSort::kNone);

    // After command 1324 the container switches to text view and the settings store kText.
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1324), nullptr);
    EXPECT_TRUE(Until(display, [](const Screen& s) {
        return ContainerOn(s)->viewAttributes == (CV_TEXT | CV_FLOW);
    }));
    EXPECT_EQ(ProgramSettings().container.view(), CnrView::kText);
}

TEST_F(ProgramTest, CloseEmptiesTheWindow) {
    std::string archive = makeArchive("c.zip", {{"a.txt", "a"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    // With an archive open, command 1113 must bring the title back to "Kelvo" and empty both the
    // rows and the status line.
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(1113), nullptr);
    EXPECT_TRUE(Until(display, [](const Screen& s) {
        return s.find(AppGlobals.hwndFrame)->text == "Kelvo" && ContainerOn(s)->rows.empty() &&
               StatusLineText(s).empty();
    }));
}

TEST_F(ProgramTest, FirstStartCreatesTheSettingsInTheGivenFolder) {
    // A folder that does not exist yet is made, private to the user, without a question.
    std::string folder = dir / "cfg/kelvo";
    { KelvoRun run(display, {"-i", folder}); }
    // The run ends at the closing brace above. Masking with fs::perms::all drops the special bits;
    // owner_all then allows read, write and execute for the owner and nothing for group or others.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    std::ifstream in(folder + "/kelvo.ini");
    ASSERT_TRUE(in.good());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* key : {"Main_x",
                            "Main_y",
                            "Main_cx",
                            "Main_cy",
                            "szStatuslineFont",
                            "szListboxFont",
                            "View1_x",
                            "View1_y",
                            "View1_cx",
                            "View1_cy",
                            "szViewer1TextFont",
                            "szViewer1ListboxFont",
                            "View2_x",
                            "View2_y",
                            "View2_cx",
                            "View2_cy",
                            "szViewer2TextFont",
                            "szViewer2ListboxFont",
                            "Comment_x",
                            "Comment_y",
                            "Comment_cx",
                            "Comment_cy",
                            "szCommentTextFont",
                            "szWork",
                            "szSource",
                            "szTarget",
                            "Add",
                            "Extract",
                            "Container"}) {
        // Each key must start a line and be followed by " = ", so a key counts only as a setting
        // of its own, not as part of another key's name.
        EXPECT_NE(text.find(std::string("\n") + key + " = "), std::string::npos) << key;
    }
}

TEST_F(ProgramTest, TheMainWindowTakesItsPlaceFromTheSettingsAndMovingItChangesNothing) {
    fs::create_directories(settings);
    std::ofstream(settings + "/kelvo.ini")
        << "[Kelvo]\nMain_x = u32:70\nMain_y = u32:80\nMain_cx = u32:600\nMain_cy = u32:350\n";
    {
        KelvoRun run(display, {"-i", settings});
        const Screen screen = display.screen();  // the window lives in this copy
        const ScreenWindow* frame = screen.find(AppGlobals.hwndFrame);
        // The frame is placed exactly at the four Main_ values from the ini file.
        EXPECT_EQ((std::vector<LONG>{frame->x, frame->y, frame->cx, frame->cy}),
                  (std::vector<LONG>{70, 80, 600, 350}));
        // The window is moved and resized before the run ends, yet the ini file must still hold
        // Main_x = u32:70 afterwards.
        display.moveSize(AppGlobals.hwndFrame, 10, 10, 300, 200);
    }
    std::ifstream in(settings + "/kelvo.ini");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Main_x = u32:70"), std::string::npos) << text;
}

TEST_F(ProgramTest, ListFilesAreRemovedAtExit) {
    std::vector<std::string> names;
    {
        KelvoRun run(display, {"-i", settings});
        for (int i = 0; i < 3; ++i) {
            // Three list files are made while the program runs; each must exist until the run's
            // scope closes.
            std::optional<ListFile> file = CreateListFile([] { return false; });
            ASSERT_TRUE(file.has_value());
            names.push_back(file->name);
        }
        for (const std::string& n : names) {
            EXPECT_TRUE(fs::exists(n)) << n;
        }
    }
    for (const std::string& n : names) {
        // The run ended at the closing brace above, and at exit every list file made during it
        // must be gone.
        EXPECT_FALSE(fs::exists(n)) << n;
    }
}

}  // namespace
}  // namespace kelvo::testing
