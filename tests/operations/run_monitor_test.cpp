// The operation monitor and the progress dialog with small commands of our own: what the dialog
// shows, when it closes, what the error box says, minimising, Cancel, and the relisting asked of
// the main window.
#include "operations/run_monitor.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "operations/progress_dialog.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/display/scripted/scripted_display.h"
#include "platform/services/threads.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "tests/platform/window_thread.h"
#include "tests/support/test_files.h"

namespace kelvo::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Counts UM_RELIST messages reaching the main window; atomic because the window thread increments
// it while the test thread reads it.
std::atomic<int> relists{0};

// Client window procedure of the test main window: counts relist requests and leaves every other
// message to default handling.
MRESULT CountingClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == UM_RELIST) {
        ++relists;
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Wraps a script in "sh -c" so each case can be written as one line of shell.
ToolCommand Sh(const std::string& script) {
    return ToolCommand{{"sh", "-c", script}, "", true};
}

// A command whose output the test writes line by line, and ends by closing it.
class Feed {
  public:
    // Creates a named pipe with owner-only rights. The command runs cat on it, so each line the
    // test writes becomes one output line of the run, and the run ends when the test closes the
    // pipe.
    explicit Feed(const std::string& path) : path_(path) { ::mkfifo(path.c_str(), 0600); }
    ToolCommand command() const { return ToolCommand{{"cat", path_}, "", false}; }
    void write(const std::string& line) {
        if (!out_.is_open()) {
            out_.open(path_);  // waits until the command has opened its end
        }
        // Flushing after each line hands it to cat at once instead of leaving it in the stream's
        // buffer.
        out_ << line << '\n' << std::flush;
    }
    // Opening first, even with nothing written, lets cat's blocked open finish so it sees end of
    // file and exits.
    void end() {
        if (!out_.is_open()) {
            out_.open(path_);
        }
        out_.close();
    }

  private:
    std::string path_;
    std::ofstream out_;
};

class RunMonitorTest : public ::testing::Test {
  protected:
    // The scripted display is installed before any window exists, and the globals are reset so
    // nothing from an earlier test leaks in. The main window lives on its own WindowThread so its
    // messages are handled while the test thread waits.
    void SetUp() override {
        SetDisplay(&display);
        ResetAppGlobals();
        relists = 0;
        frame = main.run([] {
            WinRegisterClass(0, "CountingClient", CountingClientProc, 0, 0);
            ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
            HWND client = 0;
            HWND made = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "CountingClient",
                                           "Kelvo", 0, 0, 1, &client);
            WinSetWindowPos(made, 0, 50, 50, 600, 400, SWP_MOVE | SWP_SIZE);
            return made;
        });
        // The frame and archive path are set in the globals the monitor code reads; relist
        // requests are counted by this frame's client.
        AppGlobals.hwndFrame = frame;
        AppGlobals.ArchivePath.set(kArchive);
    }
    void TearDown() override {
        // Every monitor thread must have ended within ten seconds before the window thread is
        // stopped.
        EXPECT_TRUE(WaitForThreads(10s)) << "a monitor still runs";
        main.stop();
        SetDisplay(nullptr);
        ResetAppGlobals();
    }

    // Opens a delete's progress dialog on the main thread and starts the commands for it.
    HWND start(const std::vector<ToolCommand>& commands) {
        // Runs on the window thread. AllRunsStarted comes only after every StartRun, since the
        // dialog may close only once the last started run has ended.
        return main.run([&] {
            HWND dialog = OpenProgressDialog(1, text_id::kDeleteProgressTitle);
            for (const ToolCommand& command : commands) {
                StartRun(dialog, command);
            }
            AllRunsStarted(dialog);
            return dialog;
        });
    }

    std::string itemText(HWND dialog, USHORT id) const {
        const Screen s = display.screen();
        const ScreenWindow* w = s.find(s.child(dialog, id));
        return w != nullptr ? w->text : "<none>";
    }
    // Polls the scripted display until the control shows exactly this text.
    bool waitItemText(HWND dialog, USHORT id, const std::string& text) const {
        return display.waitFor([&](const Screen& s) {
            const ScreenWindow* w = s.find(s.child(dialog, id));
            return w != nullptr && w->text == text;
        });
    }
    // Counts the dialog as closed as soon as it is no longer shown.
    bool waitClosed(HWND dialog, std::chrono::milliseconds timeout = 10s) const {
        return display.waitFor([&](const Screen& s) { return !s.shown(dialog); }, timeout);
    }

    // Answers the error box and returns its text; empty when none came.
    std::string takeErrorBox(std::chrono::milliseconds timeout = 10s) {
        HWND box = 0;
        display.waitFor(
            [&](const Screen& s) {
                for (const auto& [hwnd, w] : s.windows) {
                    // The error box is recognised as a visible modal window whose title is "Error
                    // !".
                    if (w.modal && w.visible && w.text == "Error !") {
                        box = hwnd;
                        return true;
                    }
                }
                return false;
            },
            timeout);
        if (box == 0) {
            return "";
        }
        const Screen s = display.screen();
        const std::string text = s.staticText(box);
        // Answering with OK lets the run waiting on the box go on and end.
        display.click(s.child(box, MBID_OK));
        return text;
    }

    // Holds quotes and a space so the dialog is checked to show the stored text exactly, not a
    // reformatted path.
    static constexpr const char* kArchive = "\"/archives/my archive.zip\"";
    ScriptedDisplay display;
    WindowThread main;
    HWND frame = 0;
    TempDir dir;
};

