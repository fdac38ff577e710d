#include "catalogue/marking.h"

#include <string>

#include "platform/core/constants.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/help_requests.h"
#include "shell/load_text.h"
#include "shell/status_line.h"

namespace kelvo {

namespace {

constexpr USHORT kEntry = dialog_id::kNameEntryField;
constexpr USHORT kLabel = dialog_id::kNameEntryLabel;
constexpr USHORT kCaseSensitive = dialog_id::kNameEntryCaseSensitive;
constexpr ULONG kSearchLimit = 50;

// Shows the wait pointer while it lives.
class WaitPointer {
  public:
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

bool HoldsNonBlank(const std::string& text) {
    return text.find_first_not_of(' ') != std::string::npos;
}

std::string EntryText(HWND dialog) {
    char text[kSearchLimit + 1] = "";
    WinQueryDlgItemText(dialog, kEntry, sizeof text, text);
    return text;
}

}  // namespace

void MarkAll(bool mark) {
    const HWND container = AppGlobals.hwndContainer;
    {
        WaitPointer wait;
        PRECORDCORE record = AsRecord(
            WinSendMsg(container, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
        while (record != nullptr) {
            SetMark(container, record, mark);
            record = AsRecord(WinSendMsg(container, CM_QUERYRECORD, MPFROMP(record),
                                         MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER)));
        }
        UpdateStatusText();
    }
}

void MarkMatches(const char* text, bool caseSensitive, bool mark) {
    const HWND container = AppGlobals.hwndContainer;
    {
        WaitPointer wait;
        SEARCHSTRING search{};
        search.cb = sizeof search;
        search.pszSearch = const_cast<char*>(text);
        search.fsPrefix = FALSE;
        search.fsCaseSensitive = caseSensitive ? TRUE : FALSE;
        search.usView = CV_DETAIL;
        PRECORDCORE record = AsRecord(
            WinSendMsg(container, CM_SEARCHSTRING, MPFROMP(&search), MPFROMLONG(CMA_FIRST)));
        while (record != nullptr) {
            SetMark(container, record, mark);
            record =
                AsRecord(WinSendMsg(container, CM_SEARCHSTRING, MPFROMP(&search), MPFROMP(record)));
        }
    }
    UpdateStatusText();
}

MRESULT MarkChoiceDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            const ULONG mode = mp2 != nullptr ? *static_cast<const ULONG*>(PVOIDFROMMP(mp2)) : 0;
            WinSetWindowULong(hwnd, QWL_USER, mode);
            WinSetWindowText(hwnd, LoadText(text_id::kMarkChoiceTitle + mode).c_str());
            WinSetDlgItemText(hwnd, kLabel, LoadText(text_id::kSearchLabel).c_str());
            WinSendDlgItemMsg(hwnd, kEntry, EM_SETTEXTLIMIT, MPFROMSHORT(kSearchLimit), nullptr);
            WinShowWindow(WinWindowFromID(hwnd, kCaseSensitive), TRUE);
            return nullptr;
        }
        case WM_CONTROL:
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
                    const bool mark = WinQueryWindowULong(hwnd, QWL_USER) == 0;
                    WinDismissDlg(hwnd, 1);
                    MarkMatches(text.c_str(), caseSensitive, mark);
                    return nullptr;
                }
                case DID_CANCEL:
                    WinDismissDlg(hwnd, 1);
                    return nullptr;
                default:
                    return nullptr;
            }
        case WM_HELP:
            DisplayHelpPanel(static_cast<USHORT>(panel_id::kMarkChoice +
                                                 2 * WinQueryWindowULong(hwnd, QWL_USER)));
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
