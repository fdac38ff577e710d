#include "shell/main_window.h"

#include <memory>
#include <string>

#include "catalogue/comparators.h"
#include "catalogue/container_view.h"
#include "catalogue/marking.h"
#include "platform/core/advanced_control_constants.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/window_system.h"
#include "platform/services/beep.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/help_requests.h"
#include "shell/listing_requests.h"
#include "shell/load_text.h"
#include "shell/menu_states.h"
#include "shell/message_boxes.h"
#include "shell/new_archive.h"
#include "shell/open_archive.h"
#include "shell/popup_menus.h"
#include "shell/product_info.h"
#include "shell/program_entry.h"
#include "shell/status_line.h"
#include "shell/toolbar.h"

namespace kelvo {

namespace {

// The client's own data, in its window word.
struct MainWindowData {
    std::string lastOpenDir;  // the folder of the archive last chosen in the Open dialog
};

MainWindowData* DataOf(HWND client) {
    return static_cast<MainWindowData*>(WinQueryWindowPtr(client, QWL_USER));
}

void ReleaseData(HWND client) {
    std::unique_ptr<MainWindowData> data(DataOf(client));
    WinSetWindowPtr(client, QWL_USER, nullptr);
}

void SetFont(HWND hwnd, const std::string& font) {
    WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1),
                    const_cast<char*>(font.c_str()));
}

void CreateMainClient(HWND client) {
    SettingsRecord& settings = ProgramSettings();
    LoadOrCreateSettings(settings, SettingsFilePath(AppGlobals.szIniDir), AskRetry);
    SetFont(client, settings.statuslineFont);

    HWND container =
        WinCreateWindow(client, WC_CONTAINER, nullptr,
                        CCS_EXTENDSEL | CCS_AUTOPOSITION | CCS_READONLY | CCS_MINIRECORDCORE, 0, 0,
                        0, 0, client, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
    AppGlobals.hwndContainer = container;
    SetupContainer(container);

    AppGlobals.pfnPrevClientProc = WinSubclassWindow(client, MainSubclassProc);
    SetFont(container, settings.listboxFont);
    CreateToolbar(client);
    WinSetWindowPtr(client, QWL_USER, std::make_unique<MainWindowData>().release());
}

void RemoveAllRecords(USHORT options) {
    WinSendMsg(AppGlobals.hwndContainer, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, options));
}

void CloseMainClient(HWND client) {
    RemoveAllRecords(CMA_FREE);
    WinSendMsg(AppGlobals.hwndContainer, CM_REMOVEDETAILFIELDINFO, nullptr,
               MPFROM2SHORT(0, CMA_FREE));
    ReleaseData(client);
    WinPostMsg(AppGlobals.hwndListing, WM_CLOSE, nullptr, nullptr);
}

void CloseArchive(HWND client) {
    AbandonListings();
    AppGlobals.ArchivePath.clear();
    if (MainWindowData* data = DataOf(client)) {
        data->lastOpenDir.clear();
    }
    RemoveAllRecords(CMA_FREE | CMA_INVALIDATE);
    AppGlobals.szStatus.clear();
    UpdateToolbar();
    UpdateTitle();
    InvalidateStatusLine();
}

