/*
 * Keeps each core window's widget where the core's rectangle says, and tells the core when the
 * user moves a top-level window. Both directions go through the entry's rect. coreMoved stores the
 * core's rectangle, and place() turns its upward y into widget geometry using the parent's height.
 * Because a child's y depends on that height, a size change re-places every child.
 * userMovedOrSized does the reverse: it converts widget geometry, queues the rectangle in
 * userRects and posts it, so that the core's echo can be recognised later. placing_ keeps
 * setGeometry() calls made here from being taken for user moves.
 */
#include "platform/display/qt/window_geometry.h"

#include <QRect>

#include "platform/core/control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/measuring_cache.h"
#include "platform/display/qt/notebook_widgets.h"
#include "platform/display/qt/text_field_widgets.h"
#include "platform/display/qt/window_placement.h"

namespace kelvo {

namespace {

// Each value is cut to a 16-bit signed SHORT before packing, so -5 travels as the bit pattern of
// (SHORT)-5; values outside the SHORT range wrap.
MPARAM PackPair(LONG lo, LONG hi) {
    return MPFROM2SHORT(static_cast<USHORT>(static_cast<SHORT>(lo)),
                        static_cast<USHORT>(static_cast<SHORT>(hi)));
}

}  // namespace

// Holds references only: the window table and measuring cache must outlive this object.
WindowGeometry::WindowGeometry(WindowEntries& windows, MeasuringCache& measures)
    : windows_(windows), measures_(measures) {}

void WindowGeometry::coreMoved(HWND hwnd, const CoreRect& rect) {
    WindowEntry* entry = FindEntry(windows_, hwnd);
    if (entry == nullptr) {
        return;
    }
    // While earlier user moves are still queued, a matching echo is dropped, because the widget
    // already shows a later rectangle. A rectangle that does not match the front is the core's own
    // move and is applied.
    if (!entry->userRects.empty() && entry->userRects.front() == rect) {
        // The core took the user's move; the widget is already there, or already further.
        entry->userRects.pop_front();
        if (!entry->userRects.empty()) {
            return;
        }
    }
    // Compared before rect is overwritten; only a size change moves children, since their y is
    // measured from this window's height.
    bool sizeChanged = rect.cx != entry->rect.cx || rect.cy != entry->rect.cy;
    entry->rect = rect;
    place(hwnd);
    if (sizeChanged) {
        placeChildren(*entry);
    }
}

void WindowGeometry::place(HWND hwnd) {
    WindowEntry* entry = FindEntry(windows_, hwnd);
    if (entry == nullptr || !entry->widget) {
        return;
    }
    // Stays 0 when the parent has no entry, so y is then taken from the top edge.
    LONG parentHeight = 0;
    if (entry->parent == HWND_DESKTOP) {
        parentHeight = ScreenHeight();
    } else if (WindowEntry* parent = FindEntry(windows_, entry->parent)) {
        parentHeight = parent->rect.cy;
    }
    const CoreRect& r = entry->rect;
    // Example: parent height 400, r.y 50, r.cy 100 gives a widget top of 400 - 50 - 100 = 250.
    QRect geometry(r.x, parentHeight - r.y - r.cy, r.cx, r.cy);
    if (entry->kind == WindowKind::Menu) {
        if (!entry->menuBar) {
            return;  // a pop-up menu is placed when it opens
        }
        // The core leaves the menu bar to the screen, keeping the room SV_CYMENU asks for.
        WindowEntry* parent = FindEntry(windows_, entry->parent);
        geometry =
            QRect(0, 0, parent != nullptr ? parent->rect.cx : 0, measures_.systemValue(SV_CYMENU));
    } else if (entry->notebook != 0) {
        // A page's window lies in its tab, whatever the core's place for it.
        geometry = QRect(kNotebookPageInset, kNotebookPageInset, r.cx, r.cy);
    } else if (entry->kind == WindowKind::EntryField && (entry->style & ES_MARGIN) != 0) {
        // The widget grows by kEntryMargin on every side, so the text area stays at the core's
        // rectangle.
        geometry.adjust(-kEntryMargin, -kEntryMargin, kEntryMargin, kEntryMargin);
    }
    // The geometry change can reach userMovedOrSized; the flag makes it return there without
    // posting.
    placing_ = true;
    entry->widget->setGeometry(geometry);
    placing_ = false;
}

void WindowGeometry::placeChildren(const WindowEntry& entry) {
    for (HWND child : entry.children) {
        place(child);
    }
}

void WindowGeometry::userMovedOrSized(HWND hwnd, WindowEntry& entry) {
    if (placing_ || !entry.widget->isVisible()) {
        return;
    }
    QRect g = entry.widget->geometry();
    // Example: screen height 1080, widget top 100, height 300 gives core y = 1080 - 100 - 300 =
    // 680.
    CoreRect rect{g.x(), ScreenHeight() - g.y() - g.height(), g.width(), g.height()};
    if (rect == entry.rect) {
        return;
    }
    bool sizeChanged = rect.cx != entry.rect.cx || rect.cy != entry.rect.cy;
    entry.rect = rect;
    entry.userRects.push_back(rect);
    // The queue is capped at 64; the oldest entry is dropped first.
    if (entry.userRects.size() > 64) {
        entry.userRects.pop_front();  // an echo the core never sent back: stop waiting for it
    }
    if (sizeChanged) {
        placeChildren(entry);
    }
    // The coordinates go through PackPair, so only their low 16 bits reach the core.
    WinPostMsg(hwnd, WMP_MOVESIZE, PackPair(rect.x, rect.y), PackPair(rect.cx, rect.cy));
}

}  // namespace kelvo
