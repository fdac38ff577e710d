#include "shell/listing_requests.h"

#include <string>

#include "catalogue/comparators.h"
#include "catalogue/listing_messages.h"
#include "catalogue/listing_thread.h"
#include "catalogue/status_text.h"
#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "platform/services/dos.h"
#include "platform/services/path_kind.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/load_text.h"
#include "shell/message_boxes.h"
#include "shell/program_entry.h"
#include "shell/status_line.h"
#include "shell/toolbar.h"

namespace kelvo {

namespace {

constexpr const char* kNotAFile =
    "Kelvo opens archives that are files. This is a folder, a device or a named pipe: ";

bool FileExists(const std::string& archive) {
    FILESTATUS3 status;
    return DosQueryPathInfo(WithoutEnclosingQuotes(archive).c_str(), FIL_STANDARD, &status,
                            sizeof status) == NO_ERROR;
}

// The container, status line and toolbar show no members.
void ShowNothingListed() {
    WinSendMsg(AppGlobals.hwndContainer, CM_REMOVERECORD, nullptr,
               MPFROM2SHORT(0, CMA_FREE | CMA_INVALIDATE));
    AppGlobals.szStatus.clear();
    UpdateToolbar();
    InvalidateStatusLine();
}

void ShowProgress(ULONG inserted) {
    if (inserted == 0) {
        AppGlobals.szStatus.clear();
    } else {
        AppGlobals.szStatus.set(ProgressStatusText(inserted, LoadText(text_id::kFilesInserted)));
    }
    InvalidateStatusLine();
}

void ShowListed(const ListingReport& report) {
    const ListingResult& result = report.result;
    const StatusStrings strings{LoadText(text_id::kBytesArchiveSize), LoadText(text_id::kBytesIn),
                                LoadText(text_id::kFilesEnd)};
    AppGlobals.szStatus.set(ListingStatusText(QueryFileSize(AppGlobals.ArchivePath.get()),
                                              result.totalLength, result.totalFiles, strings));
    UpdateToolbar();
    UpdateTitle();
    // A sort command chosen while the members came in sorted only those there were: the whole
    // list follows the newest choice.
    const CnrSort chosen = ProgramSettings().container.sort();
    if (chosen != report.sort) {
        SortMembers(AppGlobals.hwndContainer, chosen);
    }
    UpdateStatusText();
    if (result.showMessage) {
        ShowErrorBox(result.message);  // why the list may not be whole
    }
}

// No member table: an empty archive stays open, anything else is given up; the archiver's text
// is shown unless it only said the archive is empty.
void ShowNoTable(const ListingResult& result) {
    AppGlobals.szStatus.clear();
    if (result.outcome == ListingResult::Outcome::GivenUp) {
        AppGlobals.ArchivePath.clear();
    }
    if (result.showMessage) {
        ShowErrorBox(result.message);
    }
    UpdateToolbar();
    UpdateTitle();
    InvalidateStatusLine();
}

}  // namespace

ULONG AbandonListings() {
    return ++AppGlobals.listingGeneration;
}

void StartListing() {
    StartListing(ProgramSettings().container.sort());
}

void StartListing(CnrSort standardOrder) {
    const std::string archive = AppGlobals.ArchivePath.get();
    if (archive.empty()) {
        return;
    }
    const ULONG number = AbandonListings();
    if (archive == AppGlobals.szNewArchive.get() && !FileExists(archive)) {
        // Named by New and not written yet: the archiver would not find it.
        ShowNothingListed();
        return;
    }
    ListingRequest request{archive, number, standardOrder, ""};
    const std::string path = WithoutEnclosingQuotes(archive);
    if (const PathKind kind = QueryPathKind(path);
        kind == PathKind::Folder || kind == PathKind::Special) {
        // The archiver would say it cannot find a folder, and would wait for ever to read a
        // named pipe.
        request.refusal = kNotAFile + path;
    }
    StartListingCommand(AppGlobals.hwndListing, request);
}

void HandleListingReport(ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == UM_LISTINGWITHDRAWN) {
        // The records are gone whichever listing took them back.
        AppGlobals.szStatus.clear();
        UpdateToolbar();
        InvalidateStatusLine();
        return;
    }
    if (LONGFROMMP(mp1) != AppGlobals.listingGeneration) {
        return;  // abandoned since: the window shows something else now
    }
    if (msg == UM_LISTINGPROGRESS) {
        ShowProgress(LONGFROMMP(mp2));
        return;
    }
    if (msg == UM_LISTINGDONE) {
        const auto& report = *static_cast<const ListingReport*>(PVOIDFROMMP(mp2));
        if (report.result.tableFound) {
            ShowListed(report);
        } else {
            ShowNoTable(report.result);
        }
    }
}

}  // namespace kelvo
