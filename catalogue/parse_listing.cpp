#include "catalogue/parse_listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/comparators.h"
#include "catalogue/listing_messages.h"
#include "catalogue/listing_parser.h"
#include "catalogue/listing_thread.h"
#include "catalogue/member_record.h"
#include "catalogue/status_text.h"
#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "platform/services/dos.h"
#include "platform/services/tool_pipe.h"
#include "resources/resource_ids.h"

namespace kelvo {

namespace {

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

void RemoveAllRecords(HWND container) {
    WinSendMsg(container, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, CMA_FREE | CMA_INVALIDATE));
}

}  // namespace

bool ParseListing(ToolPipe* pipe, const ListingLinks& links, ULONG number, CnrSort sort,
                  const std::function<bool()>& unchanged) {
    // A listing abandoned on the main thread (Close, New, a newer listing) is stopped and
    // dropped. It is checked after each step that shows something:
    // the main thread empties the window after it raised the number, so a step that landed after
    // that emptying is seen here and taken back.
    const HWND container = links.container;
    const auto current = [&links, number] { return *links.newest == number; };
    const auto withdraw = [&] {
        RemoveAllRecords(container);
        WinSendMsg(links.reportTo, UM_LISTINGWITHDRAWN, MPFROMLONG(number), nullptr);
    };
    const auto drop = [&](bool showedSomething) {
        ToolStop(pipe);
        if (showedSomething) {
            withdraw();
        }
    };
    if (!current()) {
        drop(false);
        return true;
    }

    WinSendMsg(links.reportTo, UM_LISTINGPROGRESS, MPFROMLONG(number), MPFROMLONG(0));
    RemoveAllRecords(container);

    // The date order is asked once per listing: it cannot change between two of its lines.
    ListingParser parser(QueryDateOrder());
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
            WinSendMsg(links.reportTo, UM_LISTINGPROGRESS, MPFROMLONG(number),
                       MPFROMLONG(static_cast<ULONG>(inserted)));
        }
    };
    std::string line;
    while (ReadLine(pipe, line)) {
        if (std::optional<ListedMember> member = parser.feed(line)) {
            group.push_back(std::move(*member));
            if (group.size() == kProgressStep) {
                if (!current()) {
                    drop(true);
                    return true;
                }
                insertGroup();
            }
        }
    }
    insertGroup();
    ToolClose(pipe);  // the exit status is not used: the text decides
    if (!current()) {
        withdraw();
        return true;
    }
    if (unchanged && !unchanged()) {
        // Replaced or deleted while it was read: what was shown may be neither the old archive
        // nor the new one.
        withdraw();
        return false;
    }
    const ListingReport report{parser.finish(), sort};
    if (report.result.tableFound) {
        if (inserted < kProgressStep) {
            UnmarkFirstRecord(container);
        }
        SortMembers(container, sort);
        // No repaint of all records here: the container shows appended records by itself, and
        // asking it to redraw them all would send every row to the screen once more.
    }
    WinSendMsg(links.reportTo, UM_LISTINGDONE, MPFROMLONG(number), MPFROMP(&report));
    if (report.result.tableFound && !current()) {
        withdraw();
    }
    return true;
}

void RefuseListing(const ListingLinks& links, ULONG number, const std::string& message) {
    if (*links.newest != number) {
        return;  // abandoned: nothing to show
    }
    WinSendMsg(links.reportTo, UM_LISTINGPROGRESS, MPFROMLONG(number), MPFROMLONG(0));
    RemoveAllRecords(links.container);
    ListingReport report;
    report.result.outcome = ListingResult::Outcome::GivenUp;
    report.result.showMessage = true;
    report.result.message = message;
    WinSendMsg(links.reportTo, UM_LISTINGDONE, MPFROMLONG(number), MPFROMP(&report));
}

}  // namespace kelvo
