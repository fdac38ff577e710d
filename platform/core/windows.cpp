// Creating and destroying windows, and the calls that read and change a window's state.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/core/builtin_classes.h"
#include "platform/core/control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/core/window_table.h"

namespace kelvo {

namespace {

// Parent, owner and id come in as arguments rather than from the record, because those fields are
// shared and guarded by the table's lock.
WindowInfo InfoOf(const Window& w, HWND parent, HWND owner, USHORT id) {
    WindowInfo info;
    info.hwnd = w.hwnd;
    info.parent = parent;
    info.owner = owner;
    info.kind = w.windowClass->kind;
    info.className = w.windowClass->name;
    info.id = id;
    info.style = w.style;
    info.text = w.text;
    info.x = w.x;
    info.y = w.y;
    info.cx = w.cx;
    info.cy = w.cy;
    info.frameFlags = w.frameFlags;
    info.resourceId = w.resourceId;
    info.resourceModule = w.resourceModule;
    info.dialog = w.dialog;
    info.messageBox = w.messageBox;
    info.messageStyle = w.messageStyle;
    return info;
}

// Children of the desktop are always mirrored, object windows and parentless windows never are,
// and any other window takes its parent's flag. The flag is read on the parent's own thread, and a
// dead parent leaves it false.
bool IsMirroredParent(HWND parent) {
    if (parent == HWND_DESKTOP) {
        return true;
    }
    if (parent == HWND_OBJECT || parent == 0) {
        return false;
    }
    bool mirrored = false;
    OnOwnerThread(parent, [&](Window& p) { mirrored = p.mirrored; });
    return mirrored;
}

void ReadPresParams(Window& window, const void* presParams) {
    if (presParams == nullptr) {
        return;
    }
    // A block of (id, byte count, bytes) entries after the block's own byte count.
    const auto* bytes = static_cast<const unsigned char*>(presParams);
    ULONG total = 0;
    std::memcpy(&total, bytes, sizeof total);
    ULONG offset = sizeof total;
    // The block's count covers only the bytes after the count itself, so the entries end at total
    // plus its size; each entry needs an 8-byte header. For example, with total 12 and one entry
    // whose cb is 3, the first check is 4+8 <= 16, and the next, 16+8 <= 16, stops the loop.
    while (offset + 2 * sizeof(ULONG) <= total + sizeof total) {
        ULONG id = 0, cb = 0;
        std::memcpy(&id, bytes + offset, sizeof id);
        std::memcpy(&cb, bytes + offset + sizeof id, sizeof cb);
        offset += 2 * sizeof(ULONG);
        // An id that appears twice keeps the later entry's bytes.
        window.presParams[id].assign(bytes + offset, bytes + offset + cb);
        // The data is padded to a multiple of 4: a cb of 3 advances the offset by 4, and a cb of 8
        // advances it by 8.
        offset += (cb + 3) & ~3u;
    }
}

}  // namespace

// Only a thread with a queue can create windows. The class is looked up, the parent checked, and
// the record built and added to the table. The display then hears of the window, and a non-null
// answer to WM_CREATE refuses the creation and takes the window away again.
HWND CreateWindowWith(const CREATESTRUCT& cs, const FrameExtras* frame) {
    ThreadState& state = CurrentThread();
    if (!state.queue || cs.pszClass == nullptr) {
        return 0;
    }
    RegisterBuiltinClasses();
    auto windowClass = WindowTable::instance().findClass(cs.pszClass);
    if (!windowClass) {
        return 0;
    }
    // A zero parent means the desktop.
    HWND parent = cs.hwndParent == 0 ? HWND_DESKTOP : cs.hwndParent;
    if (parent != HWND_DESKTOP && parent != HWND_OBJECT && !WindowTable::instance().alive(parent)) {
        return 0;
    }
    auto window = std::make_unique<Window>();
    window->queue = state.queue;
    window->windowClass = windowClass;
    window->proc = windowClass->proc;
    window->parent = parent;
    window->owner = cs.hwndOwner;
    window->id = static_cast<USHORT>(cs.id);
    window->style = cs.flStyle;
    window->text = cs.pszText != nullptr ? cs.pszText : "";
    window->x = cs.x;
    window->y = cs.y;
    window->cx = cs.cx;
    window->cy = cs.cy;
    // The byte count is rounded up to pointer-sized slots, one per 4 bytes; for example, 6 bytes
    // gives 2 slots.
    window->words.assign((windowClass->windowWords + 3) / 4, 0);
    window->mirrored = IsMirroredParent(parent);
    if (frame != nullptr) {
        window->frameFlags = frame->flags;
        window->resourceId = frame->resourceId;
        window->resourceModule = frame->resourceModule;
        window->dialog = frame->dialog;
        window->messageBox = frame->messageBox;
        window->messageStyle = frame->messageStyle;
    }
    ReadPresParams(*window, cs.pPresParams);
    // The raw pointer is kept because ownership passes to the table on the next line.
    Window* w = window.get();
    HWND hwnd = WindowTable::instance().add(std::move(window));
    if (hwnd == 0) {
        return 0;
    }
    // Of the insert-behind values, only HWND_BOTTOM is acted on here.
    if (cs.hwndInsertBehind == HWND_BOTTOM) {
        WindowTable::instance().raise(hwnd, false);
    }
    // The display hears of the window before WM_CREATE, so the display calls the procedure makes
    // while it handles that message name a window the display already knows.
    if (w->mirrored) {
        CurrentDisplay().windowCreated(InfoOf(*w, parent, cs.hwndOwner, w->id));
        for (const auto& [id, value] : w->presParams) {
            CurrentDisplay().presParamChanged(hwnd, id, value);
        }
    }
    // The copy points pszText at the stored text, which is "" when the caller passed null.
    CREATESTRUCT create = cs;
    create.pszText = w->text.c_str();
    const bool refused =
        WinSendMsg(hwnd, WM_CREATE, MPFROMP(cs.pCtlData), MPFROMP(&create)) != nullptr;
    // The procedure may have destroyed its own window while handling WM_CREATE: `w` may be gone,
    // so the window is looked up again by its handle.
    w = WindowTable::instance().owned(hwnd);
    if (w == nullptr || w->destroying) {
        return 0;
    }
    // A refused window is removed without a WM_DESTROY and without touching its children.
    if (refused) {
        w->destroying = true;
        if (w->mirrored) {
            CurrentDisplay().windowDestroyed(hwnd);
        }
        state.queue->forgetWindow(hwnd);
        WindowTable::instance().remove(hwnd);
        return 0;
    }
    // A visible new window only has a paint queued for itself; its children are not included.
    if ((w->style & WS_VISIBLE) != 0) {
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    return hwnd;
}

BOOL WinRegisterClass(HAB, PCSZ className, PFNWP proc, ULONG classStyle, ULONG windowWords) {
    if (className == nullptr || proc == nullptr) {
        return FALSE;
    }
    // The built-in classes are registered first; call_once ensures this happens once per process.
    RegisterBuiltinClasses();
    WindowTable::instance().registerClass(
        {className, proc, classStyle, windowWords, WindowKind::Generic});
    return TRUE;
}

HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx,
                     LONG cy, HWND owner, HWND insertBehind, ULONG id, PVOID ctlData,
                     PVOID presParams) {
    CREATESTRUCT cs;
    cs.hwndParent = parent;
    cs.pszClass = className;
    cs.pszText = text;
    cs.flStyle = style;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.hwndOwner = owner;
    cs.hwndInsertBehind = insertBehind;
    cs.id = id;
    cs.pCtlData = ctlData;
    cs.pPresParams = presParams;
    // No frame extras are passed, so frameFlags, the resource fields and the dialog flags stay at
    // their defaults.
    return CreateWindowWith(cs, nullptr);
}

// The work runs on the owning thread. The destroying flag makes any repeated or nested call for
// the same window return FALSE without doing anything. Children are destroyed depth first, each
// before its parent hears WM_DESTROY. After that, the display is told, the queue drops the
// window's pending messages and the record leaves the table.
BOOL WinDestroyWindow(HWND hwnd) {
    bool destroyed = false;
    OnOwnerThread(hwnd, [&](Window& window) {
        if (window.destroying) {
            return;
        }
        window.destroying = true;
        destroyed = true;
        // Children go first, each with its own WM_DESTROY.
        for (HWND child : WindowTable::instance().childrenOf(hwnd)) {
            WinDestroyWindow(child);
        }
        WinSendMsg(hwnd, WM_DESTROY, nullptr, nullptr);
        if (window.mirrored) {
            CurrentDisplay().windowDestroyed(hwnd);
        }
        window.queue->forgetWindow(hwnd);
        WindowTable::instance().remove(hwnd);
    });
    return destroyed ? TRUE : FALSE;
}

BOOL WinIsWindow(HAB, HWND hwnd) {
    return WindowTable::instance().alive(hwnd) ? TRUE : FALSE;
}

HWND WinWindowFromID(HWND parent, ULONG id) {
    // The id is cut to 16 bits, so an id of 0x10005 finds the child with id 5.
    return WindowTable::instance().childWithId(parent, static_cast<USHORT>(id));
}

// Only QW_PARENT and QW_OWNER are answered; any other value gives 0.
HWND WinQueryWindow(HWND hwnd, LONG which) {
    switch (which) {
        case QW_PARENT:
            return WindowTable::instance().parentOf(hwnd);
        case QW_OWNER:
            return WindowTable::instance().ownerOf(hwnd);
        default:
            return 0;
    }
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    return index == QWS_ID ? WindowTable::instance().idOf(hwnd) : 0;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
    bool ok = false;
    OnOwnerThread(hwnd, [&](Window& w) {
        // The index is a byte offset into the window words: indexes 4 and 6 both reach slot 1. A
        // negative index is rejected by the check that follows.
        std::size_t slot = static_cast<std::size_t>(index) / 4;
        if (index >= 0 && slot < w.words.size()) {
            w.words[slot] = reinterpret_cast<std::uintptr_t>(p);
            ok = true;
        }
    });
    return ok ? TRUE : FALSE;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
    PVOID p = nullptr;
    // Null is returned for a dead window or an index out of range, which cannot be told apart from
    // a stored null.
    OnOwnerThread(hwnd, [&](Window& w) {
        std::size_t slot = static_cast<std::size_t>(index) / 4;
        if (index >= 0 && slot < w.words.size()) {
            p = reinterpret_cast<PVOID>(w.words[slot]);
        }
    });
    return p;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value) {
    // The ULONG is stored zero-extended in a pointer-sized slot, and WinQueryWindowULong truncates
    // it back.
    return WinSetWindowPtr(hwnd, index,
                           reinterpret_cast<PVOID>(static_cast<std::uintptr_t>(value)));
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(WinQueryWindowPtr(hwnd, index)));
}

