/*
 * Builds, routes and tears down the main client window. MainWndProc is the class procedure. During
 * WM_CREATE, CreateMainClient loads the settings, makes the container, toolbar and window data,
 * and subclasses the client with MainSubclassProc. From then on every message passes through the
 * subclass first and then, through AppGlobals.pfnPrevClientProc, through MainWndProc and the
 * default procedure, so WM_COMMAND reaches RunCommand twice, once per Stage. WM_CLOSE frees the
 * container's records and the window data and ends the listing window, viewers and comment editor;
 * WM_DESTROY releases the data again for a window destroyed without WM_CLOSE.
 */
#include "shell/main_window.h"

#include <memory>
#include <string>

#include "catalogue/comparators.h"
#include "catalogue/container_view.h"
#include "catalogue/marking.h"
#include "comment/comment_editor.h"
#include "comment/comment_text.h"
#include "dragdrop/drag_out.h"
#include "dragdrop/drop_in.h"
#include "operations/add_command.h"
#include "operations/extract_files.h"
#include "platform/core/advanced_control_constants.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/drag_api.h"
#include "platform/core/help_api.h"
#include "platform/core/window_system.h"
#include "platform/services/beep.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/command_table.h"
#include "shell/help_requests.h"
#include "shell/listing_requests.h"
#include "shell/load_text.h"
#include "shell/main_window_data.h"
#include "shell/menu_states.h"
#include "shell/message_boxes.h"
#include "shell/new_archive.h"
#include "shell/open_archive.h"
#include "shell/popup_menus.h"
#include "shell/product_info.h"
#include "shell/program_entry.h"
#include "shell/status_line.h"
#include "shell/toolbar.h"
#include "shell/window_hints.h"
#include "viewer/member_text.h"
#include "viewer/member_viewer.h"

namespace kelvo {

namespace {

// Takes ownership of the window word's MainWindowData so it is deleted on return, then clears the
// word. A second call finds nullptr and deletes nothing, which lets both WM_CLOSE and WM_DESTROY
// call it.
void ReleaseData(HWND client) {
    std::unique_ptr<MainWindowData> data(DataOf(client));
    WinSetWindowPtr(client, QWL_USER, nullptr);
}

// The length passed counts the terminating NUL, so "10.Helv" (7 characters) is sent as 8 bytes.
void SetFont(HWND hwnd, const std::string& font) {
    WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1),
                    const_cast<char*>(font.c_str()));
}

// Runs during WM_CREATE, so the settings are loaded before KelvoMain reads the saved window place.
// The window data is stored last, so DataOf returns nullptr for anything that runs before that
// step, the toolbar's creation included.
void CreateMainClient(HWND client) {
    SettingsRecord& settings = ProgramSettings();
    // A settings file that cannot be read or written is offered to the user again through
    // AskRetry.
    LoadOrCreateSettings(settings, SettingsFilePath(AppGlobals.szIniDir), AskRetry);
    SetFont(client, settings.statuslineFont);

    HWND container =
        WinCreateWindow(client, WC_CONTAINER, nullptr,
                        CCS_EXTENDSEL | CCS_AUTOPOSITION | CCS_READONLY | CCS_MINIRECORDCORE, 0, 0,
                        0, 0, client, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
    AppGlobals.hwndContainer = container;
    SetupContainer(container);
    WinSetWindowHints(container, ContainerHints());

    // Keeps the procedure being replaced, MainWndProc, so that MainSubclassProc can hand every
    // message on to it.
    AppGlobals.pfnPrevClientProc = WinSubclassWindow(client, MainSubclassProc);
    SetFont(container, settings.listboxFont);
    CreateToolbar(client);
    WinSetWindowPtr(client, QWL_USER, std::make_unique<MainWindowData>().release());
}

void RemoveAllRecords(USHORT options) {
    // A null record pointer with a count of 0 removes every record; `options` decides whether they
    // are also freed.
    WinSendMsg(AppGlobals.hwndContainer, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, options));
}

void CloseMainClient(HWND client) {
    // Records and detail columns are freed while the container still exists, before the window
    // data and the helper windows go.
    RemoveAllRecords(CMA_FREE);
    WinSendMsg(AppGlobals.hwndContainer, CM_REMOVEDETAILFIELDINFO, nullptr,
               MPFROM2SHORT(0, CMA_FREE));
    ReleaseData(client);
    // Posted, so closing the main client does not wait for the listing window to handle it.
    WinPostMsg(AppGlobals.hwndListing, WM_CLOSE, nullptr, nullptr);
    // Open viewers and the comment editor end with the program, unasked.
    EndViewers();
    EndCommentEditor();
}

}  // namespace