// Deletes the archive file after asking; the archive is closed whether or not it could be.
// No is preselected: Enter must never destroy the whole file.
void DeleteArchive(HWND client) {
    ULONG answer =
        WinMessageBox(HWND_DESKTOP, AppGlobals.hwndFrame, LoadText(3009).c_str(),
                      LoadText(3007).c_str(), 1, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer != MBID_YES) {
        return;
    }
    if (std::string archive = AppGlobals.ArchivePath.get(); !archive.empty()) {
        std::remove(WithoutEnclosingQuotes(archive).c_str());  // a failure is not reported
    }
    WinSendMsg(client, WM_COMMAND, MPFROMSHORT(1113), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

void RunMarkChoice(HWND client, ULONG mode) {
    WinDlgBox(HWND_DESKTOP, client, MarkChoiceDlgProc, 0, 2400, &mode);
    UpdateStatusText();
}

void MarkAllMembers(bool mark) {
    MarkAll(AppGlobals.hwndContainer, mark);
    UpdateStatusText();
}

void DispatchCommand(HWND client, USHORT id) {
    switch (id) {
        case 1111:
        case 100:
            WinDlgBox(HWND_DESKTOP, client, NewArchiveDlgProc, 0, 2400, nullptr);
            break;
        case 1112:
        case 101:
            if (MainWindowData* data = DataOf(client)) {
                OpenArchiveDialog(data->lastOpenDir);
            }
            UpdateTitle();
            StartListing();  // also after Cancel: the archive shown is listed again
            break;
        case 1113:
        case 102:
            CloseArchive(client);
            break;
        case 1114:
            DeleteArchive(client);
            break;
        case 1131:
        case 108:
            MarkAllMembers(true);
            UpdateToolbar();
            break;
        case 1132:
        case 109:
            RunMarkChoice(client, 0);
            UpdateToolbar();
            break;
        case 1133:
        case 110:
            MarkAllMembers(false);
            UpdateToolbar();
            break;
        case 1134:
        case 111:
            RunMarkChoice(client, 1);
            UpdateToolbar();
            break;
        case 112:
            DisplayHelpPanel(5500);
            break;
        case 1144:
            DisplayHelpPanel(0);
            break;
        case 1145:
            WinDlgBox(HWND_DESKTOP, client, ProductInfoDlgProc, 0, 2990, nullptr);
            break;
        default:
            break;  // commands of windows still to come do nothing yet
    }
}

void SortRecords(PFNCNRSORT compare) {
    WinSendMsg(AppGlobals.hwndContainer, CM_SORTRECORD, MPFROMP(reinterpret_cast<void*>(compare)),
               nullptr);
}

// The view and sort commands; true when `id` is one of them.
bool ViewOrSortCommand(USHORT id) {
    ContainerOptions& options = ProgramSettings().container;
    if (id >= 1321 && id <= 1324) {
        CnrView view = static_cast<CnrView>(id - 1321);
        SetContainerView(AppGlobals.hwndContainer, ViewAttributes(view));
        options.setView(view);
        return true;
    }
    switch (id) {
        case 1331:
            options.setSort(CnrSort::kNone);
            StartListing(CnrSort::kNone);  // the archiver's own order comes back with a new listing
            return true;
        case 1332:
            SortRecords(CompareByName);
            options.setSort(CnrSort::kName);
            return true;
        case 1333:
            SortRecords(CompareByLength);
            options.setSort(CnrSort::kLength);
            return true;
        case 1334:
            SortRecords(CompareByDateTime);
            options.setSort(CnrSort::kDateTime);
            return true;
        default:
            return false;
    }
}

}  // namespace

MRESULT MainSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_COMMAND:
            ViewOrSortCommand(SHORT1FROMMP(mp1));
            break;
        case WM_CONTROL:
            switch (SHORT2FROMMP(mp1)) {
                case CN_EMPHASIS:
                    UpdateToolbar();
                    UpdateStatusText();
                    break;
                case CN_ENTER:
                    if (AppGlobals.cViewers > 1) {
                        DosBeep(1000, 300);  // two viewers are open already
                    }
                    break;
                case CN_CONTEXTMENU:
                    ShowContainerPopup(static_cast<PRECORDCORE>(PVOIDFROMMP(mp2)));
                    break;
                case CN_COLUMNTITLECLICK:
                    // The title sorts as the Sort menu does: the same command, the same rule.
                    if (const auto* column = static_cast<const FIELDINFO*>(PVOIDFROMMP(mp2));
                        column != nullptr) {
                        if (USHORT command = SortCommandForColumn(*column); command != 0) {
                            WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(command),
                                       MPFROM2SHORT(CMDSRC_OTHER, FALSE));
                        }
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return AppGlobals.pfnPrevClientProc(hwnd, msg, mp1, mp2);
}

MRESULT MainWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            CreateMainClient(hwnd);
            break;
        case WM_SIZE:
            LayoutToolbar(SHORT2FROMMP(mp2));
            break;
        case WM_PAINT:
            PaintMainClient(hwnd);
            return nullptr;
        case WM_INITMENU:
            InitMenuItems(SHORT1FROMMP(mp1), HWNDFROMMP(mp2));
            break;
        case HM_QUERY_KEYS_HELP:
            return MRFROMSHORT(5600);  // the keys-help panel
        case WM_PRESPARAMCHANGED:
            WinInvalidateRect(hwnd, nullptr, FALSE);
            break;
        case WM_CLOSE:
            CloseMainClient(hwnd);
            break;
        case WM_DESTROY:
            ReleaseData(hwnd);  // when the window goes without being closed first
            break;
        case WM_COMMAND:
            DispatchCommand(hwnd, SHORT1FROMMP(mp1));
            break;
        case UM_RELIST:
            StartListing();
            break;
        case UM_LISTINGPROGRESS:
        case UM_LISTINGDONE:
        case UM_LISTINGWITHDRAWN:
            HandleListingReport(msg, mp1, mp2);
            return nullptr;
        default:
            break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace kelvo
