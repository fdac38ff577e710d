// The standard file dialog against the scripted screen: what the screen is asked to show, the
// user's answers, help through the hook procedure, and the owner's frame while it runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/file_dialog_api.h"
#include "platform/display/scripted/scripted_display.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

// One message the hook recorded: its id and mp1 as a number.
struct Heard {
    ULONG msg = 0;
    ULONG mp1 = 0;
    bool recordInUserWord = false;  // WM_INITDLG: QWL_USER holds the FILEDLG of mp2
};

// The hook appends on the dialog's thread while tests read from the main thread, so every access
// takes this lock.
std::mutex heardMutex;
std::vector<Heard> heard;

// Returns a copy taken under the lock, so callers can look through it without holding the lock.
std::vector<Heard> HeardSoFar() {
    std::lock_guard lock(heardMutex);
    return heard;
}

std::size_t HeardCount(ULONG msg) {
    std::size_t count = 0;
    for (const Heard& h : HeardSoFar()) {
        count += h.msg == msg ? 1 : 0;
    }
    return count;
}

// As the program's hook: help is its own, everything else goes to the default processing.
MRESULT Hook(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG || msg == WM_HELP || msg == WM_COMMAND) {
        std::lock_guard lock(heardMutex);
        heard.push_back(
            {msg, LONGFROMMP(mp1), msg == WM_INITDLG && WinQueryWindowPtr(hwnd, QWL_USER) == mp2});
    }
    if (msg == WM_HELP) {
        // Help is answered here and not passed to default processing; the help test expects the
        // dialog to stay open.
        return nullptr;
    }
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

// Every record starts with the same three FDS flags; the first test compares request.flags against
// exactly these.
FILEDLG OpenRecord(const std::string& fullFile, ULONG moreFlags = 0) {
    FILEDLG fild;
    fild.cbSize = sizeof(FILEDLG);
    fild.fl = FDS_CENTER | FDS_HELPBUTTON | FDS_OPEN_DIALOG | moreFlags;
    fild.pszTitle = "Select Files";
    fild.pszOKButton = "Select";
    fild.pfnDlgProc = Hook;
    fild.szFullFile = fullFile;
    return fild;
}

class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            std::lock_guard lock(heardMutex);
            // `heard` is global, so each test clears it before its dialog runs.
            heard.clear();
        }
        SetDisplay(&display);
        // The owner frame is made on the window thread at (100,100), and each test checks whether
        // this frame is enabled.
        owner = thread.run([] {
            WinRegisterClass(0, "Owner", WinDefWindowProc, 0, 0);
            ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
            HWND client = 0;
            HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Owner", "Owner", 0,
                                            0, 1, &client);
            WinSetWindowPos(frame, 0, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE);
            return frame;
        });
    }
    void TearDown() override {
        thread.stop();
        SetDisplay(nullptr);
    }

    // Runs the dialog for `fild` on the window thread (owned by the frame there), or on a thread
    // of its own that has no queue.
    std::future<HWND> start(FILEDLG& fild, bool onWindowThread = true) {
        // WinFileDlg blocks until answered, so it runs inside std::async. `fild` is captured by
        // reference and must outlive the future; each test waits for the result before reading it.
        // Without the window thread, the call runs on the async thread itself, which has no queue.
        return std::async(std::launch::async, [this, &fild, onWindowThread] {
            if (!onWindowThread) {
                return WinFileDlg(HWND_DESKTOP, owner, &fild);
            }
            return thread.run([&] { return WinFileDlg(HWND_DESKTOP, owner, &fild); });
        });
    }

    // The dialog the screen shows, once it is there.
    OpenFileDialog waitForDialog() {
        OpenFileDialog open;
        // The matching dialog is copied out of the snapshot. If waitFor gives up, a default
        // OpenFileDialog is returned and the EXPECT marks the failure.
        EXPECT_TRUE(display.waitFor([&](const Screen& s) {
            if (s.fileDialog() != nullptr) {
                open = *s.fileDialog();
            }
            return s.fileDialog() != nullptr;
        }));
        return open;
    }

    bool ownerEnabled() const { return display.screen().find(owner)->enabled; }

    ScriptedDisplay display;
    WindowThread thread;
    HWND owner = 0;
};