MRESULT MainSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_COMMAND:
            // The subclass sees each command first; the same command then reaches MainWndProc with
            // Stage::kWindow through the call at the end.
            RunCommand(hwnd, SHORT1FROMMP(mp1), Stage::kSubclass);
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
                    } else {
                        StartViewer(hwnd);
                    }
                    break;
                case CN_CONTEXTMENU:
                    ShowContainerPopup(static_cast<PRECORDCORE>(PVOIDFROMMP(mp2)));
                    break;
                case CN_DRAGOVER:
                    // Drag answers are returned at once: the previous procedure never sees
                    // CN_DRAGOVER, CN_INITDRAG or DM_RENDER.
                    return AnswerDragOver(hwnd, static_cast<const CNRDRAGINFO*>(PVOIDFROMMP(mp2)));
                case CN_DROP:
                    AcceptDrop(hwnd, static_cast<const CNRDRAGINFO*>(PVOIDFROMMP(mp2)));
                    break;
                case CN_DROPHELP:
                    DisplayHelpPanel(panel_id::kDropping);
                    break;
                case CN_INITDRAG:
                    // BeginDragOut's result is returned to the container as the answer to
                    // CN_INITDRAG.
                    return MRFROMLONG(static_cast<ULONG>(BeginDragOut(hwnd)));
                case CN_COLUMNTITLECLICK:
                    // The title sorts as the Sort menu does: the same command, the same rule.
                    if (const auto* column = static_cast<const FIELDINFO*>(PVOIDFROMMP(mp2));
                        column != nullptr) {
                        // A column without a sort command gives 0 and the click is ignored. The
                        // command is posted so the sort runs after the container's notification
                        // has returned.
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
        case DM_DISCARDOBJECT:
            DosBeep(100, 100);  // nothing is discarded
            break;
        case DM_RENDER:
            return RenderDraggedMembers(hwnd, static_cast<PDRAGTRANSFER>(PVOIDFROMMP(mp1)));
        case DM_ENDCONVERSATION:
            EndDragConversation(hwnd);
            break;
        case UM_EXTRACTTO:
            ExtractToFolder(hwnd, mp1);
            break;
        default:
            break;
    }
    // Every message not returned above, handled ones included, goes on to MainWndProc.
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
            // PaintMainClient has done the whole paint, so the default procedure is not called.
            return nullptr;
        case WM_INITMENU:
            InitMenuItems(SHORT1FROMMP(mp1), HWNDFROMMP(mp2));
            break;
        case HM_QUERY_KEYS_HELP:
            // Answers the help manager's request for the keys help panel.
            return MRFROMSHORT(panel_id::kKeys);
        case WM_PRESPARAMCHANGED:
            // The status line is drawn, not a control, so a changed font or colour only shows
            // after the whole client is repainted.
            WinInvalidateRect(hwnd, nullptr, FALSE);
            break;
        case WM_CLOSE:
            CloseMainClient(hwnd);
            // Falls through to the default procedure, which posts WM_QUIT and so ends KelvoMain's
            // message loop.
            break;
        case WM_DESTROY:
            ReleaseData(hwnd);  // when the window goes without being closed first
            break;
        case WM_COMMAND:
            RunCommand(hwnd, SHORT1FROMMP(mp1), Stage::kWindow);
            break;
        case UM_RELIST:
            StartListing();
            break;
        case UM_ADDDROPPED:
            AddDroppedFiles(
                std::unique_ptr<AddDropList>(static_cast<AddDropList*>(PVOIDFROMMP(mp1))));
            return nullptr;
        case UM_VIEWMEMBER:
            ServeMemberText(mp1);
            break;
        case UM_READCOMMENT:
            ServeReadComment(mp1);
            break;
        case UM_WRITECOMMENT:
            ServeWriteComment(mp1, mp2);
            break;
        case UM_LISTINGPROGRESS:
        case UM_LISTINGDONE:
        case UM_LISTINGWITHDRAWN:
            // All three listing reports go to one handler, which tells them apart by the message
            // number.
            HandleListingReport(msg, mp1, mp2);
            return nullptr;
        default:
            break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace kelvo
