/*
 * Viewers that each run on a thread of their own, with their own message queue, in one of two
 * numbered slots. StartViewer, on the main thread, takes the lowest free slot and updates the
 * toolbar at once. It then hands the slot, the archive path and the names of the marked members to
 * ViewerThread. ViewerThread builds the frame, keeps a ViewerRecord in the client's window word
 * and selects the first member. Each selection clears the text area and posts a MemberTextRequest
 * to the main frame, which loads the text there. WM_CLOSE destroys the children, frees the slot
 * and ends the thread's message loop. UM_SAVESTATE copies the frame's place and both fonts into
 * that slot's settings.
 */
#include "viewer/member_viewer.h"

#include <memory>
#include <utility>

#include "catalogue/member_record.h"
#include "platform/core/constants.h"
#include "platform/core/container_api.h"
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
#include "viewer/member_text.h"

namespace kelvo {

namespace {

// Registered on every viewer thread's own anchor block before the frame is created.
constexpr PCSZ kViewerClass = "Kelvo_View";

// What the main thread hands a new viewer's thread.
struct ViewerStart {
    int slot = 1;
    std::string archive;
    std::vector<std::string> members;
};

// Null before SetUpViewer stores the record and after CloseViewer clears it; the window procedure
// checks for that.
ViewerRecord* RecordOf(HWND client) {
    return static_cast<ViewerRecord*>(WinQueryWindowPtr(client, QWL_USER));
}

// Slot 1 picks the first viewer's settings and any other value picks the second; SaveState accepts
// only 1 or 2.
WindowPlace& PlaceOfSlot(SettingsRecord& settings, int slot) {
    return slot == 1 ? settings.view1 : settings.view2;
}
std::string& TextFontOfSlot(SettingsRecord& settings, int slot) {
    return slot == 1 ? settings.viewer1TextFont : settings.viewer2TextFont;
}
std::string& ListFontOfSlot(SettingsRecord& settings, int slot) {
    return slot == 1 ? settings.viewer1ListboxFont : settings.viewer2ListboxFont;
}

// The length passed includes the terminating null.
void SetFont(HWND hwnd, const std::string& font) {
    WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1),
                    const_cast<char*>(font.c_str()));
}

// The buffer starts zeroed and one byte less than its size is offered, so the name stays
// terminated and a longer one is cut short.
std::string QueryFont(HWND hwnd) {
    char font[30] = {};
    WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof font - 1, font, 0);
    return font;
}

// Walks the selected records: CMA_FIRST finds the first one, and each later query starts after the
// previous record until the answer is null.
std::vector<std::string> MarkedMemberNames(HWND container) {
    std::vector<std::string> names;
    auto next = [container](PRECORDCORE after) {
        return static_cast<PRECORDCORE>(PVOIDFROMMP(WinSendMsg(
            container, CM_QUERYRECORDEMPHASIS,
            after == nullptr ? MPFROMLONG(CMA_FIRST) : MPFROMP(after), MPFROMSHORT(CRA_SELECTED))));
    };
    for (PRECORDCORE record = next(nullptr); record != nullptr; record = next(record)) {
        names.emplace_back(AsMember(record)->szName());
    }
    return names;
}

// Counted when the viewer is asked for, not when its window exists: a second View command in
// between must see the slot taken.
void ReleaseSlot(int slot) {
    AppGlobals.viewerSlotTaken[slot - 1] = false;
    --AppGlobals.cViewers;
    UpdateToolbar();
}

// Children start at zero size; LayOut places them when WM_SIZE arrives.
void CreateChildren(HWND client, ViewerRecord& r) {
    auto child = [client](PCSZ cls, PCSZ text, ULONG style, USHORT id) {
        return WinCreateWindow(client, cls, text, WS_VISIBLE | style, 0, 0, 0, 0, client, HWND_TOP,
                               id, nullptr, nullptr);
    };
    r.hwndMLE = child(WC_MLE, nullptr, MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL | MLS_READONLY,
                      viewer_id::kText);
    r.hwndList = child(WC_LISTBOX, nullptr, LS_HORZSCROLL | LS_NOADJUSTPOS, viewer_id::kMembers);
    r.hwndClipboard = child(WC_BUTTON, "Clipboard", BS_PUSHBUTTON | BS_AUTOSIZE | BS_NOPOINTERFOCUS,
                            viewer_id::kClipboard);
    const std::string help = LoadText(text_id::kHelpButton);
    r.hwndHelp = child(WC_BUTTON, help.c_str(),
                       BS_PUSHBUTTON | BS_AUTOSIZE | BS_NOPOINTERFOCUS | BS_HELP, viewer_id::kHelp);
    // The text area gets a white background, and both controls take the fonts saved for this
    // viewer's slot.
    LONG white = CLR_WHITE;
    WinSetPresParam(r.hwndMLE, PP_BACKGROUNDCOLORINDEX, sizeof white, &white);
    SettingsRecord& settings = ProgramSettings();
    SetFont(r.hwndMLE, TextFontOfSlot(settings, r.slot));
    SetFont(r.hwndList, ListFontOfSlot(settings, r.slot));
}