// For a dead window, null is returned and no procedure is changed.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc) {
    PFNWP previous = nullptr;
    OnOwnerThread(hwnd, [&](Window& w) {
        previous = w.proc;
        w.proc = proc;
    });
    return previous;
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) {
    switch (msg) {
        case WM_CLOSE:
            // The WM_QUIT goes to this window's queue, which is what ends that thread's message
            // loop.
            WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
            return nullptr;
        case WM_SYSCOMMAND:
            // A pop-up menu sends its help items to its owner, often a client: the help manager
            // answers them there as it does on the frame.
            switch (SHORT1FROMMP(mp1)) {
                case SC_HELPINDEX:
                case SC_HELPEXTENDED:
                case SC_HELPKEYS:
                    HelpForSystemCommand(hwnd, SHORT1FROMMP(mp1));
                    break;
                default:
                    break;
            }
            return nullptr;
        case WM_PAINT: {
            RECTL update;
            // An empty begin/end pair, so a procedure that passes WM_PAINT here still completes
            // the paint.
            WinEndPaint(WinBeginPaint(hwnd, 0, &update));
            return nullptr;
        }
        default:
            return nullptr;
    }
}

// The bytes are copied on the owning thread and forwarded to the display there. The message and
// the repaint, children included, follow only when the window was alive.
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cb, PVOID value) {
    bool ok = OnOwnerThread(hwnd, [&](Window& w) {
        const auto* bytes = static_cast<const char*>(value);
        w.presParams[id].assign(bytes, bytes + cb);
        if (w.mirrored) {
            CurrentDisplay().presParamChanged(hwnd, id, w.presParams[id]);
        }
    });
    if (ok) {
        WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
        WinInvalidateRect(hwnd, nullptr, TRUE);
    }
    return ok ? TRUE : FALSE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, ULONG* foundId, ULONG cb, PVOID value,
                        ULONG options) {
    // Looked up on the window, then (unless told not to) on its owners, as the display inherits.
    for (HWND current = hwnd; current != 0 && current != HWND_DESKTOP && current != HWND_OBJECT;) {
        ULONG copied = 0;
        bool found = false;
        // On each window, id1 is tried before id2, and an id of 0 is skipped. At most cb bytes are
        // copied, so a value found with no bytes also returns 0.
        OnOwnerThread(current, [&](Window& w) {
            for (ULONG id : {id1, id2}) {
                auto it = id != 0 ? w.presParams.find(id) : w.presParams.end();
                if (it != w.presParams.end()) {
                    copied = std::min<ULONG>(cb, static_cast<ULONG>(it->second.size()));
                    std::memcpy(value, it->second.data(), copied);
                    if (foundId != nullptr) {
                        *foundId = id;
                    }
                    found = true;
                    return;
                }
            }
        });
        if (found) {
            return copied;
        }
        if ((options & QPF_NOINHERIT) != 0) {
            break;
        }
        // The owner is preferred; the parent is used only when there is no owner.
        HWND owner = WindowTable::instance().ownerOf(current);
        current = owner != 0 ? owner : WindowTable::instance().parentOf(current);
    }
    return 0;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id) {
    bool removed = false;
    // No WM_PRESPARAMCHANGED is sent and nothing is repainted.
    OnOwnerThread(hwnd, [&](Window& w) { removed = w.presParams.erase(id) != 0; });
    return removed ? TRUE : FALSE;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ text) {
    bool ok = OnOwnerThread(hwnd, [&](Window& w) {
        w.text = text != nullptr ? text : "";
        if (w.mirrored) {
            CurrentDisplay().windowText(hwnd, w.text);
        }
    });
    return ok ? TRUE : FALSE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cb, PSZ buffer) {
    LONG copied = 0;
    OnOwnerThread(hwnd, [&](Window& w) {
        if (cb <= 0 || buffer == nullptr) {
            return;
        }
        // One byte is kept for the terminator. With cb 5 and text "Hello world", 4 characters
        // ("Hell") are copied and 4 is returned.
        copied = std::min<LONG>(cb - 1, static_cast<LONG>(w.text.size()));
        std::memcpy(buffer, w.text.data(), static_cast<std::size_t>(copied));
        buffer[copied] = '\0';
    });
    // The buffer is still terminated when the window is dead or its text is empty.
    if (copied == 0 && cb > 0 && buffer != nullptr) {
        buffer[0] = '\0';
    }
    return copied;
}

