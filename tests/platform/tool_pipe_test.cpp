/*
 * Tests the ToolOpen, ReadLine and ToolClose family by running real commands such as zip, unzip,
 * cat, grep and printf, then checking the lines and status that come back. Most tests go through
 * RunCommand, which calls ReadAll under WithinTimeLimit, so a child that hangs fails the test
 * instead of blocking the run. The ToolPipeTest fixture gives each test a fresh temporary folder
 * whose name holds a blank, so every path must be quoted to arrive as one argument, and TearDown
 * removes the folder. Other tests call ToolGets, ToolRead, ToolEof and ToolStop directly inside
 * WithinTimeLimit to check shared buffering, closing and stopping a busy child, and several
 * threads reading at once.
 */
#include "platform/services/tool_pipe.h"

#include <fcntl.h>
#include <locale.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "tests/platform/time_limit.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing::WithinTimeLimit;

// Lines read from one command plus the close status. Status stays -1 when nothing set it, which
// happens on a timeout, and is -2 when ToolOpen gave null, so a test can tell a run that never
// started from one that exited.
struct Output {
    std::vector<std::string> lines;
    int status = -1;
};

// Opens the command in text read mode, keeps every line ReadLine yields until it returns false,
// then stores ToolClose's return as the status. It has no time limit of its own, so callers wrap
// it in WithinTimeLimit.
Output ReadAll(const std::string& command) {
    Output out;
    ToolPipe* pipe = ToolOpen(command.c_str(), "rt");
    if (pipe == nullptr) {
        out.status = -2;
        return out;
    }
    std::string line;
    while (ReadLine(pipe, line)) {
        out.lines.push_back(line);
    }
    out.status = ToolClose(pipe);
    return out;
}

Output RunCommand(const std::string& command) {
    // The lambda captures command by value because WithinTimeLimit may leave its thread running
    // after a timeout, and that thread would then outlive this frame.
    auto out = WithinTimeLimit([command] { return ReadAll(command); });
    if (!out) {
        ADD_FAILURE() << "timed out: " << command;
        // After a timeout an empty Output goes back, with no lines and status -1, so the caller's
        // own expectations fail too instead of passing on partial data.
        return {};
    }
    return *out;
}

std::string Quoted(const fs::path& path) {
    // Adds double quotes without escaping anything, so it only holds for paths that contain no
    // double quote, which is true of every path built here.
    return '"' + path.string() + '"';
}

class ToolPipeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A blank in the folder's name: every path below must reach the tools as one argument.
        std::string name = (fs::temp_directory_path() / "kelvo pipe XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer that
        // data() of a non-const string gives. If it fails, the assertion ends SetUp and dir_ stays
        // empty.
        ASSERT_NE(::mkdtemp(name.data()), nullptr) << std::strerror(errno);
        dir_ = name;
    }
    void TearDown() override {
        std::error_code ignored;
        // Errors are dropped so that cleanup never adds a failure of its own.
        fs::remove_all(dir_, ignored);
    }

    fs::path write(const std::string& name, const std::string& content) const {
        const fs::path path = dir_ / name;
        // Binary mode keeps \r\n and \0 bytes in content unchanged, and the line-ending and
        // mixed-read tests depend on that.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    fs::path dir_;
};

TEST_F(ToolPipeTest, QuotedArchiveNameReachesZipAndUnzipAsOneArgument) {
    const fs::path member = write("m.txt", "member\n");
    const fs::path archive = dir_ / "a b.zip";
    // zip builds an archive whose own name holds a blank. 2>&1 merges its messages into the lines,
    // so the assertion below can print them.
    const Output made = RunCommand("zip -q -j " + Quoted(archive) + " " + Quoted(member) + " 2>&1");
    ASSERT_EQ(made.status, 0) << ::testing::PrintToString(made.lines);
    EXPECT_TRUE(fs::exists(archive));

    const Output listed = RunCommand("unzip -qv " + Quoted(archive) + " 2>&1");
    EXPECT_EQ(listed.status, 0);
    ASSERT_FALSE(listed.lines.empty());
    bool named = false;
    for (const std::string& line : listed.lines) {
        // -j stored the member without its folder, so the row that names it in the listing ends
        // with the bare name.
        named = named || line.ends_with(" m.txt");
    }
    EXPECT_TRUE(named) << ::testing::PrintToString(listed.lines);
}

