/*
 * Walks the container's records, either all of them or only the selected ones, and collects their
 * listed names. It then turns those names into exact member names, asking the archive about each
 * listed name that is unclear. Names that still cannot be told are shown to the user in one
 * warning box.
 */
#include "operations/member_records.h"

#include "catalogue/member_record.h"
#include "platform/core/container_api.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/load_text.h"
#include "shell/program_entry.h"

namespace kelvo {

namespace {

// The unclear names listed in the message, at most; the rest are counted.
constexpr std::size_t kUnclearShown = 10;

}  // namespace

PRECORDCORE NextMemberRecord(HWND container, PRECORDCORE after, bool markedOnly) {
    // Marked records are found through their selected emphasis, starting at CMA_FIRST when there
    // is no previous record. All records go by item order, with CMA_FIRST first and then CMA_NEXT.
    if (markedOnly) {
        return static_cast<PRECORDCORE>(PVOIDFROMMP(WinSendMsg(
            container, CM_QUERYRECORDEMPHASIS,
            after == nullptr ? MPFROMLONG(CMA_FIRST) : MPFROMP(after), MPFROMSHORT(CRA_SELECTED))));
    }
    return static_cast<PRECORDCORE>(PVOIDFROMMP(
        WinSendMsg(container, CM_QUERYRECORD, MPFROMP(after),
                   MPFROM2SHORT(after == nullptr ? CMA_FIRST : CMA_NEXT, CMA_ITEMORDER))));
}

std::vector<std::string> ListedRecordNames(HWND container, bool markedOnly) {
    std::vector<std::string> names;
    for (PRECORDCORE record = NextMemberRecord(container, nullptr, markedOnly); record != nullptr;
         record = NextMemberRecord(container, record, markedOnly)) {
        names.emplace_back(AsMember(record)->szName());
    }
    return names;
}

namespace {

ExactMemberNames ExactNamesIn(HWND container, const std::string& archive,
                              const std::vector<std::string>& shown) {
    // The archive path loses its enclosing quotes before the archive is asked. The full name list
    // is passed as a callable, so it is built only if ExactNamesOf calls it.
    const std::string path = WithoutEnclosingQuotes(archive);
    return ExactNamesOf(
        shown, [container] { return ListedRecordNames(container, false); },
        [&path](const std::string& name) { return ArchiveHoldsMember(path, name); });
}

}  // namespace

std::vector<std::string> ExactMarkedNames(HWND container, const std::string& archive, HWND owner) {
    ExactMemberNames exact = ExactNamesIn(container, archive, ListedRecordNames(container, true));
    ReportUnclearNames(exact.unclear, owner);
    return std::move(exact.names);
}

std::optional<std::string> ExactListedName(const std::string& shown, const std::string& archive) {
    ExactMemberNames exact = ExactNamesIn(AppGlobals.hwndContainer, archive, {shown});
    // No exact name comes back when the single listed name cannot be told, so nothing is returned
    // rather than a guess.
    if (exact.names.empty()) {
        return std::nullopt;
    }
    return std::move(exact.names.front());
}

void ReportUnclearNames(const std::vector<std::string>& unclear, HWND owner) {
    if (unclear.empty()) {
        return;
    }
    std::string text = LoadText(text_id::kUnclearNames);
    // With 13 unclear names, the box lists the first 10 and then one line counting the other 3.
    for (std::size_t i = 0; i < unclear.size() && i < kUnclearShown; ++i) {
        text += "\n" + unclear[i];
    }
    if (unclear.size() > kUnclearShown) {
        text += "\n" + LoadText(text_id::kMoreLinesBefore) +
                std::to_string(unclear.size() - kUnclearShown) + LoadText(text_id::kMoreLinesAfter);
    }
    WinMessageBox(HWND_DESKTOP, owner, text.c_str(), LoadText(text_id::kAttentionTitle).c_str(), 1,
                  MB_OK | MB_WARNING);
}

}  // namespace kelvo