// Fills the record and the windows; selecting the first member loads its text.
void SetUpViewer(HWND client, ViewerStart start) {
    auto record = std::make_unique<ViewerRecord>();
    record->slot = start.slot;
    record->archive = std::move(start.archive);
    record->members = std::move(start.members);
    ViewerRecord& r = *record;
    // The record must sit in the window word before the selection below, because selecting sends
    // LN_SELECT, and the handler for it reads the record.
    WinSetWindowPtr(client, QWL_USER, record.release());
    CreateChildren(client, r);
    for (const std::string& name : r.members) {
        WinSendMsg(r.hwndList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(name.c_str()));
    }
    // An empty member list selects nothing, so no text is requested.
    if (!r.members.empty()) {
        WinSendMsg(r.hwndList, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    }
}

void LayOut(const ViewerRecord& r, LONG cx, LONG cy) {
    const ULONG fl = SWP_SIZE | SWP_MOVE | SWP_SHOW;
    // The bottom fifth holds the list and two stacked buttons; with cy 500, band is 100, the text
    // area fills y 100 to 500, Clipboard sits at y 51 with a height of 47, and Help at y 2 with
    // the same height.
    const LONG band = cy / 5;
    WinSetWindowPos(r.hwndMLE, 0, 0, band, cx, cy - band, fl);
    WinSetWindowPos(r.hwndList, 0, 0, 0, cx - 120, band, fl);
    WinSetWindowPos(r.hwndClipboard, 0, cx - 118, band / 2 + 1, 116, band / 2 - 3, fl);
    WinSetWindowPos(r.hwndHelp, 0, cx - 118, 2, 116, band / 2 - 3, fl);
}

// A member was selected: its text replaces the one shown.
void ShowSelected(ViewerRecord& r) {
    // With nothing selected the answer is negative; the bounds check also guards against an index
    // past the member list.
    const auto index = static_cast<SHORT>(
        SHORT1FROMMR(WinSendMsg(r.hwndList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
    if (index < 0 || static_cast<std::size_t>(index) >= r.members.size()) {
        return;
    }
    // The old text is deleted now, so it is not shown while the new text waits on the main thread.
    WinSendMsg(r.hwndMLE, MLM_DISABLEREFRESH, nullptr, nullptr);
    const auto length = LONGFROMMR(WinSendMsg(r.hwndMLE, MLM_QUERYTEXTLENGTH, nullptr, nullptr));
    WinSendMsg(r.hwndMLE, MLM_DELETE, MPFROMLONG(0), MPFROMLONG(length));
    WinSendMsg(r.hwndMLE, MLM_ENABLEREFRESH, nullptr, nullptr);
    // The request copies the archive and member names; if the post fails, unique_ptr frees it
    // here.
    auto request = std::make_unique<MemberTextRequest>(
        MemberTextRequest{r.hwndMLE, r.archive, r.members[static_cast<std::size_t>(index)]});
    if (WinPostMsg(AppGlobals.hwndFrame, UM_VIEWMEMBER, MPFROMP(request.get()), nullptr)) {
        request.release();  // the main window owns it now
    }
    WinSetFocus(HWND_DESKTOP, r.hwndMLE);
}

void SaveState(const ViewerRecord& r, HWND client, int slot) {
    // The slot comes from mp1, and any value other than 1 or 2 is ignored.
    if (slot != 1 && slot != 2) {
        return;
    }
    SettingsRecord& settings = ProgramSettings();
    SWP swp;
    // The place saved is the frame's, the client's parent, not the client's.
    if (WinQueryWindowPos(WinQueryWindow(client, QW_PARENT), &swp)) {
        PlaceOfSlot(settings, slot) = WindowPlace{swp.x, swp.y, swp.cx, swp.cy};
    }
    TextFontOfSlot(settings, slot) = QueryFont(r.hwndMLE);
    ListFontOfSlot(settings, slot) = QueryFont(r.hwndList);
}

void CloseViewer(HWND client) {
    // Takes back ownership of the record and clears the window word, so any message handled later
    // sees null.
    std::unique_ptr<ViewerRecord> record(RecordOf(client));
    WinSetWindowPtr(client, QWL_USER, nullptr);
    int slot = 1;
    if (record) {
        slot = record->slot;
        for (HWND child :
             {record->hwndMLE, record->hwndList, record->hwndClipboard, record->hwndHelp}) {
            WinDestroyWindow(child);
        }
    }
    ReleaseSlot(slot);
    WinSendMsg(AppGlobals.hwndHelpInstance, HM_DISMISS_WINDOW, nullptr, nullptr);
    // WM_QUIT ends the loop in ViewerThread, which then destroys the frame and the thread's queue.
    WinPostMsg(client, WM_QUIT, nullptr, nullptr);
}

void ViewerThread(ViewerStart start) {
    // Each viewer thread needs its own anchor block and message queue before it can create
    // windows.
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, kViewerClass, ViewerWndProc, CS_SIZEREDRAW, sizeof(PVOID));
    const int slot = start.slot;
    const std::string title =
        LoadText(text_id::kViewTitle) + (slot == 1 ? "1 - " : "2 - ") + start.archive;
    HPOINTER icon = WinLoadPointer(HWND_DESKTOP, 0, image_id::kProgramIcon);
    ULONG flags =
        FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_TASKLIST;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kViewerClass, title.c_str(), 0, 0,
                                    viewer_id::kFrame, &client);
    // If creation fails, the slot taken in StartViewer is given back; cleanup below still runs.
    if (frame == 0 || client == 0) {
        ReleaseSlot(slot);
    } else {
        // Recorded so that EndViewers can reach this frame from another thread.
        AppGlobals.hwndViewFrame[slot - 1] = frame;
        SetUpViewer(client, std::move(start));
        WinSendMsg(frame, WM_SETICON, MPFROMLONG(icon), nullptr);
        const WindowPlace place = PlaceOfSlot(ProgramSettings(), slot);
        WinSetWindowPos(frame, HWND_TOP, place.x, place.y, place.cx, place.cy,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        QMSG qmsg;
        // Ends on WM_QUIT, posted by CloseViewer or EndViewers.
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

void EndViewers() {
    // Posts only to frames that still exist; each quit ends that viewer's own message loop.
    for (const auto& frame : AppGlobals.hwndViewFrame) {
        if (WinIsWindow(AppGlobals.hab, frame)) {
            WinPostMsg(frame, WM_QUIT, nullptr, nullptr);
        }
    }
}

void StartViewer(HWND) {
    int slot = 0;
    // Picks the lowest free slot, and marks it taken here on the main thread, before the viewer's
    // thread exists.
    for (int s = 1; s <= kViewerSlots && slot == 0; ++s) {
        if (!AppGlobals.viewerSlotTaken[s - 1]) {
            slot = s;
        }
    }
    if (slot == 0) {
        return;  // both viewers are open: the commands are off, a key beeps
    }
    AppGlobals.viewerSlotTaken[slot - 1] = true;
    ++AppGlobals.cViewers;
    UpdateToolbar();
    // The archive path and the marked names are copied now, so later changes in the container do
    // not reach this viewer.
    ViewerStart start{slot, AppGlobals.ArchivePath.get(),
                      MarkedMemberNames(AppGlobals.hwndContainer)};
    StartThread([start = std::move(start)]() mutable { ViewerThread(std::move(start)); });
}

MRESULT ViewerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // r stays null until SetUpViewer has run, and again after CloseViewer.
    ViewerRecord* r = RecordOf(hwnd);
    switch (msg) {
        case WM_SIZE:
            if (r != nullptr) {
                LayOut(*r, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
            }
            return nullptr;
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            GpiErase(hps);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_CONTROL:
            // Reacts only to selections in this viewer's member list.
            if (r != nullptr && SHORT2FROMMP(mp1) == LN_SELECT && HWNDFROMMP(mp2) == r->hwndList) {
                ShowSelected(*r);
            }
            return nullptr;
        case WM_COMMAND:
            if (r != nullptr && SHORT1FROMMP(mp1) == viewer_id::kClipboard) {
                WinSendMsg(r->hwndMLE, MLM_COPY, nullptr, nullptr);
            }
            return nullptr;
        case WM_HELP:
            DisplayHelpPanel(panel_id::kView);
            return nullptr;
        case WM_CLOSE:
            CloseViewer(hwnd);
            return nullptr;
        case UM_SAVESTATE:
            if (r != nullptr) {
                SaveState(*r, hwnd, static_cast<int>(LONGFROMMP(mp1)));
            }
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