LONG WinQueryWindowTextLength(HWND hwnd) {
    LONG length = 0;
    OnOwnerThread(hwnd, [&](Window& w) { length = static_cast<LONG>(w.text.size()); });
    return length;
}

BOOL WinEnableWindow(HWND hwnd, BOOL enable) {
    bool changed = false;
    // ok reports only that the window is alive; WM_ENABLE is sent only when the state actually
    // changed, and only after the style was updated.
    bool ok = OnOwnerThread(hwnd, [&](Window& w) {
        bool wasEnabled = (w.style & WS_DISABLED) == 0;
        if (wasEnabled == (enable != FALSE)) {
            return;
        }
        changed = true;
        w.style = enable ? (w.style & ~WS_DISABLED) : (w.style | WS_DISABLED);
        if (w.mirrored) {
            CurrentDisplay().windowEnabled(hwnd, enable != FALSE);
        }
    });
    if (changed) {
        WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(enable ? 1 : 0), nullptr);
    }
    return ok ? TRUE : FALSE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
    bool enabled = false;
    OnOwnerThread(hwnd, [&](Window& w) { enabled = (w.style & WS_DISABLED) == 0; });
    return enabled ? TRUE : FALSE;
}

BOOL WinShowWindow(HWND hwnd, BOOL show) {
    // Only showing or hiding is asked for; position, size and z-order are left alone.
    return WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, show ? SWP_SHOW : SWP_HIDE);
}

