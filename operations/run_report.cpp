#include "operations/run_report.h"

#include <string>

namespace kelvo {

namespace {

std::string Joined(const auto& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

}  // namespace

bool IsProblemLine(std::string_view line) {
    // unzip skips an encrypted member it has no password for without a problem word, and names
    // a member whose folder it could not make only on the line after "checkdir error:".
    if (line.find("unable to get password") != std::string_view::npos ||
        line.find("incorrect password") != std::string_view::npos ||
        line.find("unable to process") != std::string_view::npos) {
        return true;
    }
    return line.find("error:") != std::string_view::npos ||
           line.find("warning:") != std::string_view::npos ||
           line.find("caution:") != std::string_view::npos || line.starts_with("SYS");
}

void RunReport::Take(std::string_view line) {
    if (IsProblemLine(line)) {
        const bool fits = problems_.empty() || (problems_.size() < kMaxShownLines &&
                                                problemChars_ + line.size() <= kMaxShownChars);
        if (fits && moreProblems_ == 0) {
            problems_.emplace_back(line);
            problemChars_ += line.size();
        } else {
            ++moreProblems_;
        }
    }
    last_.emplace_back(line);
    if (last_.size() > kLastLines) {
        last_.pop_front();
    }
}

std::string RunReport::Text(const RunEnd& end, const RunReportTexts& texts) const {
    if (end.startError) {
        return texts.cannotStart + *end.startError;
    }
    if (end.status.Stopped()) {
        return {};  // the user stopped it: its complaints about that are no news
    }
    if (!problems_.empty()) {
        std::string text = Joined(problems_);
        if (moreProblems_ > 0) {
            text +=
                '\n' + texts.moreLinesBefore + std::to_string(moreProblems_) + texts.moreLinesAfter;
        }
        return text;
    }
    const ExitStatus& status = end.status;
    if (status.Exited() && status.Code() == 0) {
        return {};
    }
    std::string text = status.Exited() ? texts.exitStatus + std::to_string(status.Code())
                                       : texts.endedBySignal + std::to_string(status.Signal());
    text += '.';
    if (!last_.empty()) {
        text += "\n" + texts.lastOutput + "\n" + Joined(last_);
    }
    return text;
}

}  // namespace kelvo
