// The runs of one extraction, one after another under one progress dialog: before each run the
// members whose place under the target passes through a symbolic link are left out and named in
// the error box, so a link made by an earlier run is never followed.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"
#include "settings/settings_record.h"

namespace kelvo {

struct ExtractPlan {
    std::string archive;  // in ArchivePath's form
    std::string target;   // empty: the current directory
    ExtractOptions options;
    // Each run's members: names from the records (made exact with MemberWord), or, with
    // `patterns`, one run's patterns passed as the user typed them (or "*").
    std::vector<std::vector<std::string>> batches;
    bool patterns = false;
    // With `patterns`: the names of all records, any of which the patterns may match; those
    // through a link are excluded ("-x").
    std::vector<std::string> records;
};

// Starts the first run that has members left and chains the others after it; reports to
// `progress`. Returns whether a run was started. Main thread.
bool StartExtraction(HWND progress, ExtractPlan plan);

}  // namespace kelvo
