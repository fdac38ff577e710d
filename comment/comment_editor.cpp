/*
 * Runs the comment editor on a thread of its own. StartCommentEditor, on the main thread, sets the
 * shared fCommentOpen flag and starts CommentThread. That thread makes a message queue, the frame
 * window and, through SetUpEditor, the multi-line text area, then dispatches messages until a
 * WM_QUIT arrives. Reading and writing the comment are handed to the main frame: the read request
 * is posted, while the write is sent and waits for its answer. CloseEditor or EndCommentEditor
 * posts the WM_QUIT; the thread then destroys its window and queue, and the flag is cleared on
 * closing or on a failed start.
 */
#include "comment/comment_editor.h"

#include <memory>
#include <string>

#include "comment/comment_text.h"
#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/window_system.h"
#include "platform/services/threads.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/help_requests.h"
#include "shell/load_text.h"
#include "shell/toolbar.h"

namespace kelvo {

namespace {

// Registered by each editor thread on its own anchor block before the frame is made.
constexpr PCSZ kCommentClass = "Kelvo_Comment";

// The editor's own data, in its client's window word: its text area and its archive, fixed when
// it opens (no round trip through the title, which would limit the path's length).
struct CommentEditorData {
    HWND textArea = 0;
    std::string archive;
};

// Null before SetUpEditor stores the data and after CloseEditor takes it back; CommentWndProc
// checks for that.
CommentEditorData* DataOf(HWND client) {
    return static_cast<CommentEditorData*>(WinQueryWindowPtr(client, QWL_USER));
}

HWND FrameOf(HWND client) {
    return WinQueryWindow(client, QW_PARENT);
}

void SetFont(HWND hwnd, const std::string& font) {
    WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1),
                    const_cast<char*>(font.c_str()));
}

// The text area is made with no size; the WM_SIZE sent when CommentThread sizes the frame
// stretches it over the client.
void SetUpEditor(HWND client, std::string archive) {
    auto data = std::make_unique<CommentEditorData>();
    data->archive = std::move(archive);
    data->textArea = WinCreateWindow(
        client, WC_MLE, nullptr, WS_VISIBLE | MLS_VSCROLL | MLS_HSCROLL | MLS_READONLY, 0, 0, 0, 0,
        client, HWND_TOP, viewer_id::kCommentText, nullptr, nullptr);
    SetFont(data->textArea, ProgramSettings().commentTextFont);
    LONG white = CLR_WHITE;
    WinSetPresParam(data->textArea, PP_BACKGROUNDCOLORINDEX, sizeof white, &white);
    auto request =
        std::make_unique<CommentReadRequest>(CommentReadRequest{data->textArea, data->archive});
    // When the post fails, the unique_ptr still owns the request and frees it on return.
    if (WinPostMsg(AppGlobals.hwndFrame, UM_READCOMMENT, MPFROMP(request.get()), nullptr)) {
        request.release();  // the main window owns it now
    }
    WinSetFocus(HWND_DESKTOP, data->textArea);
    // The data is stored last, so the window procedure sees it only once the text area exists.
    WinSetWindowPtr(client, QWL_USER, data.release());
}

void ShowProblem(HWND client, const std::string& text) {
    WinMessageBox(HWND_DESKTOP, client, text.c_str(), LoadText(text_id::kErrorTitle).c_str(), 0,
                  MB_OK | MB_ERROR);
}

// Saves an edited text; true when the text area now holds what the archive holds. A text that
// was not edited is never written back: a comment in an old code page keeps its bytes.
bool Save(HWND client, CommentEditorData& data) {
    if (!WinSendMsg(data.textArea, MLM_QUERYCHANGED, nullptr, nullptr)) {
        return true;
    }
    CommentWrite write{data.archive, false, {}};
    // Sent, not posted: the main thread fills `write` (saved and message) before this returns, so
    // the local struct stays valid.
    WinSendMsg(AppGlobals.hwndFrame, UM_WRITECOMMENT, MPFROMHWND(data.textArea), MPFROMP(&write));
    if (!write.saved) {
        // The text stays as it is and counts as changed: closing still asks.
        if (!write.message.empty()) {
            ShowProblem(client, write.message);
        }
        return false;
    }
    WinSendMsg(data.textArea, MLM_SETCHANGED, MPFROMLONG(FALSE), nullptr);
    return true;
}

void CloseEditor(HWND client) {
    // The window word is cleared before the text area is destroyed, so messages arriving meanwhile
    // find no data and are ignored.
    std::unique_ptr<CommentEditorData> data(DataOf(client));
    WinSetWindowPtr(client, QWL_USER, nullptr);
    if (data) {
        WinDestroyWindow(data->textArea);
    }
    AppGlobals.fCommentOpen = 0;
    UpdateToolbar();
    WinSendMsg(AppGlobals.hwndHelpInstance, HM_DISMISS_WINDOW, nullptr, nullptr);
    // WM_QUIT ends the message loop in CommentThread, which then destroys the frame.
    WinPostMsg(client, WM_QUIT, nullptr, nullptr);
}