TEST_F(ToolPipeTest, EncryptedMemberEndsWithUnzipsMessageInsteadOfAskingForPassword) {
    const fs::path secret = write("secret.txt", "hidden\n");
    const fs::path archive = dir_ / "x.zip";
    // -P pw encrypts the member, so unzip below cannot extract it without the password.
    ASSERT_EQ(RunCommand("zip -q -j -P pw " + Quoted(archive) + " " + Quoted(secret)).status, 0);

    // With 2>&1, unzip's refusal joins the stream. Its last line must name the member and mention
    // a password, which shows unzip gave up with a message instead of waiting for input.
    const Output merged = RunCommand("unzip -qc " + Quoted(archive) + " secret.txt 2>&1");
    EXPECT_NE(merged.status, 0);
    ASSERT_FALSE(merged.lines.empty());
    EXPECT_NE(merged.lines.back().find("secret.txt"), std::string::npos);
    EXPECT_NE(merged.lines.back().find("password"), std::string::npos) << merged.lines.back();

    // Without 2>&1 unzip's complaint goes to standard error, not into the stream.
    const Output apart = RunCommand("unzip -qc " + Quoted(archive) + " secret.txt");
    for (const std::string& line : apart.lines) {
        EXPECT_EQ(line.find("password"), std::string::npos) << line;
    }
}

TEST_F(ToolPipeTest, ChildLeadsItsOwnSessionWithoutTerminalAndReadsNullDevice) {
    // cat prints the stat line of its own process, which is the child, as exactly one line.
    const Output stat = RunCommand("cat /proc/self/stat");
    ASSERT_EQ(stat.lines.size(), 1u);
    // pid (comm) state ppid pgrp session tty_nr ...
    const std::string& text = stat.lines[0];
    // stol stops at the first blank, so it reads the pid at the start of the line.
    const long pid = std::stol(text);
    long ppid = 0, pgrp = 0, session = 0, tty = -1;
    char state = 0;
    // Scanning starts after the last ')' because the command name in parentheses may itself hold
    // blanks or parentheses. Five fields must be read: state, ppid, pgrp, session and tty_nr.
    ASSERT_EQ(std::sscanf(text.c_str() + text.rfind(')') + 1, " %c %ld %ld %ld %ld", &state, &ppid,
                          &pgrp, &session, &tty),
              5)
        << text;
    // A session id equal to the pid means the child leads its own session, and a tty_nr of 0 means
    // it has no controlling terminal.
    EXPECT_EQ(session, pid);
    EXPECT_EQ(tty, 0);

    // The child's standard input must be the null device, so a tool that reads input sees end of
    // file instead of waiting.
    EXPECT_EQ(RunCommand("readlink /proc/self/fd/0").lines, std::vector<std::string>{"/dev/null"});
}

TEST_F(ToolPipeTest, ChildInheritsNoOtherDescriptor) {
    // Opened without O_CLOEXEC on purpose, as a library might.
    const int leaky = ::fcntl(STDOUT_FILENO, F_DUPFD, 100);
    // F_DUPFD returns the lowest free descriptor at or above 100, and the duplicate does not have
    // close-on-exec set.
    ASSERT_GE(leaky, 100);
    // test -e exits 1 when the path is missing, so a status of 1 shows the child did not inherit
    // the leaky descriptor.
    const Output seen = RunCommand("test -e /proc/self/fd/" + std::to_string(leaky));
    ::close(leaky);
    EXPECT_EQ(seen.status, 1);
    // This control case checks that descriptor 1, the child's output pipe, does show up in
    // /proc/self/fd.
    EXPECT_EQ(RunCommand("test -e /proc/self/fd/1").status, 0);
}

