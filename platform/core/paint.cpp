// Painting: a presentation space records drawing calls into a display list that the display
// replays when the paint ends.
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/owner_thread.h"
#include "platform/core/window_system.h"
#include "platform/core/window_table.h"

namespace kelvo {

namespace {

// One paint in progress: the window it draws into, whether the slot is in use, the colour and
// current position that line drawing starts from, and the operations recorded so far.
struct PresentationSpace {
    HWND hwnd = 0;
    bool open = false;
    LONG color = CLR_DEFAULT;
    POINTL position;
    DisplayList list;
};

// Presentation spaces belong to the thread that paints; the handle is the index plus one.
std::vector<PresentationSpace>& Spaces() {
    // thread_local, so each painting thread numbers its own handles; a handle taken to another
    // thread finds that thread's slot of the same index, or none.
    thread_local std::vector<PresentationSpace> spaces;
    return spaces;
}

// Handle 0, a handle past the end and the handle of a closed slot all give nullptr; handle 3 means
// index 2 and is valid only while spaces[2].open.
PresentationSpace* Find(HPS hps) {
    auto& spaces = Spaces();
    if (hps == 0 || hps > spaces.size() || !spaces[hps - 1].open) {
        return nullptr;
    }
    return &spaces[hps - 1];
}

std::string FontOf(HWND hwnd) {
    // The buffer starts zeroed and the query is given one byte less than its size, so the result
    // stays terminated even when the font name fills the query.
    char font[64] = {};
    WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof font - 1, font, 0);
    return font;
}

}  // namespace

HPS WinBeginPaint(HWND hwnd, HPS, RECTL* update) {
    Window* window = OwnWindow(hwnd);
    if (window == nullptr) {
        return 0;
    }
    window->queue->validate(hwnd);
    // The update area given back is always the whole window, from its origin to its size, whatever
    // part was invalid.
    if (update != nullptr) {
        *update = RECTL{0, 0, window->cx, window->cy};
    }
    auto& spaces = Spaces();
    std::size_t index = 0;
    // The first closed slot is reused and a new one is appended only when all are open: with
    // handles 1 and 2 open and 3 closed, the new paint gets handle 3.
    while (index < spaces.size() && spaces[index].open) {
        ++index;
    }
    if (index == spaces.size()) {
        spaces.emplace_back();
    }
    // Reset so that no colour, position or operations of an earlier paint in this slot carry over.
    spaces[index] = PresentationSpace{};
    spaces[index].hwnd = hwnd;
    spaces[index].open = true;
    // Index plus one keeps 0 free as the failure value.
    return static_cast<HPS>(index + 1);
}

BOOL WinEndPaint(HPS hps) {
    PresentationSpace* ps = Find(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // Closed before the window lookup, so the handle ends and its slot becomes reusable even when
    // the window no longer exists.
    ps->open = false;
    Window* window = OwnWindow(ps->hwnd);
    // Only a live, mirrored window with at least one recorded operation sends its list to the
    // display; otherwise the operations are dropped.
    if (window != nullptr && window->mirrored && !ps->list.empty()) {
        CurrentDisplay().painted(ps->hwnd, std::move(ps->list));
    }
    // A moved-from vector is valid but unspecified; clearing it leaves the closed slot empty.
    ps->list.clear();
    return TRUE;
}

BOOL GpiErase(HPS hps) {
    PresentationSpace* ps = Find(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    PaintOp op;
    op.kind = PaintOp::Kind::Erase;
    ps->list.push_back(std::move(op));
    return TRUE;
}

BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color) {
    PresentationSpace* ps = Find(hps);
    if (ps == nullptr || rect == nullptr) {
        return FALSE;
    }
    PaintOp op;
    op.kind = PaintOp::Kind::FillRect;
    op.color = color;
    op.rect = *rect;
    ps->list.push_back(std::move(op));
    return TRUE;
}

BOOL GpiSetColor(HPS hps, LONG color) {
    PresentationSpace* ps = Find(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // Only line drawing uses this colour; fills and text carry their own.
    ps->color = color;
    return TRUE;
}

BOOL GpiMove(HPS hps, const POINTL* point) {
    PresentationSpace* ps = Find(hps);
    if (ps == nullptr || point == nullptr) {
        return FALSE;
    }
    ps->position = *point;
    return TRUE;
}

LONG GpiPolyLine(HPS hps, LONG count, const POINTL* points) {
    PresentationSpace* ps = Find(hps);
    if (ps == nullptr || count <= 0 || points == nullptr) {
        return 0;
    }
    PaintOp op;
    // The current position is put first as the start: position (0,0) with points (5,5),(9,0)
    // records three points and leaves the position at (9,0).
    op.kind = count == 1 ? PaintOp::Kind::Line : PaintOp::Kind::PolyLine;
    op.color = ps->color;
    op.points.push_back(ps->position);
    op.points.insert(op.points.end(), points, points + count);
    ps->position = points[count - 1];
    ps->list.push_back(std::move(op));
    return 1;
}

// One segment from the current position to `point`, recorded as a Line.
LONG GpiLine(HPS hps, const POINTL* point) {
    return GpiPolyLine(hps, 1, point);
}

LONG WinDrawText(HPS hps, LONG cch, PCSZ text, RECTL* rect, LONG foreground, LONG background,
                 ULONG flags) {
    PresentationSpace* ps = Find(hps);
    if (ps == nullptr || text == nullptr || rect == nullptr) {
        return 0;
    }
    // A negative count means the text is zero-terminated.
    std::string s = cch < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(cch));
    if ((flags & DT_QUERYEXTENT) != 0) {
        // The text's box, placed in the rectangle as the alignment flags say; nothing is drawn.
        SIZEL size = CurrentDisplay().textExtent(FontOf(ps->hwnd), s);
        LONG left = rect->xLeft;
        if ((flags & DT_CENTER) != 0) {
            // Centred: a rectangle from 0 to 100 and a text 40 wide give left = 0 + (100 - 0 - 40)
            // / 2 = 30.
            left = rect->xLeft + (rect->xRight - rect->xLeft - size.cx) / 2;
        } else if ((flags & DT_RIGHT) != 0) {
            left = rect->xRight - size.cx;
        }
        // By default the box hangs from the rectangle's top: yTop 50 and a height of 12 give
        // bottom 38.
        LONG bottom = rect->yTop - size.cy;
        if ((flags & DT_BOTTOM) != 0) {
            bottom = rect->yBottom;
        } else if ((flags & DT_VCENTER) != 0) {
            bottom = rect->yBottom + (rect->yTop - rect->yBottom - size.cy) / 2;
        }
        *rect = RECTL{left, bottom, left + size.cx, bottom + size.cy};
        // The length in bytes of the text measured.
        return static_cast<LONG>(s.size());
    }
    PaintOp op;
    op.kind = PaintOp::Kind::Text;
    op.color = foreground;
    op.background = background;
    op.rect = *rect;
    op.text = std::move(s);
    op.flags = flags;
    ps->list.push_back(std::move(op));
    // The count passed in, or for a negative count the text's length up to its terminator.
    return cch < 0 ? static_cast<LONG>(std::strlen(text)) : cch;
}

BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER pointer, ULONG flags) {
    PresentationSpace* ps = Find(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    PaintOp op;
    op.kind = PaintOp::Kind::Pointer;
    // The pointer's place is kept as an empty rectangle at (x, y).
    op.rect = RECTL{x, y, x, y};
    op.pointer = pointer;
    op.flags = flags;
    ps->list.push_back(std::move(op));
    return TRUE;
}

}  // namespace kelvo