// Asks about an unsaved change; false when the editor stays open.
bool MayClose(HWND client, CommentEditorData& data) {
    if (!WinSendMsg(data.textArea, MLM_QUERYCHANGED, nullptr, nullptr)) {
        return true;
    }
    const ULONG answer = WinMessageBox(
        HWND_DESKTOP, client, LoadText(text_id::kCommentChangedQuestion).c_str(),
        LoadText(text_id::kAttentionTitle).c_str(), 1, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == MBID_YES) {
        return Save(client, data);  // a failed save keeps the editor and its text
    }
    // No closes without saving; Cancel keeps the editor open.
    return answer == MBID_NO;
}

void SaveState(HWND client, const CommentEditorData& data) {
    SettingsRecord& settings = ProgramSettings();
    SWP swp;
    // The position is kept only when it could be read.
    if (WinQueryWindowPos(FrameOf(client), &swp)) {
        settings.comment = WindowPlace{swp.x, swp.y, swp.cx, swp.cy};
    }
    // One byte is left out of the query so that the buffer always ends in a terminator.
    char font[30] = {};
    WinQueryPresParam(data.textArea, PP_FONTNAMESIZE, 0, nullptr, sizeof font - 1, font, 0);
    settings.commentTextFont = font;
}

void CommentThread(std::string archive) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, kCommentClass, CommentWndProc, CS_SIZEREDRAW, sizeof(PVOID));
    const std::string title = LoadText(text_id::kCommentTitle) + archive;
    HPOINTER icon = WinLoadPointer(HWND_DESKTOP, 0, image_id::kProgramIcon);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON |
                  FCF_MAXBUTTON | FCF_TASKLIST;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kCommentClass, title.c_str(), 0, 0,
                                    menu_id::kCommentMenu, &client);
    // On a failed creation the flag is cleared at once, so the command can be used again.
    if (frame == 0 || client == 0) {
        AppGlobals.fCommentOpen = 0;
        UpdateToolbar();
    } else {
        AppGlobals.hwndCommentFrame = frame;
        SetUpEditor(client, std::move(archive));
        WinSendMsg(frame, WM_SETICON, MPFROMLONG(icon), nullptr);
        const WindowPlace place = ProgramSettings().comment;
        WinSetWindowPos(frame, HWND_TOP, place.x, place.y, place.cx, place.cy,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        QMSG qmsg;
        while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
            WinDispatchMsg(hab, &qmsg);
        }
    }
    WinDestroyPointer(icon);
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

}  // namespace

void EndCommentEditor() {
    // The handle may be 0 or a frame left over from an editor already closed; WinIsWindow keeps
    // the post from going to no window.
    if (HWND frame = AppGlobals.hwndCommentFrame; WinIsWindow(AppGlobals.hab, frame)) {
        WinPostMsg(frame, WM_QUIT, nullptr, nullptr);
    }
}

void StartCommentEditor(HWND) {
    // The path is copied here, on the main thread, so the editor keeps the archive that was open
    // even if another is opened later.
    std::string archive = AppGlobals.ArchivePath.get();
    // Taken here rather than when the window exists: a second command in between finds it set.
    if (archive.empty() || AppGlobals.fCommentOpen != 0) {
        return;
    }
    AppGlobals.fCommentOpen = 1;
    UpdateToolbar();
    StartThread([archive = std::move(archive)]() mutable { CommentThread(std::move(archive)); });
}

MRESULT CommentWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    CommentEditorData* data = DataOf(hwnd);
    switch (msg) {
        // mp2 holds the client's new width and height; the text area fills the whole client.
        case WM_SIZE:
            if (data != nullptr) {
                WinSetWindowPos(data->textArea, 0, 0, 0, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2),
                                SWP_SIZE | SWP_MOVE | SWP_SHOW);
            }
            return nullptr;
        case WM_COMMAND:
            if (data == nullptr) {
                return nullptr;
            }
            switch (SHORT1FROMMP(mp1)) {
                case menu_id::kCommentSave:
                    Save(hwnd, *data);
                    break;
                case menu_id::kCommentCut:
                    WinSendMsg(data->textArea, MLM_CUT, nullptr, nullptr);
                    break;
                case menu_id::kCommentCopy:
                    WinSendMsg(data->textArea, MLM_COPY, nullptr, nullptr);
                    break;
                case menu_id::kCommentPaste:
                    WinSendMsg(data->textArea, MLM_PASTE, nullptr, nullptr);
                    break;
                case menu_id::kHelp:
                    DisplayHelpPanel(panel_id::kComment);
                    break;
                default:
                    break;
            }
            return nullptr;
        // Handled here rather than by the default procedure, so an unsaved change is asked about
        // first and a failed save keeps the window.
        case WM_CLOSE:
            if (data == nullptr || MayClose(hwnd, *data)) {
                CloseEditor(hwnd);
            }
            return nullptr;
        case UM_SAVESTATE:
            if (data != nullptr) {
                SaveState(hwnd, *data);
            }
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
