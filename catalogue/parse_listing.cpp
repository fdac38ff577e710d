#include "catalogue/parse_listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/listing_parser.h"
#include "catalogue/listing_thread.h"
#include "catalogue/member_record.h"
#include "catalogue/status_text.h"
#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "platform/services/dos.h"
#include "platform/services/tool_pipe.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/load_text.h"
#include "shell/message_boxes.h"
#include "shell/program_entry.h"
#include "shell/status_line.h"
#include "shell/toolbar.h"

namespace kelvo {

namespace {

constexpr USHORT kSortByName = menu_id::kSortByName;
constexpr USHORT kSortByLength = menu_id::kSortByLength;
constexpr USHORT kSortByDateTime = menu_id::kSortByDateTime;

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

// Appends members at the end of the container without repainting: one allocation and one
// insertion for the whole group, so that a long listing costs two messages to the main thread
// per group rather than per member.
void InsertMembers(HWND container, const std::vector<ListedMember>& members) {
    if (members.empty()) {
        return;
    }
    std::size_t longest = 0;
    for (const ListedMember& m : members) {
        longest = std::max(longest, m.name.size());
    }
    auto* first = static_cast<PRECORDCORE>(PVOIDFROMMP(
        WinSendMsg(container, CM_ALLOCRECORD, MPFROMLONG(MemberRecordExtraBytes(longest)),
                   MPFROMLONG(static_cast<ULONG>(members.size())))));
    PRECORDCORE record = first;
    for (const ListedMember& m : members) {
        if (record == nullptr) {
            return;
        }
        FillMemberRecord(*AsMember(record), m, FileTypeIcons().of(m.kind));
        record = record->preccNextRecord;
    }
    RECORDINSERT insert{};
    insert.cb = sizeof(RECORDINSERT);
    insert.pRecordOrder = reinterpret_cast<PRECORDCORE>(CMA_END);
    insert.pRecordParent = nullptr;
    insert.fInvalidateRecord = FALSE;
    insert.zOrder = CMA_TOP;
    insert.cRecordsInsert = static_cast<ULONG>(members.size());
    WinSendMsg(container, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&insert));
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

void ShowNothingListed() {
    WinSendMsg(AppGlobals.hwndContainer, CM_REMOVERECORD, nullptr,
               MPFROM2SHORT(0, CMA_FREE | CMA_INVALIDATE));
    AppGlobals.szStatus.clear();
    UpdateToolbar();
    InvalidateStatusLine();
}

void ParseListing(ToolPipe* pipe, ULONG generation) {
    // A listing abandoned on the main thread (Close, New, a newer listing) is read to its end,
    // so that its command ends, and dropped. It is checked after each step that shows something:
    // the main thread empties the window after it raised the number, so a step that landed after
    // that emptying is seen here and taken back.
    const auto current = [generation] { return AppGlobals.listingGeneration == generation; };
    const auto drop = [pipe](bool showedSomething) {
        std::string rest;
        while (ReadLine(pipe, rest)) {
        }
        pclose(pipe);
        if (showedSomething) {
            ShowNothingListed();
        }
    };
    if (!current()) {
        drop(false);
        return;
    }

    const HWND container = AppGlobals.hwndContainer;
    AppGlobals.szStatus.clear();
    InvalidateStatusLine();
    WinSendMsg(container, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, CMA_FREE | CMA_INVALIDATE));

    // The date order is asked once per listing: it cannot change between two of its lines.
    ListingParser parser(static_cast<DateOrder>(QueryDateOrder()));
    const std::string filesInserted = LoadText(text_id::kFilesInserted);
    std::size_t inserted = 0;
    std::vector<ListedMember> group;
    group.reserve(kProgressStep);
    // Members go in by groups of one progress step: the first group appears at once, and the
    // status line counts up with each.
    auto insertGroup = [&] {
        if (group.empty()) {
            return;
        }
        InsertMembers(container, group);
        inserted += group.size();
        group.clear();
        if (inserted == kProgressStep) {
            UnmarkFirstRecord(container);
            RepaintAllRecords(container);
        }
        if (IsProgressStep(inserted)) {
            AppGlobals.szStatus.set(ProgressStatusText(inserted, filesInserted));
            InvalidateStatusLine();
        }
    };
    std::string line;
    while (ReadLine(pipe, line)) {
        if (std::optional<ListedMember> member = parser.feed(line)) {
            group.push_back(std::move(*member));
            if (group.size() == kProgressStep) {
                if (!current()) {
                    drop(true);
                    return;
                }
                insertGroup();
            }
        }
    }
    insertGroup();
    pclose(pipe);  // the exit status is not used: the text decides
    if (!current()) {
        ShowNothingListed();
        return;
    }
    const ListingResult result = parser.finish();

    if (!result.tableFound) {
        AppGlobals.szStatus.clear();
        if (result.outcome == ListingResult::Outcome::GivenUp) {
            // Forgotten on the main thread, and only when no other archive was chosen since.
            WinSendMsg(AppGlobals.hwndClient, UM_GIVEUPARCHIVE, MPFROMLONG(generation), nullptr);
        }
        if (result.showMessage && current()) {
            ShowErrorBox(result.message);
        }
        UpdateToolbar();
        UpdateTitle();
        InvalidateStatusLine();
        return;
    }

    const StatusStrings strings{LoadText(text_id::kBytesArchiveSize), LoadText(text_id::kBytesIn),
                                LoadText(text_id::kFilesEnd)};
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
    // No repaint of all records here: the container shows appended records by itself, and
    // asking it to redraw them all would send every row to the screen once more.
    UpdateStatusText();
    if (!current()) {
        ShowNothingListed();
    }
}

}  // namespace kelvo
