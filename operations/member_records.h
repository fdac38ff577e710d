// The member names of the container's records, as the operations act on them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "operations/shown_names.h"
#include "platform/core/container_api.h"
#include "platform/core/types.h"

namespace kelvo {

// The record after `after` (the first for null) in container order, or the next marked one.
PRECORDCORE NextMemberRecord(HWND container, PRECORDCORE after, bool markedOnly);

// The listed names of the records (or of the marked ones), in container order.
std::vector<std::string> ListedRecordNames(HWND container, bool markedOnly);

// The exact member names of the marked records of `container` in the archive `archive` (in
// ArchivePath's form): a listed name that could stand for a control character is asked of the
// archive; what cannot be told is told to the user (owner `owner`) and left out.
std::vector<std::string> ExactMarkedNames(HWND container, const std::string& archive, HWND owner);

// The exact name of the member listed as `shown` in `archive` (ArchivePath's form), with the
// records of the program's container; empty when it cannot be told.
std::optional<std::string> ExactListedName(const std::string& shown, const std::string& archive);

// Tells the user which listed names were left alone, and why.
void ReportUnclearNames(const std::vector<std::string>& unclear, HWND owner);

}  // namespace kelvo
