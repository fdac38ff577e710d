// The listing thread on its own, without the main window: it fills the container it was handed,
// sorts by the order that came with the request, and tells the window it reports to how each
// listing went.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "catalogue/listing_messages.h"
#include "catalogue/listing_thread.h"
#include "catalogue/member_record.h"
#include "platform/core/advanced_control_constants.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "platform/display/scripted/scripted_display.h"
#include "platform/services/threads.h"
#include "settings/settings_record.h"
#include "tests/platform/window_thread.h"
#include "tests/support/test_files.h"

namespace kelvo::testing {
namespace {

// What the report window was told, in order.
struct Report {
    // The report message as received; ReportProc stores only UM_LISTINGPROGRESS, UM_LISTINGDONE
    // and UM_LISTINGWITHDRAWN, and every one of them carries the listing's number in mp1.
    ULONG msg = 0;
    ULONG number = 0;
    ULONG inserted = 0;        // UM_LISTINGPROGRESS
    ListingReport done;        // UM_LISTINGDONE
    std::size_t rowsSeen = 0;  // the container's records when the report came
};

// ReportProc appends on the window thread while the test body reads on its own thread, so every
// access to reports goes through this mutex.
std::mutex reportsMutex;
std::vector<Report> reports;
// Set in SetUp once the container exists; ReportProc reads it on the window thread to count the
// rows present when each report arrives.
std::atomic<HWND> watchedContainer{0};

// Walks the container's records in item order, first by CMA_FIRST and then by CMA_NEXT from the
// previous record, until the query returns null; an empty container gives an empty vector.
std::vector<std::string> Names(HWND container) {
    std::vector<std::string> names;
    auto* record = static_cast<PRECORDCORE>(PVOIDFROMMP(
        WinSendMsg(container, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))));
    while (record != nullptr) {
        names.emplace_back(AsMember(record)->szName());
        record = static_cast<PRECORDCORE>(PVOIDFROMMP(WinSendMsg(
            container, CM_QUERYRECORD, MPFROMP(record), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))));
    }
    return names;
}

