#include "shell/main_window.h"

#include <memory>
#include <string>

#include "catalogue/comparators.h"
#include "catalogue/container_view.h"
#include "catalogue/listing_thread.h"
#include "platform/core/advanced_control_constants.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/message_boxes.h"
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

void DispatchCommand(HWND client, USHORT id) {
    switch (id) {
        case 1113:
        case 102:
            CloseArchive(client);
            break;
        default:
            break;  // commands of dialogs and windows still to come do nothing yet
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
        SetContainerView(ViewAttributes(view));
        options.setView(view);
        return true;
    }
    switch (id) {
        case 1331:
            StartListing();  // the archiver's own order comes back with a new listing
            options.setSort(CnrSort::kNone);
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
            if (SHORT2FROMMP(mp1) == CN_EMPHASIS) {
                UpdateToolbar();
                UpdateStatusText();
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
        case WM_PAINT:
            PaintMainClient(hwnd);
            return nullptr;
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
        default:
            break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace kelvo
