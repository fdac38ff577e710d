/*
 * Marks or unmarks records in the main window's container: either all of them, or those whose name
 * holds a text the user types into the mark-choice dialog. MarkAll walks the records in item
 * order, and MarkMatches lets the container's string search find each match; both set or clear
 * CRA_SELECTED one record at a time under a wait pointer. From WM_INITDLG on, the dialog keeps its
 * mode in its QWL_USER word and uses it for its title, its help panel and the choice made on OK.
 */
#include "catalogue/marking.h"

#include <string>

#include "platform/core/constants.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/resources_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"

namespace kelvo {

namespace {

constexpr USHORT kEntry = dialog_id::kNameEntryField;
constexpr USHORT kLabel = dialog_id::kNameEntryLabel;
constexpr USHORT kCaseSensitive = dialog_id::kNameEntryCaseSensitive;
// The entry field's text limit; EntryText's buffer holds this many characters plus the terminator.
constexpr ULONG kSearchLimit = 50;

// Shows the wait pointer while it lives.
class WaitPointer {
  public:
    // The arrow is fetched before the wait pointer is set, so the destructor puts the system arrow
    // back, whatever pointer was showing before.
    WaitPointer() : arrow_(WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE)) {
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    }
    ~WaitPointer() { WinSetPointer(HWND_DESKTOP, arrow_); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;

  private:
    HPOINTER arrow_;
};

PRECORDCORE AsRecord(MRESULT r) {
    return static_cast<PRECORDCORE>(PVOIDFROMMP(r));
}

void SetMark(HWND container, PRECORDCORE record, bool mark) {
    WinSendMsg(container, CM_SETRECORDEMPHASIS, MPFROMP(record),
               MPFROM2SHORT(mark ? TRUE : FALSE, CRA_SELECTED));
}

// True when the text holds any character other than a blank: "  " gives false, " a" gives true.
bool HoldsNonBlank(const std::string& text) {
    return text.find_first_not_of(' ') != std::string::npos;
}

std::string TableText(HWND hwnd, ULONG id) {
    char text[200] = "";  // the longest text of the table fits
    WinLoadString(WinQueryAnchorBlock(hwnd), 0, id, sizeof text, text);
    return text;
}

// The container the dialog marks in: its owner's, which the owner holds as FID_CLIENT.
HWND ContainerOf(HWND dialog) {
    return WinWindowFromID(WinQueryWindow(dialog, QW_OWNER), FID_CLIENT);
}

std::string EntryText(HWND dialog) {
    char text[kSearchLimit + 1] = "";
    WinQueryDlgItemText(dialog, kEntry, sizeof text, text);
    return text;
}

}  // namespace

void MarkAll(HWND container, bool mark) {
    WaitPointer wait;
    PRECORDCORE record = AsRecord(
        WinSendMsg(container, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
    while (record != nullptr) {
        SetMark(container, record, mark);
        record = AsRecord(WinSendMsg(container, CM_QUERYRECORD, MPFROMP(record),
                                     MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER)));
    }
}

void MarkMatches(HWND container, const char* text, bool caseSensitive, bool mark) {
    {
        WaitPointer wait;
        SEARCHSTRING search{};
        search.cb = sizeof search;
        search.pszSearch = const_cast<char*>(text);
        // fsPrefix FALSE makes the match a substring anywhere in the text, not only at its start;
        // usView CV_DETAIL searches the detail view's texts.
        search.fsPrefix = FALSE;
        search.fsCaseSensitive = caseSensitive ? TRUE : FALSE;
        search.usView = CV_DETAIL;
        PRECORDCORE record = AsRecord(
            WinSendMsg(container, CM_SEARCHSTRING, MPFROMP(&search), MPFROMLONG(CMA_FIRST)));
        while (record != nullptr) {
            SetMark(container, record, mark);
            // Each further search starts after the record just marked; a null result means there
            // are no more matches.
            record =
                AsRecord(WinSendMsg(container, CM_SEARCHSTRING, MPFROMP(&search), MPFROMP(record)));
        }
    }
}

MRESULT MarkChoiceDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            const ULONG mode = mp2 != nullptr ? *static_cast<const ULONG*>(PVOIDFROMMP(mp2)) : 0;
            WinSetWindowULong(hwnd, QWL_USER, mode);
            // The title id is offset by the mode: mode 1 takes the text right after
            // kMarkChoiceTitle.
            WinSetWindowText(hwnd, TableText(hwnd, text_id::kMarkChoiceTitle + mode).c_str());
            WinSetDlgItemText(hwnd, kLabel, TableText(hwnd, text_id::kSearchLabel).c_str());
            WinSendDlgItemMsg(hwnd, kEntry, EM_SETTEXTLIMIT, MPFROMSHORT(kSearchLimit), nullptr);
            WinShowWindow(WinWindowFromID(hwnd, kCaseSensitive), TRUE);
            return nullptr;
        }
        case WM_CONTROL:
            // OK is enabled only while the entry holds a non-blank character, so it stays disabled
            // for an entry of blanks.
            if (SHORT1FROMMP(mp1) == kEntry && SHORT2FROMMP(mp1) == EN_CHANGE) {
                WinEnableControl(hwnd, DID_OK, HoldsNonBlank(EntryText(hwnd)) ? TRUE : FALSE);
            }
            return nullptr;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case DID_OK: {
                    const std::string text = EntryText(hwnd);
                    const bool caseSensitive =
                        LONGFROMMR(WinSendDlgItemMsg(hwnd, kCaseSensitive, BM_QUERYCHECK, nullptr,
                                                     nullptr)) != 0;
                    // Mode 0 marks the matches; any other mode unmarks them.
                    const bool mark = WinQueryWindowULong(hwnd, QWL_USER) == 0;
                    // The dialog is dismissed before the search so that it is hidden while the
                    // marking runs; its window still exists, so ContainerOf can still reach the
                    // owner.
                    WinDismissDlg(hwnd, 1);
                    MarkMatches(ContainerOf(hwnd), text.c_str(), caseSensitive, mark);
                    return nullptr;
                }
                case DID_CANCEL:
                    WinDismissDlg(hwnd, 1);
                    return nullptr;
                default:
                    return nullptr;
            }
        case WM_HELP:
            // The help panel is offset by twice the mode: mode 1 shows kMarkChoice + 2.
            WinSendMsg(WinQueryHelpInstance(hwnd), HM_DISPLAY_HELP,
                       MPFROMSHORT(static_cast<USHORT>(panel_id::kMarkChoice +
                                                       2 * WinQueryWindowULong(hwnd, QWL_USER))),
                       MPFROMSHORT(HM_RESOURCEID));
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