TEST_F(FileDialogTest, TheScreenIsAskedForTheFolderAndFilterOfTheRecord) {
    // Normalised so that relative records compare against the same spelling of the current
    // directory.
    const std::string here = std::filesystem::current_path().lexically_normal().string();
    struct Case {
        const char* fullFile;
        const char* startFolder;  // pszIDrive
        std::string folder;
        std::string filter;
        std::string fileName;
        std::vector<std::string> others = {};   // otherFilters
        std::vector<std::string> offered = {};  // the request's otherFilters
    };
    // The text after the last slash is the filter if it holds a wildcard, otherwise it is the file
    // name with filter "*", as for backup.zip. pszIDrive is used only when the record names no
    // folder, and it loses its trailing slash. A relative record is resolved against the current
    // directory, so old/../arc becomes here/arc.
    const Case cases[] = {
        {"/home/u/arc/*.zip", nullptr, "/home/u/arc", "*.zip", "", {"*"}, {"*"}},
        // The record's own pattern stays first and is not offered twice, nor is any other.
        {"/home/u/arc/*", nullptr, "/home/u/arc", "*", "", {"*", "*.jar", "*.jar"}, {"*.jar"}},
        {"/home/u/arc/*.zip", nullptr, "/home/u/arc", "*.zip", ""},
        {"/home/u/my archives/*.zip", nullptr, "/home/u/my archives", "*.zip", ""},
        {"*.zip", nullptr, here, "*.zip", ""},
        {"", nullptr, here, "*", ""},
        {"*", "/srv/data/", "/srv/data", "*", ""},
        {"/srv/out/*", "/srv/data", "/srv/out", "*", ""},
        {"/*.zip", nullptr, "/", "*.zip", ""},
        {"/home/u/backup.zip", nullptr, "/home/u", "*", "backup.zip"},
        {"old/../arc/*.zip", nullptr, here + "/arc", "*.zip", ""},
    };
    for (const Case& c : cases) {
        FILEDLG fild = OpenRecord(c.fullFile);
        fild.pszIDrive = c.startFolder;
        fild.otherFilters = c.others;
        auto result = start(fild);
        OpenFileDialog open = waitForDialog();
        EXPECT_EQ(open.request.folder, c.folder) << c.fullFile;
        EXPECT_EQ(open.request.filter, c.filter) << c.fullFile;
        EXPECT_EQ(open.request.otherFilters, c.offered) << c.fullFile;
        EXPECT_EQ(open.request.fileName, c.fileName) << c.fullFile;
        EXPECT_EQ(open.request.title, "Select Files");
        EXPECT_EQ(open.request.okText, "Select");
        EXPECT_EQ(open.request.flags, FDS_CENTER | FDS_HELPBUTTON | FDS_OPEN_DIALOG);
        EXPECT_EQ(open.request.owner, owner);
        display.cancelFileDialog();
        // Even a cancelled dialog returns a nonzero handle; the cancel shows only in lReturn.
        EXPECT_NE(result.get(), 0u);
        EXPECT_EQ(fild.lReturn, DID_CANCEL);
        EXPECT_EQ(fild.szFullFile, c.fullFile);  // a cancelled dialog leaves the record as it was
    }
}

TEST_F(FileDialogTest, TheChosenFileComesBackFullyQualifiedAndTheOwnerIsDisabledMeanwhile) {
    const std::string longName = "/data/" + std::string(300, 'n') + ".zip";
    struct Case {
        const char* how;
        bool onWindowThread;
        std::vector<std::string> answer;  // empty: Cancel
        LONG lReturn;
        std::string fullFile;
    };
    // A relative answer is joined to /data, the folder of the record. The 300-character name must
    // come back whole. Cancel leaves szFullFile as the record had it.
    const Case cases[] = {
        {"absolute", true, {"/data/my archives/a.zip"}, DID_OK, "/data/my archives/a.zip"},
        {"relative to the folder", true, {"sub/b.zip"}, DID_OK, "/data/sub/b.zip"},
        {"longer than any old buffer", true, {longName}, DID_OK, longName},
        {"from a thread without a queue", false, {"/data/c.zip"}, DID_OK, "/data/c.zip"},
        {"cancelled", true, {}, DID_CANCEL, "/data/*.zip"},
    };
    for (const Case& c : cases) {
        FILEDLG fild = OpenRecord("/data/*.zip");
        auto result = start(fild, c.onWindowThread);
        waitForDialog();
        EXPECT_FALSE(ownerEnabled()) << c.how;
        if (c.answer.empty()) {
            display.cancelFileDialog();
        } else {
            display.answerFileDialog(c.answer);
        }
        EXPECT_NE(result.get(), 0u) << c.how;
        // lSRC reports success for every case, cancel included.
        EXPECT_EQ(fild.lSRC, FDS_SUCCESSFUL) << c.how;
        EXPECT_EQ(fild.lReturn, c.lReturn) << c.how;
        EXPECT_EQ(fild.szFullFile, c.fullFile) << c.how;
        // Exactly one name counts after an answer and none after cancel. The list field stays
        // empty without FDS_MULTIPLESEL.
        EXPECT_EQ(fild.ulFQFCount, c.answer.empty() ? 0u : 1u) << c.how;
        EXPECT_TRUE(fild.papszFQFilename.empty()) << c.how;
        EXPECT_TRUE(ownerEnabled()) << c.how;
        EXPECT_EQ(display.screen().fileDialog(), nullptr) << c.how;
    }
}

