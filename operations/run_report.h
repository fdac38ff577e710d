// What an archiver run's output tells the user: the lines that report problems, and the text of
// the error box shown when the run has ended.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/tool_run.h"

namespace kelvo {

// A line that reports a problem: it holds "error:", "warning:" or "caution:" anywhere, or begins
// with "SYS" (numbered system messages), or tells that an encrypted member was skipped ("unable
// to get password", "incorrect password") or that a member was left out because its folder could
// not be made ("unable to process"). Case-sensitive.
bool IsProblemLine(std::string_view line);

// The texts a report is worded with (from the string table).
struct RunReportTexts {
    std::string cannotStart;      // before the reason a command could not be started
    std::string exitStatus;       // before the exit status of a run that failed silently
    std::string endedBySignal;    // before the signal that ended such a run
    std::string lastOutput;       // above the last lines such a run printed
    std::string moreLinesBefore;  // "... and " N " more lines"
    std::string moreLinesAfter;
};

// How a run ended, as far as its report cares.
struct RunEnd {
    std::optional<std::string> startError;  // the command could not be started: why
    ExitStatus status;                      // otherwise: how it ended
};

// Collects a run's output line by line, keeping only what its report can show: the first
// problem lines (the others are counted) and the last few lines.
class RunReport {
  public:
    // At most this many problem lines are shown, and together at most kMaxShownChars bytes
    // (though always the first whole); the rest is summed up as "... and N more lines".
    static constexpr std::size_t kMaxShownLines = 30;
    static constexpr std::size_t kMaxShownChars = 6000;
    // Lines kept to show what a run that failed without a problem line printed last.
    static constexpr std::size_t kLastLines = 5;

    void Take(std::string_view line);

    // The error box's text; empty when nothing is to be shown: no problem line and a clean exit,
    // or a run stopped on the user's request.
    std::string Text(const RunEnd& end, const RunReportTexts& texts) const;

  private:
    std::vector<std::string> problems_;
    std::size_t problemChars_ = 0;
    std::size_t moreProblems_ = 0;
    std::deque<std::string> last_;
};

}  // namespace kelvo