// Puts the parent in a state the child must not keep: SIGUSR2 ignored, SIGUSR1 blocked, LC_ALL set
// to POSIX, and a marker variable whose value holds a blank. All of it is restored before any
// assertion, so a failing check cannot leave the process changed.
TEST_F(ToolPipeTest, ChildHasDefaultSignalsAndUtf8LocaleInParentsEnvironment) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR2, &ignore, &previous), 0);
    sigset_t blocked, previousMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask), 0);
    ASSERT_EQ(::setenv("KELVO_TEST_MARK", "x y", 1), 0);
    const char* oldLcAll = ::getenv("LC_ALL");
    // The text is copied at once because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::optional<std::string> savedLcAll =
        oldLcAll ? std::optional<std::string>(oldLcAll) : std::nullopt;
    ASSERT_EQ(::setenv("LC_ALL", "POSIX", 1), 0);

    // The helper thread that runs ToolOpen starts with this thread's mask.
    const Output signals = RunCommand("grep -E ^Sig(Blk|Ign): /proc/self/status");
    // printenv prints each named variable on its own line, in the order the names are given.
    const Output environment = RunCommand("printenv LC_ALL KELVO_TEST_MARK");

    if (savedLcAll) {
        ::setenv("LC_ALL", savedLcAll->c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
    ::unsetenv("KELVO_TEST_MARK");
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::sigaction(SIGUSR2, &previous, nullptr);

    ASSERT_EQ(signals.lines.size(), 2u);
    // SigBlk is a hex mask, and all zeros means the child starts with no signal blocked, so the
    // SIGUSR1 block was not carried over.
    EXPECT_EQ(signals.lines[0], "SigBlk:\t0000000000000000");
    // The C library keeps its two internal signals (32 and 33) ignored in the children it
    // spawns; no program sees them. Every other signal must be back at its default.
    const std::uint64_t ignored =
        std::stoull(signals.lines[1].substr(std::strlen("SigIgn:")), nullptr, 16);
    // Signal n is bit n-1 of the mask, so 3 << 31 sets bits 31 and 32, which are signals 32 and
    // 33. Any other bit left set, such as the one for SIGUSR2, fails the check.
    EXPECT_EQ(ignored & ~(std::uint64_t{3} << 31), 0u) << signals.lines[1];

    // The expected LC_ALL is en_US.UTF-8 when this machine has that locale and C.UTF-8 otherwise.
    // Either way the parent's POSIX is replaced by a UTF-8 locale.
    locale_t english = ::newlocale(LC_ALL_MASK, "en_US.UTF-8", locale_t{});
    const std::string expected = english ? "en_US.UTF-8" : "C.UTF-8";
    if (english) {
        ::freelocale(english);
    }
    // The marker arrives with its blank intact, which shows the rest of the parent's environment
    // is passed on.
    EXPECT_EQ(environment.lines, (std::vector<std::string>{expected, "x y"}));
}

// Builds an archive of a, b and c, then deletes the members named in a list file, fed to zip -@
// through < in two spellings. Only b.txt may remain each time.
TEST_F(ToolPipeTest, ListFileFeedsStandardInput) {
    const std::vector<std::string> members = {
        write("a.txt", "a").string(), write("b.txt", "b").string(), write("c.txt", "c").string()};
    const fs::path list = write("my list", "a.txt\nc.txt\n");
    // The list file glued to the option and glued to the archive's name.
    const std::vector<std::string> forms = {"zip -q -d {A} -@<{L}", "zip -q -d {A}<{L} -@ 2>&1"};
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const fs::path archive = dir_ / ("x" + std::to_string(i) + ".zip");
        std::string add = "zip -q -j " + Quoted(archive);
        for (const std::string& m : members) {
            add += " " + Quoted(m);
        }
        // A fresh archive with all three members is built for each form, so the two forms do not
        // affect each other.
        ASSERT_EQ(RunCommand(add).status, 0);

        std::string command = forms[i];
        // Each placeholder appears once. The quoted archive path and the list path, whose name
        // holds a blank, are put in its place.
        command.replace(command.find("{A}"), 3, Quoted(archive));
        command.replace(command.find("{L}"), 3, Quoted(list));
        SCOPED_TRACE(command);
        EXPECT_EQ(RunCommand(command).status, 0);
        // unzip -Z1 prints only names, one per line, so b.txt must be the whole listing.
        EXPECT_EQ(RunCommand("unzip -Z1 " + Quoted(archive)).lines,
                  std::vector<std::string>{"b.txt"});
    }
}