// Window procedure of the report window: records the three listing messages and passes all others
// to WinDefWindowProc.
MRESULT ReportProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == UM_LISTINGPROGRESS || msg == UM_LISTINGDONE || msg == UM_LISTINGWITHDRAWN) {
        Report r;
        r.msg = msg;
        r.number = LONGFROMMP(mp1);
        if (msg == UM_LISTINGPROGRESS) {
            r.inserted = LONGFROMMP(mp2);
        } else if (msg == UM_LISTINGDONE) {
            // For UM_LISTINGDONE, mp2 points to a ListingReport; the report is copied into the
            // record so the record keeps no pointer.
            r.done = *static_cast<const ListingReport*>(PVOIDFROMMP(mp2));
        }
        // Counting the rows at the moment the message arrives is what lets a test check that the
        // members were inserted before the end was reported.
        r.rowsSeen = Names(watchedContainer).size();
        std::lock_guard lock(reportsMutex);
        reports.push_back(r);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class ListingThreadTest : public ::testing::Test {
  protected:
    // Globals outlive each test, so the report list is cleared here; the windows are made on the
    // window thread, and their handles are read here only after thread.run returns.
    void SetUp() override {
        SetDisplay(&display);
        {
            std::lock_guard lock(reportsMutex);
            reports.clear();
        }
        thread.run([this] {
            WinRegisterClass(thread.hab(), "Reports", ReportProc, 0, 0);
            ULONG flags = FCF_TITLEBAR;
            // The client belongs to the "Reports" class, so ReportProc receives everything the
            // listing thread reports to it.
            frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Reports", "", 0, 0, 0, &client);
            container = WinCreateWindow(client, WC_CONTAINER, nullptr,
                                        CCS_EXTENDSEL | CCS_READONLY | CCS_MINIRECORDCORE, 0, 0, 0,
                                        0, client, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
            return 0;
        });
        watchedContainer = container;
        // The listing thread gets the container to fill, the window to report to, and the newest
        // number, against which it measures each request's number.
        listing = StartListingThread(ListingLinks{container, client, &newest});
    }
    // The listing thread is closed and awaited first, so nothing is inserted or reported while the
    // records are freed; a count of 0 with no record array removes all records, and CMA_FREE frees
    // them as well.
    void TearDown() override {
        WinPostMsg(listing, WM_CLOSE, nullptr, nullptr);
        EXPECT_TRUE(WaitForThreads(std::chrono::seconds(10)));
        thread.run([this] {
            WinSendMsg(container, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, CMA_FREE));
            WinDestroyWindow(frame);
            return 0;
        });
        thread.stop();
        SetDisplay(nullptr);
    }

    // Zips `files` (name -> content) into `name`; returns the archive's full name.
    std::string makeArchive(const std::string& name,
                            const std::map<std::string, std::string>& files) {
        const std::string src = dir / ("src-" + name);
        for (const auto& [file, content] : files) {
            std::filesystem::create_directories(src);
            std::ofstream(src + "/" + file) << content;
        }
        const std::string archive = dir / name;
        // zip runs inside the source folder, so the archive's members carry the bare file names.
        const std::string command =
            "cd '" + src + "' && zip -q '" + archive + "' " + Joined(files) + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return archive;
    }
    // Wraps each name in single quotes and follows it with a blank, e.g. {"a.txt","b.txt"} gives
    // "'a.txt' 'b.txt' ".
    static std::string Joined(const std::map<std::string, std::string>& files) {
        std::string all;
        for (const auto& entry : files) {
            all += "'" + entry.first + "' ";
        }
        return all;
    }

    // Asks for a listing under the newest number, and waits until it has reported its end.
    Report list(const std::string& archive, CnrSort sort) {
        // Raising newest first makes this request the newest one, so the listing thread does not
        // treat it as abandoned.
        const ULONG number = ++newest;
        EXPECT_TRUE(StartListingCommand(listing, ListingRequest{archive, number, sort, ""}));
        Report done;
        // Polls until a done report with this number appears; if none arrives, the expectation
        // fails and a default Report is returned.
        EXPECT_TRUE(Eventually([&] {
            std::lock_guard lock(reportsMutex);
            for (const Report& r : reports) {
                if (r.msg == UM_LISTINGDONE && r.number == number) {
                    done = r;
                    return true;
                }
            }
            return false;
        }));
        return done;
    }
    // Every kind of report for one listing number, in the order the reports arrived.
    std::vector<Report> reportsOf(ULONG number) {
        std::lock_guard lock(reportsMutex);
        std::vector<Report> of;
        for (const Report& r : reports) {
            if (r.number == number) {
                of.push_back(r);
            }
        }
        return of;
    }
    std::vector<std::string> shown() {
        return thread.run([this] { return Names(container); });
    }

    // Members are destroyed in reverse order, so the temporary folder and the window thread go
    // before the display, and the environment variable is restored last.
    ScopedEnv dateOrder{"LC_ALL", "C"};
    ScriptedDisplay display;
    WindowThread thread;
    TempDir dir;
    std::atomic<ULONG> newest{0};
    HWND frame = 0, client = 0, container = 0, listing = 0;
};

TEST_F(ListingThreadTest, StartingReturnsOnceTheListingWindowExistsOnAThreadOfItsOwn) {
    // No polling by the caller: the window is there the moment the start returns.
    ASSERT_NE(listing, 0u);
    EXPECT_TRUE(WinIsWindow(0, listing));
    EXPECT_EQ(RunningThreads(), 1);
}

TEST_F(ListingThreadTest, TheRequestsOrderSortsTheMembersWhateverTheSettingsSay) {
    // Archive order a, b, c; by length c, a, b; by name a, b, c.
    const std::string archive =
        makeArchive("three.zip", {{"a.txt", "xx"}, {"b.txt", "xxxxxx"}, {"c.txt", ""}});
    struct Case {
        CnrSort settings;
        CnrSort request;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {CnrSort::kName, CnrSort::kLength, {"c.txt", "a.txt", "b.txt"}},
        {CnrSort::kLength, CnrSort::kName, {"a.txt", "b.txt", "c.txt"}},
        {CnrSort::kLength, CnrSort::kNone, {"a.txt", "b.txt", "c.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.request));
        // The settings are set against the request each time, which shows that the request's order
        // decides; they are reset at the end so later tests start from the default record.
        ProgramSettings().container.setSort(c.settings);
        const Report done = list(archive, c.request);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(done.done.sort, c.request);
        EXPECT_EQ(done.rowsSeen, 3u) << "the members were in before the end was reported";
        EXPECT_TRUE(done.done.result.tableFound);
        EXPECT_EQ(done.done.result.outcome, ListingResult::Outcome::Listed);
        EXPECT_EQ(done.done.result.totalFiles, 3u);
        // 2 + 6 + 0 bytes of content give a total length of 8.
        EXPECT_EQ(done.done.result.totalLength, 8u);
    }
    ProgramSettings() = SettingsRecord{};
}

// The 120 members are m1000 to m1119, so with kNone the archive order is also name order.
TEST_F(ListingThreadTest, ReportsProgressByStepsAndAFileThatIsNoArchiveAsGivenUp) {
    std::map<std::string, std::string> many;
    for (int i = 0; i < 120; ++i) {
        many["m" + std::to_string(1000 + i)] = "x";
    }
    const std::string archive = makeArchive("many.zip", many);
    const Report done = list(archive, CnrSort::kNone);
    std::vector<ULONG> progress;
    for (const Report& r : reportsOf(done.number)) {
        if (r.msg == UM_LISTINGPROGRESS) {
            progress.push_back(r.inserted);
        }
    }
    // The start (the container emptied), then every 50 members.
    EXPECT_EQ(progress, (std::vector<ULONG>{0, 50, 100}));
    EXPECT_EQ(done.done.result.totalFiles, 120u);
    EXPECT_EQ(shown().size(), 120u);

    // A plain text file under a .zip name: the listing finds no table and gives up, naming the
    // file in its message.
    const std::string notZip = dir / "plain.zip";
    std::ofstream(notZip) << "no archive here\n";
    const Report failed = list(notZip, CnrSort::kName);
    EXPECT_FALSE(failed.done.result.tableFound);
    EXPECT_EQ(failed.done.result.outcome, ListingResult::Outcome::GivenUp);
    EXPECT_TRUE(failed.done.result.showMessage);
    EXPECT_NE(failed.done.result.message.find("plain.zip"), std::string::npos)
        << failed.done.result.message;
    // The container had 120 rows before this listing; it is empty afterwards, because the listing
    // empties it before reading.
    EXPECT_TRUE(shown().empty());
}

TEST_F(ListingThreadTest, AListingAbandonedBeforeItIsReadReportsNothingAndShowsNothing) {
    const std::string archive = makeArchive("one.zip", {{"a.txt", "a"}});
    // Asked for under a number that is no longer the newest: Close or New came since.
    const ULONG stale = newest++;
    ASSERT_TRUE(StartListingCommand(listing, ListingRequest{archive, stale, CnrSort::kNone, ""}));
    list(archive, CnrSort::kNone);
    EXPECT_TRUE(reportsOf(stale).empty());
    // Exactly one a.txt is shown, so only the second, newest listing filled the container.
    EXPECT_EQ(shown(), (std::vector<std::string>{"a.txt"}));
}

}  // namespace
}  // namespace kelvo::testing
