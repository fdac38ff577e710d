/*
 * Runs an extraction plan's batches one after another. ExtractJob lives in a shared_ptr; each
 * started run gets a continuation holding that pointer, so the job stays alive until its last run
 * ends. StartNext checks for members reached through links just before each batch, so links made
 * by earlier runs are seen, then starts the batch or, when nothing is left of it, moves on to the
 * next.
 */
#include "operations/extract_batches.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "operations/extract_command.h"
#include "operations/extract_guard.h"
#include "operations/run_monitor.h"
#include "resources/resource_ids.h"
#include "shell/load_text.h"
#include "shell/message_boxes.h"

namespace kelvo {

namespace {

std::vector<std::string> Words(const std::vector<std::string>& names) {
    std::vector<std::string> words;
    words.reserve(names.size());
    for (const std::string& name : names) {
        words.push_back(MemberWord(name));
    }
    return words;
}

// Keeps the names of `names` absent from `left`, in their order.
std::vector<std::string> Without(const std::vector<std::string>& names,
                                 const std::vector<std::string>& left) {
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        if (std::find(left.begin(), left.end(), name) == left.end()) {
            kept.push_back(name);
        }
    }
    return kept;
}

void ReportRefused(const std::vector<std::string>& refused) {
    std::string text = LoadText(text_id::kThroughLinkRefused);
    for (const std::string& name : refused) {
        text += '\n' + name;
    }
    ShowErrorBox(text);
}

// Owned by the chain of its runs: each run's monitor keeps it while the next run is started.
class ExtractJob : public std::enable_shared_from_this<ExtractJob> {
  public:
    ExtractJob(HWND progress, ExtractPlan plan) : progress_(progress), plan_(std::move(plan)) {}

    // Starts the next batch that has members left after the check; the one after it follows
    // when it ends by itself. Members left out are reported once the run is under way.
    bool StartNext() {
        while (next_ < plan_.batches.size()) {
            // next_ advances before the run starts, so the continuation resumes at the following
            // batch.
            const std::vector<std::string>& batch = plan_.batches[next_++];
            const bool junk = plan_.options.junkPaths();
            std::vector<std::string> words;
            std::vector<std::string> excluded;
            std::vector<std::string> refused;
            // Patterns may match any record, so every record is checked and the refused ones
            // become "-x" exclusions; otherwise only the batch's own names are checked and refused
            // ones removed.
            if (plan_.patterns) {
                refused = MembersThroughLinks(plan_.target, plan_.records, junk);
                words = batch;
                excluded = Words(refused);
            } else {
                refused = MembersThroughLinks(plan_.target, batch, junk);
                words = Words(refused.empty() ? batch : Without(batch, refused));
            }
            const bool started = !words.empty();
            if (started) {
                StartRun(
                    progress_,
                    ExtractCommand(plan_.options, plan_.archive, plan_.target, words, excluded),
                    [self = shared_from_this()] { self->StartNext(); });
            }
            // Reported after StartRun, so the error box comes once the run is under way; for a
            // batch wholly refused it comes with no run.
            if (!refused.empty()) {
                ReportRefused(refused);
            }
            if (started) {
                return true;
            }
        }
        // No batch left with members: no run started, and the chain ends.
        return false;
    }

  private:
    HWND progress_;
    ExtractPlan plan_;
    std::size_t next_ = 0;
};

}  // namespace

bool StartExtraction(HWND progress, ExtractPlan plan) {
    return std::make_shared<ExtractJob>(progress, std::move(plan))->StartNext();
}

}  // namespace kelvo