// None of $, backquotes, ;, |, >, globs or single quotes is acted on, so each word is printed as
// written. A backslash stays, and double quotes only group x  y, keeping both blanks.
TEST_F(ToolPipeTest, ShellCharactersReachTheProgramLiterally) {
    const Output out =
        RunCommand(R"(printf %s\n $HOME `id` $(id) a;b a|b a>b * ? [ab] 'q' a\b "x  y")");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.lines, (std::vector<std::string>{"$HOME", "`id`", "$(id)", "a;b", "a|b", "a>b",
                                                   "*", "?", "[ab]", "'q'", R"(a\b)", "x  y"}));
}

// Each case checks for one message line starting with "kelvo:" and for the status a shell gives:
// 127 when the program or an input file is not found, and 126 when the path exists but cannot run.
TEST_F(ToolPipeTest, ProgramThatCannotStartGivesMessageAndShellStatus) {
    write("plain.txt", "not a program\n");
    const std::string plain = (dir_ / "plain.txt").string();
    const std::string missing = (dir_ / "missing" / "prog").string();
    const std::string noList = (dir_ / "no list").string();
    struct Case {
        std::string command;
        std::vector<std::string> lines;
        int status;
    };
    const Case cases[] = {
        {"kelvo-no-such-program x 2>&1", {"kelvo: kelvo-no-such-program: not found"}, 127},
        {"kelvo-no-such-program x", {}, 127},
        {'"' + missing + "\" 2>&1", {"kelvo: " + missing + ": No such file or directory"}, 127},
        {'"' + plain + "\" 2>&1", {"kelvo: " + plain + ": Permission denied"}, 126},
        {Quoted(dir_) + " 2>&1", {"kelvo: " + dir_.string() + ": Permission denied"}, 126},
        {"cat <\"" + noList + "\" 2>&1", {"kelvo: " + noList + ": No such file or directory"}, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Output out = RunCommand(c.command);
        EXPECT_EQ(out.lines, c.lines);
        EXPECT_EQ(out.status, c.status);
    }
}

// ToolClose returns the exit code after a normal exit, and 128 plus the signal number for a child
// that was killed, as a shell reports it.
TEST_F(ToolPipeTest, CloseReturnsTheExitStatus) {
    struct Case {
        std::string command;
        int status;
    };
    const Case cases[] = {
        {"true", 0},
        {"false", 1},
        {"unzip -qq " + Quoted(dir_ / "none.zip"), 9},
        {R"(sh -c "kill -KILL $$")", 128 + SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(RunCommand(c.command).status, c.status);
    }
}

// Only read modes are accepted. A command that is empty, or that is only a redirection, has no
// program and gives null, as a null command does. Closing null gives -1.
TEST(ToolPipe, RejectsWrongModeAndEmptyCommand) {
    EXPECT_EQ(ToolOpen("true", "w"), nullptr);
    EXPECT_EQ(ToolOpen("true", "r+"), nullptr);
    EXPECT_EQ(ToolOpen("", "r"), nullptr);
    EXPECT_EQ(ToolOpen(" 2>&1 ", "rt"), nullptr);
    EXPECT_EQ(ToolOpen(nullptr, "r"), nullptr);
    EXPECT_EQ(ToolClose(nullptr), -1);
}

// The cases cover no output, a missing final newline, CRLF endings that are stripped, empty lines
// that are kept, a lone \r inside a line that is kept, and a 150000-byte line that must come back
// whole.
TEST_F(ToolPipeTest, LinesComeBackWhole) {
    const std::string longLine(150'000, 'x');
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"x\r\ny\r\n", {"x", "y"}},
        {"\n\nz\n", {"", "", "z"}},
        {"in\rside\n", {"in\rside"}},
        {longLine + "\nend", {longLine, "end"}},
    };
    for (const Case& c : cases) {
        // Only the first 20 characters go into the trace, so the long line does not flood a
        // failure message.
        SCOPED_TRACE(c.content.substr(0, 20));
        // Each case rewrites the same file name, and write truncates it first.
        const Output out = RunCommand("cat " + Quoted(write("lines", c.content)));
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.lines, c.lines);
    }
}