// The dialog is modeless and titled from the delete title; each output line replaces the action
// text whole, even past 3000 characters. When the run ends the dialog closes and exactly one
// relist is asked for, with no error box.
TEST_F(RunMonitorTest, TheDialogShowsTheArchiveAndEachWholeLineThenCloses) {
    Feed feed(dir / "feed");
    HWND dialog = start({feed.command()});
    ASSERT_NE(dialog, 0u);
    Screen s = display.screen();
    EXPECT_EQ(s.find(dialog)->text, "Kelvo - Delete Files");
    EXPECT_TRUE(s.shown(dialog));
    EXPECT_FALSE(s.find(dialog)->modal);
    EXPECT_EQ(itemText(dialog, dialog_id::kProgressCancel), "Cancel");
    ASSERT_TRUE(waitItemText(dialog, dialog_id::kProgressArchive, kArchive));

    const std::string longPath = "deleting: " + std::string(3000, 'd') + "/end.txt";
    for (const std::string& line : {std::string("deleting: a.txt"), longPath}) {
        feed.write(line);
        EXPECT_TRUE(waitItemText(dialog, dialog_id::kProgressAction, line)) << line.size();
    }
    feed.end();
    EXPECT_TRUE(waitClosed(dialog));
    EXPECT_TRUE(WaitForThreads(10s));
    main.run([] { return 0; });  // the relist request has been handled
    EXPECT_EQ(relists, 1);
    EXPECT_EQ(takeErrorBox(0ms), "");
}

// Once the open archive changes during a run, the run's end asks for no relist.
TEST_F(RunMonitorTest, OpeningAnotherArchiveDuringTheRunAsksForNoRelisting) {
    Feed feed(dir / "feed");
    HWND dialog = start({feed.command()});
    ASSERT_TRUE(waitItemText(dialog, dialog_id::kProgressArchive, kArchive));
    AppGlobals.ArchivePath.set("/archives/other.zip");
    feed.end();
    EXPECT_TRUE(waitClosed(dialog));
    EXPECT_TRUE(WaitForThreads(10s));
    main.run([] { return 0; });
    EXPECT_EQ(relists, 0);
}