BOOL WinIsWindowVisible(HWND hwnd) {
    // A window counts as visible only when it and every ancestor up to the desktop or object
    // window has WS_VISIBLE. Any window in the chain that cannot be read makes the answer FALSE.
    for (HWND current = hwnd; current != HWND_DESKTOP && current != HWND_OBJECT;) {
        bool visible = false;
        if (!OnOwnerThread(current, [&](Window& w) { visible = (w.style & WS_VISIBLE) != 0; }) ||
            !visible) {
            return FALSE;
        }
        current = WindowTable::instance().parentOf(current);
    }
    return TRUE;
}

namespace {

// Minimises or restores a frame: the frame hears WM_MINMAXFRAME first (its answer does not stop
// the change), then the screen, and it is painted again in its new state.
void SetMinimized(HWND hwnd, bool minimize) {
    bool change = false;
    SWP swp;
    // Nothing happens when the position cannot be read, the window is dead, or it is already in
    // the requested state. swp carries the current position with fl replaced.
    if (!WinQueryWindowPos(hwnd, &swp) ||
        !OnOwnerThread(hwnd, [&](Window& w) { change = w.minimized != minimize; }) || !change) {
        return;
    }
    swp.fl = minimize ? SWP_MINIMIZE : SWP_RESTORE;
    WinSendMsg(hwnd, WM_MINMAXFRAME, MPFROMP(&swp), nullptr);
    OnOwnerThread(hwnd, [&](Window& w) {
        w.minimized = minimize;
        if (w.mirrored) {
            CurrentDisplay().windowMinimized(hwnd, minimize);
        }
    });
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

}  // namespace

// Minimising or restoring is done first. The rest is then applied on the owning thread, and
// WM_SIZE, WM_SHOW and the repaint are sent afterwards from the calling thread.
BOOL WinSetWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
    if ((fl & (SWP_MINIMIZE | SWP_RESTORE)) != 0 && WinIsWindow(0, hwnd)) {
        SetMinimized(hwnd, (fl & SWP_MINIMIZE) != 0);
    }
    bool sized = false;
    LONG oldCx = 0, oldCy = 0;
    bool redraw = false;
    bool shown = false;
    bool ok = OnOwnerThread(hwnd, [&](Window& w) {
        bool moved = false;
        oldCx = w.cx;
        oldCy = w.cy;
        if ((fl & SWP_MOVE) != 0 && (x != w.x || y != w.y)) {
            w.x = x;
            w.y = y;
            moved = true;
        }
        if ((fl & SWP_SIZE) != 0 && (cx != w.cx || cy != w.cy)) {
            // Negative sizes are stored as 0.
            w.cx = std::max<LONG>(cx, 0);
            w.cy = std::max<LONG>(cy, 0);
            moved = sized = true;
        }
        if (moved && w.mirrored) {
            CurrentDisplay().windowMoved(hwnd, w.x, w.y, w.cx, w.cy);
        }
        // Only HWND_TOP and HWND_BOTTOM change the z-order; any other insert-behind value is
        // ignored.
        if ((fl & SWP_ZORDER) != 0 && (insertBehind == HWND_TOP || insertBehind == HWND_BOTTOM)) {
            WindowTable::instance().raise(hwnd, insertBehind == HWND_TOP);
        }
        bool visible = (w.style & WS_VISIBLE) != 0;
        if ((fl & SWP_SHOW) != 0 && !visible) {
            w.style |= WS_VISIBLE;
            shown = true;
        } else if ((fl & SWP_HIDE) != 0 && visible) {
            w.style &= ~WS_VISIBLE;
            shown = true;
        }
        if (shown && w.mirrored) {
            CurrentDisplay().windowShown(hwnd, (w.style & WS_VISIBLE) != 0);
        }
        // A repaint follows a resize only for classes with CS_SIZEREDRAW, or when the window has
        // just been shown.
        redraw = (sized && (w.windowClass->style & CS_SIZEREDRAW) != 0) ||
                 (shown && (w.style & WS_VISIBLE) != 0);
    });
    if (!ok) {
        return FALSE;
    }
    if (sized) {
        WinSendMsg(hwnd, WM_SIZE,
                   MPFROM2SHORT(static_cast<USHORT>(oldCx), static_cast<USHORT>(oldCy)),
                   MPFROM2SHORT(static_cast<USHORT>(cx), static_cast<USHORT>(cy)));
    }
    if (shown) {
        WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT((fl & SWP_SHOW) != 0 ? 1 : 0), nullptr);
    }
    if (redraw && (fl & SWP_NOREDRAW) == 0) {
        WinInvalidateRect(hwnd, nullptr, TRUE);
    }
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* swp) {
    bool ok = OnOwnerThread(hwnd, [&](Window& w) {
        *swp = SWP{};
        swp->hwnd = hwnd;
        swp->x = w.x;
        swp->y = w.y;
        swp->cx = w.cx;
        swp->cy = w.cy;
        // fl reports visibility and minimisation only.
        swp->fl = (w.style & WS_VISIBLE) != 0 ? SWP_SHOW : SWP_HIDE;
        if (w.minimized) {
            swp->fl |= SWP_MINIMIZE;
        }
    });
    return ok ? TRUE : FALSE;
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect) {
    SWP swp;
    if (!WinQueryWindowPos(hwnd, &swp)) {
        return FALSE;
    }
    *rect = RECTL{0, 0, swp.cx, swp.cy};
    return TRUE;
}