// 200000 numbered lines, with every seventh ending in \r\n, put line ends at many offsets inside
// the reader's blocks. Each line must come back intact and in order.
TEST_F(ToolPipeTest, ManyLinesSurviveBlockBoundaries) {
    std::string content;
    constexpr int kLines = 200'000;
    for (int i = 0; i < kLines; ++i) {
        content += std::to_string(i) + (i % 7 == 0 ? "\r\n" : "\n");
    }
    const Output out = RunCommand("cat " + Quoted(write("many", content)));
    ASSERT_EQ(out.lines.size(), static_cast<std::size_t>(kLines));
    for (int i = 0; i < kLines; ++i) {
        ASSERT_EQ(out.lines[i], std::to_string(i));
    }
}

// Mixes ToolGets, ReadLine and ToolRead on one pipe to check that they read from one shared
// position, so nothing is skipped or read twice when the caller switches between them.
TEST_F(ToolPipeTest, FgetsFreadAndReadLineShareOneBuffer) {
    std::string tail;
    // Each step adds a letter and then a NUL, or a newline on every hundredth step. That gives
    // exactly 200000 binary bytes, which ToolRead must return byte for byte.
    for (int i = 0; tail.size() < 200'000; ++i) {
        tail += static_cast<char>('a' + i % 26);
        tail += i % 100 == 0 ? '\n' : '\0';
    }
    const fs::path file = write("mixed", "first line\nsecond line\n" + tail);
    struct Seen {
        std::string head, rest, second, fread;
        bool endBefore = true, endAfter = false, fgetsAtEnd = true, readLineAtEnd = true;
        int status = -1;
    };
    // Calls the pipe functions directly rather than through RunCommand. If ToolOpen fails, a
    // default Seen comes back, and its "(null)"-free empty fields and status -1 fail the checks
    // below.
    const auto seen = WithinTimeLimit([command = "cat " + Quoted(file)] {
        Seen s;
        ToolPipe* pipe = ToolOpen(command.c_str(), "r");
        if (pipe == nullptr) {
            return s;
        }
        char small[6];
        // small holds 6 bytes, so ToolGets reads at most 5 characters plus the terminator:
        // "first". That leaves " line\n" for the next call.
        s.head = ToolGets(small, sizeof small, pipe) ? small : "(null)";
        char large[100];
        // large has room for the rest of the first line, so this call stops at its newline and
        // keeps it, as fgets does.
        s.rest = ToolGets(large, sizeof large, pipe) ? large : "(null)";
        // ReadLine must continue where ToolGets stopped, and gives "second line" without its
        // newline.
        ReadLine(pipe, s.second);
        // End of file is not reached yet, because the tail is still unread.
        s.endBefore = ToolEof(pipe);
        char chunk[7];
        std::size_t n;
        // A 7-byte chunk keeps the reads out of step with any block size. The loop ends when
        // ToolRead returns 0.
        while ((n = ToolRead(chunk, 1, sizeof chunk, pipe)) > 0) {
            s.fread.append(chunk, n);
        }
        s.endAfter = ToolEof(pipe);
        // Once end of file is reached, both ToolGets and ReadLine must report that nothing is
        // left.
        s.fgetsAtEnd = ToolGets(large, sizeof large, pipe) == nullptr;
        std::string line;
        s.readLineAtEnd = !ReadLine(pipe, line);
        s.status = ToolClose(pipe);
        return s;
    });
    ASSERT_TRUE(seen) << "timed out";
    EXPECT_EQ(seen->head, "first");
    EXPECT_EQ(seen->rest, " line\n");
    EXPECT_EQ(seen->second, "second line");
    EXPECT_FALSE(seen->endBefore);
    EXPECT_TRUE(seen->fread == tail) << "fread gave " << seen->fread.size() << " bytes";
    EXPECT_TRUE(seen->endAfter);
    EXPECT_TRUE(seen->fgetsAtEnd);
    EXPECT_TRUE(seen->readLineAtEnd);
    EXPECT_EQ(seen->status, 0);
}

