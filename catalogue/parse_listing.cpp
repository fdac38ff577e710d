#include "catalogue/parse_listing.h"

#include <string>

#include "catalogue/listing_parser.h"
#include "catalogue/listing_thread.h"
#include "catalogue/member_record.h"
#include "catalogue/status_text.h"
#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "platform/services/dos.h"
#include "platform/services/tool_pipe.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/load_text.h"
#include "shell/message_boxes.h"
#include "shell/program_entry.h"
#include "shell/status_line.h"
#include "shell/toolbar.h"

namespace kelvo {

namespace {

constexpr USHORT kSortByName = 1332;
constexpr USHORT kSortByLength = 1333;
constexpr USHORT kSortByDateTime = 1334;

void UnmarkFirstRecord(HWND container) {
    MRESULT first =
        WinSendMsg(container, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
    if (PVOIDFROMMP(first) != nullptr) {
        WinSendMsg(container, CM_SETRECORDEMPHASIS, first, MPFROM2SHORT(FALSE, CRA_SELECTED));
    }
}

void RepaintAllRecords(HWND container) {
    WinSendMsg(container, CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_NOREPOSITION));
}

// Appends one member at the end of the container without repainting.
void InsertMember(HWND container, const ListedMember& member) {
    MemberRecord* record = AllocMemberRecord(container, member.name);
    if (record == nullptr) {
        return;
    }
    FillMemberRecord(*record, member, FileTypeIcons().of(member.kind));
    RECORDINSERT insert{};
    insert.cb = sizeof(RECORDINSERT);
    insert.pRecordOrder = reinterpret_cast<PRECORDCORE>(CMA_END);
    insert.pRecordParent = nullptr;
    insert.fInvalidateRecord = FALSE;
    insert.zOrder = CMA_TOP;
    insert.cRecordsInsert = 1;
    WinSendMsg(container, CM_INSERTRECORD, MPFROMP(&record->core), MPFROMP(&insert));
}

USHORT StandardSortCommand() {
    switch (ProgramSettings().container.sort()) {
        case CnrSort::kName:
            return kSortByName;
        case CnrSort::kLength:
            return kSortByLength;
        case CnrSort::kDateTime:
            return kSortByDateTime;
        default:
            return 0;
    }
}

}  // namespace

void ParseListing(ToolPipe* pipe) {
    const HWND container = AppGlobals.hwndContainer;
    AppGlobals.szStatus.clear();
    InvalidateStatusLine();
    WinSendMsg(container, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, CMA_FREE | CMA_INVALIDATE));

    // The date order is asked once per listing: it cannot change between two of its lines.
    ListingParser parser(static_cast<DateOrder>(QueryDateOrder()));
    const std::string filesInserted = LoadText(3048);
    std::size_t inserted = 0;
    std::string line;
    while (ReadLine(pipe, line)) {
        std::optional<ListedMember> member = parser.feed(line);
        if (!member) {
            continue;
        }
        InsertMember(container, *member);
        ++inserted;
        if (inserted == kProgressStep) {
            // The first members appear at once; the rest when the listing ends.
            UnmarkFirstRecord(container);
            RepaintAllRecords(container);
        }
        if (IsProgressStep(inserted)) {
            AppGlobals.szStatus.set(ProgressStatusText(inserted, filesInserted));
            InvalidateStatusLine();
        }
    }
    pclose(pipe);  // the exit status is not used: the text decides
    const ListingResult result = parser.finish();

    if (!result.tableFound) {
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
        return;
    }

    const StatusStrings strings{LoadText(3028), LoadText(3025), LoadText(3026)};
    AppGlobals.szStatus.set(ListingStatusText(QueryFileSize(AppGlobals.ArchivePath.get()),
                                              result.totalLength, result.totalFiles, strings));
    UpdateToolbar();
    UpdateTitle();
    if (inserted < kProgressStep) {
        UnmarkFirstRecord(container);
    }
    if (USHORT command = StandardSortCommand(); command != 0) {
        WinSendMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(command),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
    }
    RepaintAllRecords(container);
    UpdateStatusText();
}

}  // namespace kelvo