TEST_F(FileDialogTest, MultipleSelectionReturnsEveryNameInTheUsersOrder) {
    FILEDLG fild = OpenRecord("/data/*", FDS_MULTIPLESEL);
    auto result = start(fild);
    EXPECT_EQ(waitForDialog().request.flags & FDS_MULTIPLESEL, FDS_MULTIPLESEL);
    display.answerFileDialog({"z.txt", "/elsewhere/a b.txt", "m.txt"});
    EXPECT_NE(result.get(), 0u);
    EXPECT_EQ(fild.lReturn, DID_OK);
    EXPECT_EQ(fild.ulFQFCount, 3u);
    // Relative answers gain /data, absolute ones are kept as they are, and the user's order is
    // preserved. szFullFile holds the first name.
    EXPECT_EQ(fild.papszFQFilename,
              (std::vector<std::string>{"/data/z.txt", "/elsewhere/a b.txt", "/data/m.txt"}));
    EXPECT_EQ(fild.szFullFile, "/data/z.txt");
    // Freeing the list leaves the vector empty.
    WinFreeFileDlgList(fild.papszFQFilename);
    EXPECT_TRUE(fild.papszFQFilename.empty());

    // Without FDS_MULTIPLESEL only the first name counts.
    FILEDLG single = OpenRecord("/data/*");
    auto singleResult = start(single);
    waitForDialog();
    // Two names answered without FDS_MULTIPLESEL; only "first.txt" is used.
    display.answerFileDialog({"first.txt", "second.txt"});
    EXPECT_NE(singleResult.get(), 0u);
    EXPECT_EQ(single.szFullFile, "/data/first.txt");
    EXPECT_EQ(single.ulFQFCount, 1u);
    EXPECT_TRUE(single.papszFQFilename.empty());
}

TEST_F(FileDialogTest, HelpReachesTheHookWhileTheDialogStaysOpen) {
    FILEDLG fild = OpenRecord("/data/*.zip");
    auto result = start(fild);
    waitForDialog();
    // Two presses heard prove the first left the dialog's loop running.
    display.fileDialogHelp();
    display.fileDialogHelp();
    // The hook records on the window thread, so the test polls until both presses have arrived.
    ASSERT_TRUE(Eventually([] { return HeardCount(WM_HELP) == 2; }));
    EXPECT_NE(display.screen().fileDialog(), nullptr);
    EXPECT_FALSE(ownerEnabled());
    EXPECT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    display.answerFileDialog({"/data/a.zip"});
    EXPECT_NE(result.get(), 0u);
    EXPECT_EQ(fild.lReturn, DID_OK);

    // The hook heard the dialog start with the record in QWL_USER, the help button's id, and
    // the answer as the press of OK.
    std::vector<Heard> all = HeardSoFar();
    // Four entries in order: WM_INITDLG, two WM_HELP, then WM_COMMAND. The second help at index 2
    // is covered by the count above.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].msg, WM_INITDLG);
    EXPECT_TRUE(all[0].recordInUserWord);
    EXPECT_EQ(all[1].msg, WM_HELP);
    // The low 16 bits of mp1 hold the control id.
    EXPECT_EQ(all[1].mp1 & 0xFFFF, DID_HELP_PB);
    EXPECT_EQ(all[3].msg, WM_COMMAND);
    EXPECT_EQ(all[3].mp1 & 0xFFFF, DID_OK);
}

TEST_F(FileDialogTest, ARecordOfTheWrongSizeDoesNotRun) {
    FILEDLG fild = OpenRecord("*.zip");
    // 12 is not sizeof(FILEDLG), so the call returns 0 with FDS_ERR_INVALID_PARAMETERS. Nothing is
    // shown and the owner is never disabled, which is why no std::async is needed here.
    fild.cbSize = 12;
    EXPECT_EQ(thread.run([&] { return WinFileDlg(HWND_DESKTOP, owner, &fild); }), 0u);
    EXPECT_EQ(fild.lSRC, FDS_ERR_INVALID_PARAMETERS);
    EXPECT_EQ(display.screen().fileDialog(), nullptr);
    EXPECT_TRUE(ownerEnabled());
}

}  // namespace
}  // namespace kelvo::testing
