#include "operations/run_report.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

const RunReportTexts kTexts{"Cannot start: ", "Exit status ", "Signal ",
                            "Last lines:",    "... and ",     " more lines"};

// A normal exit code sits in the high byte of a wait status, so code 3 becomes 3 << 8; false is
// the flag the stopped-by-the-user case sets to true.
ExitStatus Exited(int code) {
    return ExitStatus::FromWait(code << 8, false);
}
// A signal number alone in the low bits, with no high byte, reads as death by that signal.
ExitStatus Killed(int signal) {
    return ExitStatus::FromWait(signal, false);
}

// Marks count anywhere in the line and only in the exact case shown. A leading blank before
// "SYS0002" is not matched, and unzip's skip and folder-error wording count as problems.
TEST(ProblemLineTest, FindsTheFourMarksCaseSensitively) {
    struct Case {
        std::string line;
        bool problem;
    };
    const Case cases[] = {
        {"zip warning: name not matched: a.txt", true},
        {"zip error: Nothing to do! (t.zip)", true},
        {"zip I/O error: Read-only file system", true},
        {"caution: filename not matched:  x", true},
        {"deleting: error:.txt", true},  // anywhere in the line
        {"SYS0002: The system cannot find the file", true},
        {" SYS0002 with a blank first", false},
        {"Error: capital letters", false},
        {"WARNING: capital letters", false},
        {"errors: a plural is no mark", false},
        {"deleting: a.txt", false},
        {"", false},
        // unzip's words for an encrypted member it skips carry none of the marks.
        {"   skipping: s.txt                   unable to get password", true},
        {"   skipping: s.txt                   incorrect password", true},
        {" extracting: password.txt", false},
        // unzip names a member whose folder it could not make on a line of its own; the reason
        // between is no problem line.
        {"checkdir error:  cannot create out/b", true},
        {"                 Read-only file system", false},
        {"                 unable to process b/f1.", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsProblemLine(c.line), c.problem) << c.line;
    }
}

struct ReportCase {
    const char* name;
    std::vector<std::string> output;
    RunEnd end;
    std::string text;
};

// A clean exit with no problem line gives an empty text. Problem lines come first, whole, each on
// its own line. A silent failure shows the status and the last five lines. A stop requested by the
// user gives nothing, and a start failure gives only its message.
TEST(RunReportTest, TextOfTheErrorBox) {
    const std::string longPath = "zip warning: name not matched: " + std::string(300, 'p') + "/x";
    const ReportCase cases[] = {
        {"clean run", {"deleting: a", "deleting: b"}, {std::nullopt, Exited(0)}, ""},
        {"no output", {}, {std::nullopt, Exited(0)}, ""},
        {"problems, whole and each on its line",
         {"deleting: a", "zip warning: one", longPath, "caution: three"},
         {std::nullopt, Exited(12)},
         "zip warning: one\n" + longPath + "\ncaution: three"},
        {"a line holding two marks is taken once",
         {"error: and error: again"},
         {std::nullopt, Exited(0)},
         "error: and error: again"},
        {"silent failure shows the status and the last lines",
         {"one", "two", "three", "four", "five", "six"},
         {std::nullopt, Exited(3)},
         "Exit status 3.\nLast lines:\ntwo\nthree\nfour\nfive\nsix"},
        {"silent failure without output", {}, {std::nullopt, Exited(1)}, "Exit status 1."},
        {"killed by a signal", {"half"}, {std::nullopt, Killed(9)}, "Signal 9.\nLast lines:\nhalf"},
        {"stopped by the user says nothing",
         {"zip error: Interrupted (aborting)"},
         {std::nullopt, ExitStatus::FromWait(9 << 8, true)},
         ""},
        {"could not start",
         {},
         {std::string("zap: not found"), Exited(0)},
         "Cannot start: zap: not found"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunReport report;
        for (const std::string& line : c.output) {
            report.Take(line);
        }
        EXPECT_EQ(report.Text(c.end, kTexts), c.text);
    }
}

// 1000 problem lines: the first kMaxShownLines are shown, and the rest are summed into one "...
// and N more lines" line.
TEST(RunReportTest, ManyProblemsAreCutWithACount) {
    RunReport report;
    constexpr int kLines = 1000;
    for (int i = 0; i < kLines; ++i) {
        report.Take("zip warning: name not matched: member" + std::to_string(i));
    }
    const std::string text = report.Text({std::nullopt, Exited(12)}, kTexts);
    std::string expected;
    for (std::size_t i = 0; i < RunReport::kMaxShownLines; ++i) {
        expected += "zip warning: name not matched: member" + std::to_string(i) + "\n";
    }
    expected += "... and " + std::to_string(kLines - RunReport::kMaxShownLines) + " more lines";
    EXPECT_EQ(text, expected);

    // Long lines are cut by size: the first is always shown whole, the rest counted.
    RunReport wide;
    const std::string line = "zip error: " + std::string(RunReport::kMaxShownChars, 'w');
    wide.Take(line);
    wide.Take(line);
    wide.Take("zip warning: short");  // after the cut: counted, not shown out of order
    // The second long line would pass the size limit, so it and the short line after it are both
    // counted: 2 more.
    EXPECT_EQ(wide.Text({std::nullopt, Exited(12)}, kTexts), line + "\n... and 2 more lines");
}

}  // namespace
}  // namespace kelvo
