/*
 * Tests ToolRun, which starts a program from a list of words or from command text, reads its
 * output line by line, and ends it through Finish, Stop, a RunStopper used from another thread, or
 * by being destroyed or assigned over. The helpers use /proc, kill and waitpid to check that a
 * child and its whole process group are gone and reaped. ToolRunStopTest builds one archive for
 * the whole suite, big enough that an unread unzip listing blocks on its pipe, so stops are tried
 * on a child that is still writing. Runs that could hang are wrapped in WithinTimeLimit. A last
 * test checks PipeReader's LineBuffered on fixed text.
 */
#include "platform/services/tool_run.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "tests/platform/time_limit.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using testing::WithinTimeLimit;

// Makes a folder named stem plus a blank and the characters mkdtemp picks. On failure it records a
// non-fatal failure and returns an empty path, so the test goes on.
fs::path MakeTempDir(const std::string& stem) {
    std::string name = (fs::temp_directory_path() / (stem + " XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
        return {};
    }
    return name;
}

// The state letter of /proc/PID/stat ('Z' for a zombie); 0 when there is no such process.
char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Searches for the last ')' because the command name may contain one. The state letter sits
    // two characters after it, past the blank. A missing stat file reads as empty text, so the
    // result is 0.
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

// No process with this id (not even a zombie), no child of ours with this id waiting to be
// reaped, and soon none left in its process group.
::testing::AssertionResult LeftNothingBehind(pid_t pid) {
    if (pid <= 0) {
        return ::testing::AssertionFailure() << "no process id";
    }
    // Signal 0 sends nothing and only checks whether the process exists. A zombie still answers,
    // so only ESRCH proves nothing is left.
    if (::kill(pid, 0) == 0 || errno != ESRCH) {
        return ::testing::AssertionFailure()
               << "process " << pid << " still exists, state " << ProcessState(pid);
    }
    // What the group's other members leave behind is reaped by init, a moment later.
    const auto groupGone = [pid] { return ::kill(-pid, 0) != 0 && errno == ESRCH; };
    // Polls every 5 ms, up to the shared time limit. kill(-pid, 0) addresses the process group
    // whose id is pid, which the child led.
    const auto deadline = std::chrono::steady_clock::now() + testing::kTimeLimit;
    while (!groupGone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!groupGone()) {
        return ::testing::AssertionFailure() << "process group " << pid << " still has members";
    }
    int status = 0;
    // WNOHANG keeps this call from blocking. ECHILD means we have no unreaped child with this id.
    if (::waitpid(pid, &status, WNOHANG) != -1 || errno != ECHILD) {
        return ::testing::AssertionFailure() << "child " << pid << " was not reaped";
    }
    return ::testing::AssertionSuccess();
}

// Collects lines until ReadLine returns false, which happens at the end of the output or after a
// stop.
std::vector<std::string> ReadAllLines(ToolRun& run) {
    std::vector<std::string> lines;
    std::string line;
    while (run.ReadLine(line)) {
        lines.push_back(line);
    }
    return lines;
}

// An archive whose `unzip -qv` listing is about twice the size of the largest pipe a run gets, so
// unzip is still writing (blocked on the full pipe) as long as nobody reads.
class ToolRunStopTest : public ::testing::Test {
  protected:
    // Each member name carries 200 padding characters, so the 8000 rows of the listing add up to
    // well over a megabyte.
    static constexpr int kMembers = 8000;

    // Runs once for the suite. It creates empty member files, writes their paths to a list, and
    // has zip read that list as standard input through stdinFile. -0 stores the members
    // uncompressed. The files are removed afterwards because only the archive is needed.
    static void SetUpTestSuite() {
        dir_ = MakeTempDir("kelvo run");
        const fs::path files = dir_ / "files";
        fs::create_directory(files);
        std::ofstream list(dir_ / "list");
        const std::string padding(200, 'n');
        for (int i = 0; i < kMembers; ++i) {
            const fs::path member = files / ("m" + std::to_string(i) + padding);
            // The temporary ofstream creates the empty file and closes it at once.
            std::ofstream{member};
            list << member.string() << '\n';
        }
        // The list is closed before zip runs, so every path has been written to the file.
        list.close();
        const auto made = WithinTimeLimit([] {
            ErrorOr<ToolRun> zip = ToolRun::Start(ToolCommand{
                .words = {"zip", "-q", "-0", "-j", Archive().string(), "-@"},
                .stdinFile = (dir_ / "list").string(),
                .mergeStderr = true,
            });
            // Success needs zip to print nothing, even with standard error merged, and Finish to
            // report shell code 0. A failed start gives false.
            return zip ? ReadAllLines(zip.Value()).empty() && zip->Finish().ShellCode() == 0
                       : false;
        });
        ASSERT_TRUE(made && *made) << "zip could not make the archive";
        fs::remove_all(files);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static fs::path Archive() { return dir_ / "large.zip"; }

    // The listing, started and seen writing: its first line is read, the child is alive.
    static ToolRun StartListing() {
        ErrorOr<ToolRun> run = ToolRun::Start(ToolCommand{
            .words = {"unzip", "-qv", Archive().string()},
            .mergeStderr = true,
        });
        if (!run) {
            std::fprintf(stderr, "unzip could not start: %s\n", run.GetError().Text().c_str());
            std::abort();  // the fixture's archiver is missing: nothing here can be tested
        }
        std::string line;
        // Reading one line shows unzip has begun writing. The checks that follow confirm it still
        // exists and is not a zombie.
        EXPECT_TRUE(run->ReadLine(line));
        EXPECT_NE(ProcessState(run->ProcessId()), 0);
        EXPECT_NE(ProcessState(run->ProcessId()), 'Z') << "unzip ended before the stop";
        // Moving the value out of the ErrorOr hands the run to the caller, who becomes its only
        // owner.
        return std::move(run).Value();
    }

    static inline fs::path dir_;
};

TEST_F(ToolRunStopTest, StopEndsTheListingAtOnceAndSaysSo) {
    // Stop must end the listing while it is blocked writing and report Stopped. After that no line
    // may follow, Running must be false, and a second Stop must still report Stopped. The pid is
    // kept so the group can be checked afterwards.
    const auto ended = WithinTimeLimit([] {
        ToolRun run = StartListing();
        const pid_t pid = run.ProcessId();
        const ExitStatus status = run.Stop();
        std::string line;
        const bool moreOutput = run.ReadLine(line);
        // The results go back as a tuple, so every check runs on the test thread after the
        // time-limited work has ended.
        return std::make_tuple(pid, status, moreOutput, run.Running(), run.Stop().Stopped());
    });
    ASSERT_TRUE(ended) << "the stop did not end the run";
    const auto [pid, status, moreOutput, running, stoppedAgain] = *ended;
    EXPECT_TRUE(status.Stopped());
    EXPECT_FALSE(moreOutput);
    EXPECT_FALSE(running);
    EXPECT_TRUE(stoppedAgain);
    EXPECT_TRUE(LeftNothingBehind(pid));
}

TEST_F(ToolRunStopTest, ARunLetGoOfWhileWritingIsStoppedAndReaped) {
    // Three ways a run can lose its owner while unzip is blocked writing: it is destroyed, another
    // run is assigned over it, or a moved-from run is assigned over it. In each case the first
    // listing must be stopped and reaped.
    enum class LetGo { Destroyed, AssignedOver, ReplacedByAMovedFromRun };
    for (const LetGo how :
         {LetGo::Destroyed, LetGo::AssignedOver, LetGo::ReplacedByAMovedFromRun}) {
        SCOPED_TRACE(static_cast<int>(how));
        const auto pid = WithinTimeLimit([how] {
            ToolRun run = StartListing();
            const pid_t pid = run.ProcessId();
            switch (how) {
                case LetGo::Destroyed: {
                    ToolRun gone = std::move(run);  // the moved-from run owns nothing
                    // gone's destructor runs as the block ends, and it takes the listing with it.
                    break;
                }
                case LetGo::AssignedOver: {
                    ErrorOr<ToolRun> next = ToolRun::Start(ToolCommand{.words = {"true"}});
                    // Assigning over run must let go of the listing it held. The new run, true, is
                    // then finished so it too is reaped.
                    run = std::move(next).Value();
                    run.Finish();
                    break;
                }
                case LetGo::ReplacedByAMovedFromRun: {
                    ToolRun other = StartListing();
                    // keeper takes the second listing, so other is empty when it is assigned over
                    // run. run's own listing must still be let go.
                    ToolRun keeper = std::move(other);
                    run = std::move(other);
                    break;
                }
            }
            return pid;
        });
        ASSERT_TRUE(pid) << "letting the run go did not end it";
        EXPECT_TRUE(LeftNothingBehind(*pid));
    }
}

// A stop from another thread while the owner waits for output that will never come.
TEST(ToolRunStopper, EndsTheOwnersReadAndTheWholeGroup) {
    // Each script prints "started" and then waits silently. The run moves to a detached owner
    // thread that reads to the end and then finishes, and a Stop from this thread must end that
    // read and every process in the group.
    struct Case {
        const char* name;
        std::string script;  // prints "started" once its children run, then stays silent
    };
    const Case cases[] = {
        {"silent child", "echo started; exec sleep 1000"},
        {"child in the background", "sleep 1000 & echo started; wait"},
        // Everything in the group ignores the polite stop: it is killed after the grace.
        {"child ignoring termination", "trap '' TERM; sleep 1000 & echo started; wait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorOr<ToolRun> started = ToolRun::Start(ToolCommand{.words = {"sh", "-c", c.script}});
        ASSERT_TRUE(started) << started.GetError().Text();
        const pid_t pid = started->ProcessId();
        std::string line;
        ASSERT_TRUE(started->ReadLine(line));
        ASSERT_EQ(line, "started");
        // The stopper is taken before the run moves to the owner's thread, so this thread can
        // still stop it afterwards.
        const RunStopper stopper = started->Stopper();

        // The owner's thread is left behind if it hangs: it owns everything it touches.
        auto ended =
            std::make_shared<std::promise<std::pair<std::vector<std::string>, ExitStatus>>>();
        auto owner = ended->get_future();
        std::thread([run = std::move(started).Value(), ended]() mutable {
            std::vector<std::string> rest = ReadAllLines(run);
            // Finish is called only after the read returns, so the status it gives reflects the
            // stop.
            ended->set_value(std::make_pair(rest, run.Finish()));
        }).detach();
        stopper.Stop();
        // The owner gets the shared time limit, which must also cover the grace before the kill in
        // the case that ignores termination.
        ASSERT_EQ(owner.wait_for(testing::kTimeLimit), std::future_status::ready)
            << "the owner went on waiting";
        const auto [rest, status] = owner.get();
        // Nothing may follow "started", which was already read before the stop.
        EXPECT_TRUE(rest.empty());
        EXPECT_TRUE(status.Stopped());
        EXPECT_TRUE(LeftNothingBehind(pid));
        stopper.Stop();  // after the run is reaped: signals nothing
    }
}

// Words with quotes, tabs, redirection characters, an empty word and shell characters must each
// reach printf as one argument. The brackets in [%s] show where each word starts and ends, so the
// empty word prints as [].
TEST(ToolRun, EachWordReachesTheProgramAsOneArgument) {
    const std::vector<std::string> words = {
        "name \"with\" quotes", "tab\there", "<input", "archive<list", "2>&1",         "\"",
        " leading blank",       "",          "*",      "$HOME `id`",   "a \"b\"\tc<d",
    };
    ToolCommand line{.words = {"printf", "[%s]\\n"}};
    line.words.insert(line.words.end(), words.begin(), words.end());
    // line is captured by value, because the lambda may outlive this frame after a timeout.
    const auto lines = WithinTimeLimit([line] {
        ErrorOr<ToolRun> run = ToolRun::Start(line);
        return run ? ReadAllLines(run.Value()) : std::vector<std::string>{"(no run)"};
    });
    ASSERT_TRUE(lines);
    std::vector<std::string> expected;
    for (const std::string& word : words) {
        expected.push_back("[" + word + "]");
    }
    EXPECT_EQ(*lines, expected);
}

// The stdinFile and mergeStderr fields must redirect input and merge standard error. Command text
// using < and 2>&1 must do the same. Without merging, the echo to standard error adds no line, and
// cat with no stdinFile prints nothing.
TEST(ToolRun, RedirectionsComeFromTheFieldsOrTheSplitText) {
    const fs::path dir = MakeTempDir("kelvo words");
    const fs::path input = dir / "in \"put\"";  // a name the splitter could not take
    std::ofstream(input) << "from the file\n";
    const std::string script = "cat; echo complaint >&2";
    using Start = std::variant<ToolCommand, std::string>;
    struct Case {
        Start start;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {ToolCommand{.words = {"sh", "-c", script}}, {}},
        {ToolCommand{.words = {"sh", "-c", script}, .mergeStderr = true}, {"complaint"}},
        {ToolCommand{.words = {"sh", "-c", script}, .stdinFile = input.string()},
         {"from the file"}},
        {ToolCommand{
             .words = {"sh", "-c", script}, .stdinFile = input.string(), .mergeStderr = true},
         {"from the file", "complaint"}},
        {"sh -c \"" + script + "\" <\"" + (dir / "plain").string() + "\" 2>&1", {"complaint"}},
    };
    // plain is created empty before the runs, so in the last case cat prints nothing and only the
    // complaint is left.
    std::ofstream(dir / "plain") << "";
    for (const Case& c : cases) {
        // The case's variant is copied into the lambda, which may outlive the loop after a
        // timeout.
        const auto lines = WithinTimeLimit([start = c.start] {
            // A ToolCommand goes to the words form of Start, and a string goes to the form that
            // splits text.
            ErrorOr<ToolRun> run = std::holds_alternative<ToolCommand>(start)
                                       ? ToolRun::Start(std::get<ToolCommand>(start))
                                       : ToolRun::Start(std::get<std::string>(start));
            return run ? ReadAllLines(run.Value()) : std::vector<std::string>{"(no run)"};
        });
        ASSERT_TRUE(lines);
        // On failure, index 0 marks a ToolCommand case and 1 marks a text case.
        EXPECT_EQ(*lines, c.lines) << c.start.index();
    }
    fs::remove_all(dir);
}

// Start must fail with the error code and message a shell would give: ENOENT for a missing
// program, folder or input file, EACCES for a file or folder that cannot run, and EINVAL when
// there are no words at all.
TEST(ToolRun, WhatCannotStartGivesAnError) {
    const fs::path dir = MakeTempDir("kelvo start");
    std::ofstream(dir / "plain.txt") << "not a program\n";
    const std::string missing = (dir / "missing" / "prog").string();
    const std::string plain = (dir / "plain.txt").string();
    struct Case {
        ToolCommand line;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {{.words = {"kelvo-no-such-program", "x"}}, ENOENT, "kelvo-no-such-program: not found"},
        {{.words = {missing}}, ENOENT, missing + ": No such file or directory"},
        {{.words = {plain}}, EACCES, plain + ": Permission denied"},
        {{.words = {dir.string()}}, EACCES, dir.string() + ": Permission denied"},
        {{.words = {"cat"}, .stdinFile = missing}, ENOENT, missing + ": No such file or directory"},
        {{}, EINVAL, "no program to run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ErrorOr<ToolRun> run = ToolRun::Start(c.line);
        ASSERT_FALSE(run);
        EXPECT_EQ(run.GetError().Code(), c.code);
        EXPECT_EQ(run.GetError().Text(), c.text);
    }
    fs::remove_all(dir);
}

// Finish reports an exit code after a normal end and a signal after a kill. Stopped must be false,
// because nothing stopped these runs.
TEST(ToolRun, FinishTellsHowTheChildEnded) {
    struct Case {
        std::string command;
        bool exited;
        int code;
        int signal;
    };
    const Case cases[] = {
        {"true", true, 0, 0},
        {"false", true, 1, 0},
        {R"(sh -c "exit 7")", true, 7, 0},
        {R"(sh -c "kill -KILL $$")", false, 0, SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const auto status = WithinTimeLimit([command = c.command] {
            ErrorOr<ToolRun> run = ToolRun::Start(command);
            // std::optional(...) deduces optional<ExitStatus>, so a failed start gives nullopt
            // inside the outer optional from WithinTimeLimit.
            return run ? std::optional(run->Finish()) : std::nullopt;
        });
        // Both layers must hold a value: the outer one is empty after a timeout, the inner one
        // after a failed start.
        ASSERT_TRUE(status && *status);
        const ExitStatus& s = **status;
        EXPECT_FALSE(s.Stopped());
        EXPECT_EQ(s.Exited(), c.exited);
        EXPECT_EQ(s.Code(), c.code);
        EXPECT_EQ(s.Signal(), c.signal);
    }
}

// Our process ending closes the output's only reader. A run marked to outlive its reader still
// does all its work; any other run ends at its next write, as before.
TEST(ToolRun, ARunMarkedToOutliveItsReaderFinishesItsWork) {
    const fs::path dir = MakeTempDir("kelvo outlive");
    for (const bool outlive : {true, false}) {
        SCOPED_TRACE(outlive ? "outlives its reader" : "ends with its reader");
        const fs::path marker = dir / (outlive ? "done-outlive" : "done-plain");
        // The script sleeps first, so Finish is already waiting. It then writes 3000 lines nobody
        // reads, and last writes the marker named by $0, which sh -c sets to the word after the
        // script.
        ToolCommand line{.words = {"sh", "-c",
                                   "sleep 0.2; i=0; while [ $i -lt 3000 ]; do echo line $i; "
                                   "i=$((i+1)); done; echo done >\"$0\"",
                                   marker.string()},
                         .outliveReader = outlive};
        const auto status = WithinTimeLimit([line] {
            ErrorOr<ToolRun> run = ToolRun::Start(line);
            return run ? std::optional(run->Finish()) : std::nullopt;  // reads nothing
        });
        ASSERT_TRUE(status && *status);
        if (outlive) {
            // A run that outlives its reader ends normally and writes the marker.
            EXPECT_TRUE((*status)->Exited());
            EXPECT_EQ((*status)->Code(), 0);
            EXPECT_TRUE(fs::exists(marker));
        } else {
            // Any other run is ended by SIGPIPE on a write to the unread output, before it reaches
            // the marker line.
            EXPECT_EQ((*status)->Signal(), SIGPIPE);
            EXPECT_FALSE(fs::exists(marker));
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

// A reader that shows only the latest line asks whether the next one is already there.
TEST(PipeReaderLines, ALineEndedAndReadInIsBufferedALastPartialOneIsNot) {
    // The reader is built from the given text rather than from a running program.
    PipeReader reader = PipeReader::Holding("one\ntwo\nthree");
    std::string line;
    struct Step {
        const char* line;
        bool buffered;
    };
    // After "one", the line "two\n" is already read in and ended, so LineBuffered is true. After
    // "two", only "three", which has no newline, is left, and that does not count. After "three",
    // nothing is left at all.
    for (const Step step : {Step{"one", true}, Step{"two", false}, Step{"three", false}}) {
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, step.line);
        EXPECT_EQ(reader.LineBuffered(), step.buffered) << step.line;
    }
    EXPECT_FALSE(reader.ReadLine(line));
}

}  // namespace
}  // namespace kelvo