// The rectangle is ignored: the whole window is invalidated, and its WM_PAINT repaints all of it
// (WinBeginPaint reports the whole window as the area to update).
BOOL WinInvalidateRect(HWND hwnd, const RECTL* /*rect*/, BOOL includeChildren) {
    // A dead window has no owner queue, so the call returns FALSE and its children are not
    // visited.
    auto queue = WindowTable::instance().ownerQueue(hwnd);
    if (!queue) {
        return FALSE;
    }
    queue->invalidate(hwnd);
    if (includeChildren) {
        for (HWND child : WindowTable::instance().childrenOf(hwnd)) {
            WinInvalidateRect(child, nullptr, TRUE);
        }
    }
    return TRUE;
}

namespace {

// The window's lower-left corner in desktop coordinates.
bool DesktopOrigin(HWND hwnd, POINTL* origin) {
    *origin = POINTL{};
    // The window's x and y are added to those of each ancestor. For example, a child at (10,20) in
    // a frame at (100,50) on the desktop gives (110,70). An object window, a zero handle or an
    // unreadable window in the chain makes the call fail.
    for (HWND current = hwnd; current != HWND_DESKTOP;) {
        if (current == HWND_OBJECT || current == 0) {
            return false;
        }
        SWP swp;
        if (!WinQueryWindowPos(current, &swp)) {
            return false;
        }
        origin->x += swp.x;
        origin->y += swp.y;
        current = WindowTable::instance().parentOf(current);
    }
    return true;
}

}  // namespace