TEST_F(ToolPipeTest, CloseEndsChildThatIsStillWriting) {
    // 8 << 20 is 8388608 bytes, far more than a pipe holds, so cat is still blocked writing when
    // the test closes after reading 16 bytes.
    const fs::path big = write("big", std::string(8 << 20, 'z') + "\n");
    const auto status = WithinTimeLimit([command = "cat " + Quoted(big)] {
        ToolPipe* pipe = ToolOpen(command.c_str(), "rt");
        char first[16];
        // -2 marks a failed start or a short first read, either of which fails the status check.
        if (pipe == nullptr || ToolRead(first, 1, sizeof first, pipe) != sizeof first) {
            return -2;
        }
        return ToolClose(pipe);
    });
    ASSERT_TRUE(status) << "ToolClose waited for a child blocked on a full pipe";
    // The status shows cat was ended by SIGPIPE, so ToolClose closed the read end instead of
    // draining or waiting out the output.
    EXPECT_EQ(*status, 128 + SIGPIPE);
}

// A listing nobody wants any more may still be far from its end, or quiet for a long while:
// stopping it does not wait for either.
TEST_F(ToolPipeTest, StopEndsAChildThatWouldNotEndByItself) {
    const auto status = WithinTimeLimit([] {
        // sleep 600 would outlast the time limit, so ToolStop must signal the child instead of
        // waiting. The expected status of 128 + SIGTERM shows it ended by that signal.
        ToolPipe* pipe = ToolOpen("sleep 600", "rt");
        return pipe == nullptr ? -2 : ToolStop(pipe);
    });
    ASSERT_TRUE(status) << "ToolStop waited for the child";
    EXPECT_EQ(*status, 128 + SIGTERM);
    // Stopping null gives -1, as ToolClose(nullptr) does.
    EXPECT_EQ(ToolStop(nullptr), -1);
}

// Four threads each read their own 30000-line file three times at once. Every round must match
// that thread's file exactly, with status 0.
TEST_F(ToolPipeTest, SeveralThreadsReadTheirOwnPipesAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 3;
    std::vector<std::string> commands;
    std::vector<std::vector<std::string>> expected(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        std::string content;
        for (int i = 0; i < 30'000; ++i) {
            expected[t].push_back("thread " + std::to_string(t) + " line " + std::to_string(i));
            content += expected[t].back() + '\n';
        }
        commands.push_back("cat " + Quoted(write("t" + std::to_string(t), content)));
    }
    std::vector<std::future<std::optional<std::vector<Output>>>> running;
    for (int t = 0; t < kThreads; ++t) {
        // launch::async gives each reader its own thread. Inside it, WithinTimeLimit adds a
        // further thread, so a hang is reported for the thread it happened in.
        running.push_back(std::async(std::launch::async, [command = commands[t]] {
            return WithinTimeLimit([command] {
                std::vector<Output> outputs;
                for (int r = 0; r < kRounds; ++r) {
                    outputs.push_back(ReadAll(command));
                }
                return outputs;
            });
        }));
    }
    for (int t = 0; t < kThreads; ++t) {
        // get blocks until that thread's result is ready, and nullopt means its work timed out.
        const auto outputs = running[t].get();
        ASSERT_TRUE(outputs) << "thread " << t << " timed out";
        for (const Output& out : *outputs) {
            EXPECT_EQ(out.status, 0);
            EXPECT_TRUE(out.lines == expected[t]) << "thread " << t;
        }
    }
}

}  // namespace
}  // namespace kelvo
