// Notebooks: pages in order, each with a tab text and a window of its own (a dialog) that is
// shown over the notebook while its page is on top and hidden otherwise. The user brings a page
// on top by its tab and the owner hears BKN_PAGESELECTED; turns made through messages are not
// told.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/input_messages.h"
#include "platform/core/notebook_constants.h"
#include "platform/core/owner_thread.h"
#include "platform/core/window_data.h"
#include "platform/core/window_table.h"

namespace kelvo {

HWND NotifyTarget(HWND hwnd);

namespace {

struct NotebookData : ControlData {
    NotebookView view;
    std::vector<ULONG> ids;  // each page's id, in the pages' order
    ULONG nextId = 1;
};

// Only for a window whose procedure has checked its data on entry.
NotebookData& DataOf(Window& w) {
    return *WindowDataOf<NotebookData>(w);
}

void Mirror(HWND hwnd, Window& w) {
    if (w.mirrored) {
        CurrentDisplay().notebookChanged(hwnd, DataOf(w).view);
    }
}

// The page's place in the order; -1 for an id the notebook does not hold.
int PlaceOf(const NotebookData& data, ULONG id) {
    const auto it = std::ranges::find(data.ids, id);
    return it == data.ids.end() ? -1 : static_cast<int>(it - data.ids.begin());
}

// A page window lies over the notebook, its top-left corner at the notebook's.
void PlacePageWindow(HWND notebook, Window& w, HWND page) {
    SWP swp;
    if (page == 0 || !WinQueryWindowPos(page, &swp)) {
        return;
    }
    LONG x = w.x;
    LONG y = w.y + w.cy - swp.cy;
    if (WinQueryWindow(page, QW_PARENT) == notebook) {
        x = 0;
        y = w.cy - swp.cy;
    }
    WinSetWindowPos(page, HWND_TOP, x, y, 0, 0, SWP_MOVE | SWP_ZORDER);
}

// Brings the page at `place` on top: its window shows, the one before is hidden.
bool TurnTo(HWND hwnd, Window& w, int place) {
    NotebookData& data = DataOf(w);
    if (place < 0 || place >= static_cast<int>(data.ids.size())) {
        return false;
    }
    const int before = data.view.top;
    data.view.top = place;
    Mirror(hwnd, w);
    if (before >= 0 && before != place) {
        if (HWND old = data.view.pages[static_cast<std::size_t>(before)].window; old != 0) {
            WinShowWindow(old, FALSE);
        }
    }
    if (HWND now = data.view.pages[static_cast<std::size_t>(place)].window; now != 0) {
        WinShowWindow(now, TRUE);
    }
    return true;
}

MRESULT InsertPage(HWND hwnd, Window& w, ULONG reference, USHORT order) {
    NotebookData& data = DataOf(w);
    std::size_t at = 0;
    switch (order) {
        case BKA_LAST:
            at = data.ids.size();
            break;
        case BKA_FIRST:
            at = 0;
            break;
        case BKA_NEXT:
        case BKA_PREV: {
            const int place = PlaceOf(data, reference);
            if (place < 0) {
                return MRFROMLONG(0);
            }
            at = static_cast<std::size_t>(place) + (order == BKA_NEXT ? 1 : 0);
            break;
        }
        default:
            return MRFROMLONG(0);
    }
    const ULONG id = data.nextId++;
    data.ids.insert(data.ids.begin() + static_cast<std::ptrdiff_t>(at), id);
    data.view.pages.insert(data.view.pages.begin() + static_cast<std::ptrdiff_t>(at),
                           NotebookPage{});
    if (data.view.top >= static_cast<int>(at)) {
        ++data.view.top;
    }
    if (data.view.top < 0) {
        data.view.top = 0;  // the first page comes on top
    }
    Mirror(hwnd, w);
    return MRFROMLONG(id);
}

MRESULT SetPageWindow(HWND hwnd, Window& w, ULONG id, HWND page) {
    NotebookData& data = DataOf(w);
    const int place = PlaceOf(data, id);
    if (place < 0) {
        return MRFROMLONG(FALSE);
    }
    data.view.pages[static_cast<std::size_t>(place)].window = page;
    Mirror(hwnd, w);
    PlacePageWindow(hwnd, w, page);
    if (page != 0) {
        WinShowWindow(page, place == data.view.top ? TRUE : FALSE);
    }
    return MRFROMLONG(TRUE);
}

MRESULT QueryPageId(const NotebookData& data, ULONG reference, USHORT which) {
    if (data.ids.empty()) {
        return MRFROMLONG(0);
    }
    int place = -1;
    switch (which) {
        case BKA_TOP:
            place = data.view.top;
            break;
        case BKA_FIRST:
            place = 0;
            break;
        case BKA_LAST:
            place = static_cast<int>(data.ids.size()) - 1;
            break;
        case BKA_NEXT:
        case BKA_PREV: {
            const int from = PlaceOf(data, reference);
            place = from < 0 ? -1 : from + (which == BKA_NEXT ? 1 : -1);
            break;
        }
        default:
            break;
    }
    if (place < 0 || place >= static_cast<int>(data.ids.size())) {
        return MRFROMLONG(0);
    }
    return MRFROMLONG(data.ids[static_cast<std::size_t>(place)]);
}

}  // namespace

MRESULT NotebookWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = OwnWindow(hwnd);
    if (w == nullptr || EnsureWindowData<NotebookData>(*w) == nullptr) {
        return nullptr;
    }
    NotebookData& data = DataOf(*w);
    switch (msg) {
        case BKM_INSERTPAGE:
            return InsertPage(hwnd, *w, LONGFROMMP(mp1), SHORT2FROMMP(mp2));
        case BKM_SETTABTEXT: {
            const int place = PlaceOf(data, LONGFROMMP(mp1));
            if (place < 0) {
                return MRFROMLONG(FALSE);
            }
            const auto* text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
            data.view.pages[static_cast<std::size_t>(place)].tabText = text != nullptr ? text : "";
            Mirror(hwnd, *w);
            return MRFROMLONG(TRUE);
        }
        case BKM_SETPAGEWINDOWHWND:
            return SetPageWindow(hwnd, *w, LONGFROMMP(mp1), HWNDFROMMP(mp2));
        case BKM_QUERYPAGEWINDOWHWND: {
            const int place = PlaceOf(data, LONGFROMMP(mp1));
            return place < 0 ? MRFROMLONG(0)
                             : MPFROMHWND(data.view.pages[static_cast<std::size_t>(place)].window);
        }
        case BKM_TURNTOPAGE:
            return MRFROMLONG(TurnTo(hwnd, *w, PlaceOf(data, LONGFROMMP(mp1))) ? TRUE : FALSE);
        case BKM_QUERYPAGEID:
            return QueryPageId(data, LONGFROMMP(mp1), SHORT1FROMMP(mp2));
        case WMP_NOTEBOOKTURN: {
            const auto place = static_cast<int>(LONGFROMMP(mp1));
            if (place != data.view.top && TurnTo(hwnd, *w, place)) {
                const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
                WinSendMsg(NotifyTarget(hwnd), WM_CONTROL, MPFROM2SHORT(id, BKN_PAGESELECTED),
                           MPFROMLONG(data.ids[static_cast<std::size_t>(place)]));
            } else {
                Mirror(hwnd, *w);  // the screen shows the page on top again
            }
            return nullptr;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