// Each run is counted when it is started: a run that ends before a later one of the operation
// has announced itself does not close the dialog.
TEST_F(RunMonitorTest, TheDialogStaysOpenUntilItsLastRunHasEnded) {
    Feed second(dir / "second");
    Feed third(dir / "third");
    // The thread count before the first run tells the loop below when that run's monitor has
    // finished.
    const int before = RunningThreads();
    HWND dialog = main.run([&] {
        HWND made = OpenProgressDialog(1, text_id::kDeleteProgressTitle);
        StartRun(made, Sh("exit 0"));
        // The first run's monitor ends while this handler still holds the main thread; its
        // notices wait in the queue ahead of those of the runs started next.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Gives up after ten seconds so a stuck monitor cannot hang the test.
        while (RunningThreads() > before && std::chrono::steady_clock::now() < deadline) {
            QMSG qmsg;
            WinPeekMsg(0, &qmsg, 0, 0, 0, PM_NOREMOVE);  // serves the monitor's sends
            std::this_thread::yield();
        }
        StartRun(made, second.command());
        StartRun(made, third.command());
        AllRunsStarted(made);
        return made;
    });
    second.end();
    // After the second run ends, the third still runs, so the dialog must stay shown for the whole
    // 300 ms.
    EXPECT_FALSE(waitClosed(dialog, 300ms));
    EXPECT_TRUE(display.screen().shown(dialog));
    third.end();
    EXPECT_TRUE(waitClosed(dialog));
    EXPECT_TRUE(WaitForThreads(10s));
    main.run([] { return 0; });
    // Three runs, one relist request each.
    EXPECT_EQ(relists, 3);
}

// With no run started, AllRunsStarted alone closes the dialog and destroys the window.
TEST_F(RunMonitorTest, AnOperationThatStartsNoRunClosesAtOnce) {
    HWND dialog = start({});
    EXPECT_TRUE(waitClosed(dialog));
    EXPECT_FALSE(main.run([&] { return WinIsWindow(0, dialog); }));
}

struct BoxCase {
    const char* name;
    ToolCommand command;
    std::string box;
};

// One case per kind of report: only problem lines are shown, a long line stays one line, 40
// problem lines show 30 plus a count of 10, and a failure with no problem line shows its status
// and last output. A signal and an unstartable program each get their own wording.
TEST_F(RunMonitorTest, TheErrorBoxTellsWhatWentWrongWhileTheDialogIsOpen) {
    std::string many;
    for (int i = 0; i < 40; ++i) {
        many += "zip warning: name not matched: m" + std::to_string(i) + "\n";
    }
    std::string manyShown;
    for (int i = 0; i < 30; ++i) {
        manyShown += "zip warning: name not matched: m" + std::to_string(i) + "\n";
    }
    const std::string wide = "zip error: " + std::string(500, 'w') + " caution: at the end";
    const BoxCase cases[] = {
        {"problem lines, and only they",
         Sh("echo 'zip warning: one'; echo 'deleting: fine'; echo ' SYS0002 no'; "
            "echo 'SYS0003 yes'; echo 'Error: capital'; echo 'caution: three'"),
         "zip warning: one\nSYS0003 yes\ncaution: three"},
        {"a long line is one line", Sh("echo '" + wide + "'; exit 12"), wide},
        {"many problem lines", Sh("printf '" + many + "'"), manyShown + "... and 10 more lines"},
        {"a silent failure", Sh("echo first; echo last; exit 3"),
         "The archiver failed with exit status 3.\nWhat it wrote last:\nfirst\nlast"},
        {"killed", Sh("echo half; kill -9 $$"),
         "The archiver was ended by signal 9.\nWhat it wrote last:\nhalf"},
        {"a missing program", ToolCommand{{"kelvo-no-such-archiver", "-d"}, "", true},
         "The command could not be started: kelvo-no-such-archiver: not found"},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case: every run, failed or not, is expected to ask for exactly one relist.
        relists = 0;
        HWND dialog = start({c.command});
        EXPECT_EQ(takeErrorBox(), c.box);
        // The box came while the dialog was open; the run ends once it is answered.
        EXPECT_TRUE(waitClosed(dialog));
        EXPECT_TRUE(WaitForThreads(10s));
        main.run([] { return 0; });
        EXPECT_EQ(relists, 1);
    }
}