BOOL WinMapWindowPoints(HWND from, HWND to, POINTL* points, LONG count) {
    POINTL a, b;
    // Each point moves by the difference between the two origins. With from at (110,70) and to at
    // (100,50), the point (5,5) becomes (15,25); the desktop's own origin is (0,0).
    if (!DesktopOrigin(from, &a) || !DesktopOrigin(to, &b)) {
        return FALSE;
    }
    for (LONG i = 0; i < count; ++i) {
        points[i].x += a.x - b.x;
        points[i].y += a.y - b.y;
    }
    return TRUE;
}

void RegisterBuiltinClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The frame class asks for 8 bytes of window words, which gives each frame 2 slots.
        WindowTable::instance().registerClass({WC_FRAME, FrameWndProc, 0, 8, WindowKind::Frame});
        RegisterControlClasses();
        RegisterMenuClass();
    });
}

MRESULT HandleInputMessage(Window& window, const QMSG& qmsg) {
    if (qmsg.msg == WMP_DRAGENDED || qmsg.msg == WMP_DRAGFOLDER) {
        return HandleDragReport(qmsg);
    }
    // Any message other than a drag report or WMP_MOVESIZE goes to the class's procedure, not to
    // w.proc.
    if (qmsg.msg != WMP_MOVESIZE) {
        // The class's own procedure takes the user's edits; subclasses never see them.
        return window.windowClass->proc(qmsg.hwnd, qmsg.msg, qmsg.mp1, qmsg.mp2);
    }
    {
        // The values are read as signed 16-bit numbers, so 0xFFF6 gives -10 and positions left of
        // or below the parent keep their sign.
        auto x = static_cast<SHORT>(SHORT1FROMMP(qmsg.mp1));
        auto y = static_cast<SHORT>(SHORT2FROMMP(qmsg.mp1));
        auto cx = static_cast<SHORT>(SHORT1FROMMP(qmsg.mp2));
        auto cy = static_cast<SHORT>(SHORT2FROMMP(qmsg.mp2));
        WinSetWindowPos(window.hwnd, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
    }
    return nullptr;
}

}  // namespace kelvo