// Minimising hides the action label and paints the program icon; restoring brings the label back
// and removes the icon. Two rounds check that the switch works both ways repeatedly.
TEST_F(RunMonitorTest, MinimisedTheDialogShowsTheProgramIconAndHidesItsActionLabel) {
    Feed feed(dir / "feed");
    HWND dialog = start({feed.command()});
    ASSERT_TRUE(waitItemText(dialog, dialog_id::kProgressArchive, kArchive));
    auto labelShown = [&](const Screen& s) {
        return s.find(s.child(dialog, dialog_id::kProgressActionLabel))->visible;
    };
    auto iconAt = [&](const Screen& s) -> const PaintOp* {
        for (const PaintOp& op : s.find(dialog)->paint) {
            if (op.kind == PaintOp::Kind::Pointer) {
                return &op;
            }
        }
        return nullptr;
    };
    EXPECT_TRUE(labelShown(display.screen()));
    // The icon's lower-left corner is expected inset by the sizing-border widths.
    const LONG borderX = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG borderY = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    for (int round = 0; round < 2; ++round) {
        display.minimize(dialog);
        ASSERT_TRUE(display.waitFor([&](const Screen& s) {
            return s.find(dialog)->minimized && !labelShown(s) && iconAt(s) != nullptr;
        }));
        Screen s = display.screen();
        EXPECT_EQ(iconAt(s)->rect.xLeft, borderX);
        EXPECT_EQ(iconAt(s)->rect.yBottom, borderY);
        EXPECT_NE(iconAt(s)->pointer, 0u);
        display.restore(dialog);
        ASSERT_TRUE(display.waitFor([&](const Screen& now) {
            return !now.find(dialog)->minimized && labelShown(now) && iconAt(now) == nullptr;
        }));
    }
    feed.end();
    EXPECT_TRUE(waitClosed(dialog));
}

// Signal 0 sends nothing and only checks the process exists, so kill fails once it has gone.
bool ProcessGone(pid_t pid) {
    return ::kill(pid, 0) != 0;
}

// Retries until the shell has written its pid; the result stays 0 if it never does, which the
// ASSERT_GT checks below catch.
pid_t ReadPid(const std::string& file) {
    pid_t pid = 0;
    Eventually([&] {
        std::ifstream in(file);
        return static_cast<bool>(in >> pid);
    });
    return pid;
}

TEST_F(RunMonitorTest, CancelStopsEveryRunAndEscapeOrCloseStopNone) {
    const std::string pids[] = {dir / "one.pid", dir / "two.pid"};
    // "exec" replaces the shell with sleep, so the pid the shell wrote is the sleeping process
    // that Cancel must stop.
    HWND dialog = start({Sh("echo $$ > " + pids[0] + "; exec sleep 600"),
                         Sh("echo $$ > " + pids[1] + "; exec sleep 600")});
    const pid_t one = ReadPid(pids[0]);
    const pid_t two = ReadPid(pids[1]);
    ASSERT_GT(one, 0);
    ASSERT_GT(two, 0);

    // Esc and Close take the dialog away, as a dialog's default handling does; the runs go on.
    display.key(dialog, VK_ESC);
    display.close(dialog);
    ASSERT_TRUE(waitClosed(dialog));
    main.run([] { return 0; });
    EXPECT_FALSE(ProcessGone(one));
    EXPECT_FALSE(ProcessGone(two));

    // Cancel on the already hidden dialog still reaches the runs, and both must be gone within a
    // second.
    display.click(display.screen().child(dialog, dialog_id::kProgressCancel));
    EXPECT_TRUE(Eventually([&] { return !main.run([&] { return WinIsWindow(0, dialog); }); }, 1s))
        << "the runs did not end within a second";
    EXPECT_TRUE(ProcessGone(one));
    EXPECT_TRUE(ProcessGone(two));
    EXPECT_EQ(takeErrorBox(0ms), "");  // stopped on request: nothing to report
    EXPECT_TRUE(WaitForThreads(10s));
    main.run([] { return 0; });
    // Each cancelled run still asks for a relist, so two runs give two.
    EXPECT_EQ(relists, 2);
}

}  // namespace
}  // namespace kelvo::testing
