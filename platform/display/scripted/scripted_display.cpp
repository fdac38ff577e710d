/*
 * Records everything the core asks a display to show into a Screen snapshot, and lets a script act
 * as the user. Each core callback runs through change(), which edits screen_ under mutex_ and
 * wakes every waitFor. The script reads copies through screen(), or blocks in waitFor until a
 * condition on the snapshot holds. It then acts by posting the same messages a real display posts
 * to the core. Open pop-ups, file dialogs and drags are kept as lists whose newest entry is last,
 * and the script's actions take that newest one. Screen's queries are linear searches over the
 * windows map, with children put in creation order.
 */
#include "platform/display/scripted/scripted_display.h"

#include <algorithm>

#include "platform/core/builtin_classes.h"
#include "platform/core/file_dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"

namespace kelvo {

// Null for a handle the screen does not hold.
const ScreenWindow* Screen::find(HWND hwnd) const {
    auto it = windows.find(hwnd);
    return it != windows.end() ? &it->second : nullptr;
}

// First match in map order; 0 when the parent has no child with that id.
HWND Screen::child(HWND parent, USHORT id) const {
    for (const auto& [hwnd, window] : windows) {
        if (window.info.parent == parent && window.info.id == id) {
            return hwnd;
        }
    }
    return 0;
}

// Sorted by the creation counter, so the result is in creation order rather than handle order.
std::vector<HWND> Screen::children(HWND parent) const {
    std::vector<HWND> result;
    for (const auto& [hwnd, window] : windows) {
        if (window.info.parent == parent) {
            result.push_back(hwnd);
        }
    }
    std::sort(result.begin(), result.end(),
              [&](HWND a, HWND b) { return find(a)->created < find(b)->created; });
    return result;
}

// Compares the recorded text, which windowText keeps current; 0 when no top-level window has that
// title.
HWND Screen::frameTitled(const std::string& title) const {
    for (const auto& [hwnd, window] : windows) {
        if (window.info.parent == HWND_DESKTOP && window.text == title) {
            return hwnd;
        }
    }
    return 0;
}

// Walks up the parents, and every window on the way must be visible. Example: a visible button in
// a hidden frame gives false. A chain that reaches an unknown parent before a top-level window
// also gives false.
bool Screen::shown(HWND hwnd) const {
    for (const ScreenWindow* w = find(hwnd); w != nullptr; w = find(w->info.parent)) {
        if (!w->visible) {
            return false;
        }
        if (w->info.parent == HWND_DESKTOP) {
            return true;
        }
    }
    return false;
}

namespace {

// Depth first: an item's own id is checked before its submenu, and the first match in that order
// wins.
const MenuItem* FindItem(const std::vector<MenuItem>& items, USHORT id) {
    for (const MenuItem& item : items) {
        if (item.id == id) {
            return &item;
        }
        if (const MenuItem* inner = FindItem(item.submenu, id)) {
            return inner;
        }
    }
    return nullptr;
}

// Same search order as FindItem; only the first match changes. Returns false, with nothing
// changed, when no item has the id.
bool SetAttribute(std::vector<MenuItem>& items, USHORT id, ULONG attribute) {
    for (MenuItem& item : items) {
        if (item.id == id) {
            item.attribute = attribute;
            return true;
        }
        if (SetAttribute(item.submenu, id, attribute)) {
            return true;
        }
    }
    return false;
}

}  // namespace

const MenuItem* Screen::menuItem(HWND menu, USHORT id) const {
    const ScreenWindow* w = find(menu);
    return w != nullptr ? FindItem(w->menu, id) : nullptr;
}

// Walks the map from its last handle back, so the visible modal window with the highest handle
// wins; 0 when none is running.
HWND Screen::modalWindow() const {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (it->second.modal && it->second.visible) {
            return it->first;
        }
    }
    return 0;
}

// The last one opened that has not ended.
const OpenFileDialog* Screen::fileDialog() const {
    return fileDialogs.empty() ? nullptr : &fileDialogs.back();
}

// The first Static child in creation order; an empty string when there is none.
std::string Screen::staticText(HWND parent) const {
    for (HWND child : children(parent)) {
        const ScreenWindow* w = find(child);
        if (w->info.kind == WindowKind::Static) {
            return w->text;
        }
    }
    return {};
}

// The notify comes after the lock is released, so woken waiters can take the mutex at once.
template <class Fn>
void ScriptedDisplay::change(Fn&& fn) {
    {
        std::lock_guard lock(mutex_);
        fn(screen_);
    }
    changed_.notify_all();
}

// A window whose parent is unknown is not recorded, so the tree never holds orphans.
void ScriptedDisplay::windowCreated(const WindowInfo& info) {
    change([&](Screen& s) {
        if (info.parent != HWND_DESKTOP && s.find(info.parent) == nullptr) {
            return;
        }
        // A handle reported twice is overwritten and given a new creation number.
        ScreenWindow& w = s.windows[info.hwnd];
        w.info = info;
        w.created = ++s.created;
        w.text = info.text;
        w.visible = (info.style & WS_VISIBLE) != 0;
        w.enabled = (info.style & WS_DISABLED) == 0;
        w.x = info.x;
        w.y = info.y;
        w.cx = info.cx;
        w.cy = info.cy;
    });
}

// gone grows while it is read; indexing keeps the loop valid across reallocation. Example: a
// frame, its client and the client's two buttons make four handles. Every handle is collected
// before any erase, because children() needs the parents still in the map.
void ScriptedDisplay::windowDestroyed(HWND hwnd) {
    change([&](Screen& s) {
        std::vector<HWND> gone{hwnd};
        for (std::size_t i = 0; i < gone.size(); ++i) {
            for (HWND child : s.children(gone[i])) {
                gone.push_back(child);
            }
        }
        for (HWND h : gone) {
            s.windows.erase(h);
        }
    });
}

void ScriptedDisplay::windowMoved(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy) {
    change([&](Screen& s) {
        if (auto it = s.windows.find(hwnd); it != s.windows.end()) {
            it->second.x = x;
            it->second.y = y;
            it->second.cx = cx;
            it->second.cy = cy;
        }
    });
}

// A top-level window adds its title on every show, repeats included; hiding adds nothing.
void ScriptedDisplay::windowShown(HWND hwnd, bool visible) {
    change([&](Screen& s) {
        if (auto it = s.windows.find(hwnd); it != s.windows.end()) {
            it->second.visible = visible;
            if (visible && it->second.info.parent == HWND_DESKTOP) {
                s.framesShown.push_back(it->second.text);
            }
        }
    });
}

void ScriptedDisplay::windowMinimized(HWND hwnd, bool minimized) {
    change([&](Screen& s) {
        if (auto it = s.windows.find(hwnd); it != s.windows.end()) {
            it->second.minimized = minimized;
        }
    });
}

void ScriptedDisplay::windowEnabled(HWND hwnd, bool enabled) {
    change([&](Screen& s) {
        if (auto it = s.windows.find(hwnd); it != s.windows.end()) {
            it->second.enabled = enabled;
        }
    });
}

void ScriptedDisplay::windowText(HWND hwnd, const std::string& text) {
    change([&](Screen& s) {
        if (auto it = s.windows.find(hwnd); it != s.windows.end()) {
            it->second.text = text;
        }
    });
}

void ScriptedDisplay::windowHints(HWND hwnd, const WindowHints& hints) {
    change([&](Screen& s) {
        if (auto it = s.windows.find(hwnd); it != s.windows.end()) {
            it->second.hints = hints;
        }
    });
}

void ScriptedDisplay::presParamChanged(HWND hwnd, ULONG id, const std::vector<char>& value) {
    change([&](Screen& s) {
        if (auto it = s.windows.find(hwnd); it != s.windows.end()) {
            it->second.presParams[id] = value;
        }
    });
}

// paintCount counts every paint, so a script can wait for a new one even when the list is
// unchanged.
void ScriptedDisplay::painted(HWND hwnd, DisplayList list) {
    change([&](Screen& s) {
        if (auto it = s.windows.find(hwnd); it != s.windows.end()) {
            it->second.paint = std::move(list);
            ++it->second.paintCount;
        }
    });
}

// Frequency and duration are ignored; only the number of beeps is kept.
void ScriptedDisplay::beep(ULONG, ULONG) {
    change([](Screen& s) { ++s.beeps; });
}

void ScriptedDisplay::pointerChanged(HPOINTER pointer) {
    change([&](Screen& s) { s.pointer = pointer; });
}

namespace {

// Does nothing for an unknown handle, which is what every setter below relies on.
template <class Fn>
void OnWindow(Screen& s, HWND hwnd, Fn&& fn) {
    if (auto it = s.windows.find(hwnd); it != s.windows.end()) {
        fn(it->second);
    }
}

}  // namespace

void ScriptedDisplay::buttonChecked(HWND hwnd, USHORT state) {
    change([&](Screen& s) { OnWindow(s, hwnd, [&](ScreenWindow& w) { w.checked = state; }); });
}

void ScriptedDisplay::staticHandle(HWND hwnd, ULONG handle) {
    change([&](Screen& s) { OnWindow(s, hwnd, [&](ScreenWindow& w) { w.handle = handle; }); });
}

void ScriptedDisplay::textLimit(HWND hwnd, LONG limit) {
    change([&](Screen& s) { OnWindow(s, hwnd, [&](ScreenWindow& w) { w.textLimit = limit; }); });
}

void ScriptedDisplay::readOnly(HWND hwnd, bool readOnly) {
    change([&](Screen& s) { OnWindow(s, hwnd, [&](ScreenWindow& w) { w.readOnly = readOnly; }); });
}

void ScriptedDisplay::listItems(HWND hwnd, const std::vector<std::string>& items) {
    change([&](Screen& s) { OnWindow(s, hwnd, [&](ScreenWindow& w) { w.items = items; }); });
}

void ScriptedDisplay::listSelection(HWND hwnd, LONG index) {
    change([&](Screen& s) { OnWindow(s, hwnd, [&](ScreenWindow& w) { w.selection = index; }); });
}

// A snapshot updates the stored rows in three steps: first reorder them, then replace the tail
// from firstRow onward, then set the selection flags on the leading rows.
void ScriptedDisplay::containerChanged(HWND hwnd, ContainerSnapshot snapshot) {
    change([&](Screen& s) {
        OnWindow(s, hwnd, [&](ScreenWindow& w) {
            w.viewAttributes = snapshot.viewAttributes;
            w.iconSize = snapshot.iconSize;
            w.columns = snapshot.columns;
            // The order is applied only when it has one entry per stored row and each entry
            // indexes an existing row.
            const bool ordered =
                !snapshot.order.empty() && snapshot.order.size() == w.rows.size() &&
                std::all_of(snapshot.order.begin(), snapshot.order.end(),
                            [&w](std::uint32_t from) { return from < w.rows.size(); });
            if (ordered) {
                std::vector<ContainerRow> sorted;
                sorted.reserve(w.rows.size());
                for (std::uint32_t from : snapshot.order) {
                    // Rows are moved out of their old places; the old vector is replaced right
                    // after.
                    sorted.push_back(std::move(w.rows[from]));
                }
                w.rows = std::move(sorted);
            }
            // Example: 5 rows, firstRow 3 and 4 new rows keep 3 and end with 7. A firstRow past
            // the end cuts nothing and appends after the last row.
            w.rows.resize(std::min(w.rows.size(), snapshot.firstRow));
            for (std::size_t i = 0; i < snapshot.rows.size(); ++i) {
                w.rows.push_back(snapshot.rows[i]);
            }
            // Flags beyond the number of rows are ignored; rows past the last flag keep their old
            // state.
            for (std::size_t i = 0; i < snapshot.selection.size() && i < w.rows.size(); ++i) {
                w.rows[i].selected = snapshot.selection[i];
            }
        });
    });
}

void ScriptedDisplay::sliderChanged(HWND hwnd, const SliderView& view) {
    change([&](Screen& s) { OnWindow(s, hwnd, [&](ScreenWindow& w) { w.slider = view; }); });
}

void ScriptedDisplay::menuItems(HWND hwnd, const std::vector<MenuItem>& items) {
    change([&](Screen& s) { OnWindow(s, hwnd, [&](ScreenWindow& w) { w.menu = items; }); });
}

// An id that no item has is ignored.
void ScriptedDisplay::menuItemAttribute(HWND hwnd, USHORT id, ULONG attribute) {
    change([&](Screen& s) {
        OnWindow(s, hwnd, [&](ScreenWindow& w) { SetAttribute(w.menu, id, attribute); });
    });
}

// Kept as a stack; choosePopupItem and dismissPopup take the newest.
void ScriptedDisplay::popupMenu(HWND menu, HWND owner, LONG x, LONG y) {
    change([&](Screen& s) { s.popups.push_back(OpenPopup{menu, owner, x, y}); });
}

void ScriptedDisplay::modal(HWND hwnd, bool running) {
    change([&](Screen& s) { OnWindow(s, hwnd, [&](ScreenWindow& w) { w.modal = running; }); });
}

void ScriptedDisplay::focus(HWND hwnd) {
    change([&](Screen& s) { s.focus = hwnd; });
}

void ScriptedDisplay::fileDialog(HWND dialog, const FileDialogRequest& request) {
    change([&](Screen& s) { s.fileDialogs.push_back(OpenFileDialog{dialog, request}); });
}

// Removes every open entry with this handle.
void ScriptedDisplay::fileDialogEnded(HWND dialog) {
    change([&](Screen& s) {
        std::erase_if(s.fileDialogs, [&](const OpenFileDialog& d) { return d.dialog == dialog; });
    });
}

// Only one panel is held; the counter keeps the total number shown.
void ScriptedDisplay::showHelp(HWND instance, const HelpPanel& panel) {
    change([&](Screen& s) {
        s.help = ShownHelp{instance, panel};
        ++s.helpPanelsShown;
    });
}

// Only the instance that showed the panel can dismiss it.
void ScriptedDisplay::dismissHelp(HWND instance) {
    change([&](Screen& s) {
        if (s.help && s.help->instance == instance) {
            s.help.reset();
        }
    });
}

// A copy taken under the lock, so the caller reads it without holding mutex_.
Screen ScriptedDisplay::screen() const {
    std::lock_guard lock(mutex_);
    return screen_;
}

// The condition is checked before any wait, and again on each notify, with mutex_ held. The result
// is false when the timeout passes with the condition still false.
bool ScriptedDisplay::waitFor(const std::function<bool(const Screen&)>& condition,
                              std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return condition(screen_); });
}

// A button-1 click at point (0, 0) of the window.
void ScriptedDisplay::click(HWND hwnd) const {
    WinPostMsg(hwnd, WM_BUTTON1CLICK, nullptr, MPFROM2SHORT(0, 0));
}

// One WM_CHAR per byte, with repeat count 1. unsigned char keeps bytes of 128 or more from
// sign-extending into the character field.
void ScriptedDisplay::type(HWND hwnd, const std::string& text) const {
    for (unsigned char c : text) {
        WinPostMsg(hwnd, WM_CHAR, MPFROM2SHORT(KC_CHAR, 1), MPFROM2SHORT(c, 0));
    }
}

// A key press followed by its release, with the modifiers in both.
void ScriptedDisplay::key(HWND hwnd, LONG virtualKey, USHORT modifiers) const {
    auto vk = static_cast<USHORT>(virtualKey);
    WinPostMsg(hwnd, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY | modifiers, 1), MPFROM2SHORT(0, vk));
    WinPostMsg(hwnd, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY | KC_KEYUP | modifiers, 1),
               MPFROM2SHORT(0, vk));
}

// Sent as if chosen from the window's system menu; minimize and restore below do the same.
void ScriptedDisplay::close(HWND frame) const {
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

void ScriptedDisplay::minimize(HWND frame) const {
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

void ScriptedDisplay::restore(HWND frame) const {
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

// Negative values keep their 16-bit pattern through the USHORT cast.
void ScriptedDisplay::moveSize(HWND frame, LONG x, LONG y, LONG cx, LONG cy) const {
    WinPostMsg(frame, WMP_MOVESIZE, MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y)),
               MPFROM2SHORT(static_cast<USHORT>(cx), static_cast<USHORT>(cy)));
}

}  // namespace kelvo

namespace kelvo {

// Only a ticket from StoreInputText travels in the message; the core takes the text by that
// ticket.
void ScriptedDisplay::editText(HWND hwnd, const std::string& text) const {
    WinPostMsg(hwnd, WMP_USERTEXT, MPFROMLONG(StoreInputText(text)), nullptr);
}

void ScriptedDisplay::selectItem(HWND listBox, LONG index) const {
    WinPostMsg(listBox, WMP_LISTSELECT, MPFROMLONG(static_cast<ULONG>(index)), nullptr);
}

void ScriptedDisplay::moveSlider(HWND slider, USHORT increment) const {
    WinPostMsg(slider, WMP_SLIDERMOVE, MPFROMSHORT(increment), nullptr);
}

void ScriptedDisplay::selectRow(HWND container, LONG index, USHORT mode) const {
    WinPostMsg(container, WMP_CNRSELECT, MPFROMLONG(static_cast<ULONG>(index)), MPFROMSHORT(mode));
}

void ScriptedDisplay::enterRow(HWND container, LONG index) const {
    WinPostMsg(container, WMP_CNRENTER, MPFROMLONG(static_cast<ULONG>(index)), nullptr);
}

void ScriptedDisplay::contextMenu(HWND container, LONG index) const {
    WinPostMsg(container, WMP_CNRCONTEXTMENU, MPFROMLONG(static_cast<ULONG>(index)), nullptr);
}

void ScriptedDisplay::clickColumnTitle(HWND container, LONG column) const {
    WinPostMsg(container, WMP_CNRCOLUMNCLICK, MPFROMLONG(static_cast<ULONG>(column)), nullptr);
}

void ScriptedDisplay::openSubmenu(HWND menu, USHORT id) const {
    WinPostMsg(menu, WMP_MENUOPEN, MPFROMSHORT(id), nullptr);
}

void ScriptedDisplay::chooseMenuItem(HWND menu, USHORT id) const {
    WinPostMsg(menu, WMP_MENUCHOICE, MPFROMSHORT(id), MPFROMLONG(FALSE));
}

// The newest pop-up is taken off under the lock and posted to after it is released. TRUE in mp2
// marks a pop-up choice, where chooseMenuItem sends FALSE. Does nothing when no pop-up is open.
void ScriptedDisplay::choosePopupItem(USHORT id) {
    HWND menu = 0;
    change([&](Screen& s) {
        if (!s.popups.empty()) {
            menu = s.popups.back().menu;
            s.popups.pop_back();
        }
    });
    if (menu != 0) {
        WinPostMsg(menu, WMP_MENUCHOICE, MPFROMSHORT(id), MPFROMLONG(TRUE));
    }
}

void ScriptedDisplay::menuHelp(HWND menu, USHORT id) const {
    WinPostMsg(menu, WMP_MENUHELP, MPFROMSHORT(id), nullptr);
}

namespace {

HWND NewestFileDialog(const Screen& s) {
    const OpenFileDialog* open = s.fileDialog();
    return open != nullptr ? open->dialog : 0;
}

}  // namespace

// Answers the newest open dialog. An empty list is ignored here; cancelFileDialog sends one.
void ScriptedDisplay::answerFileDialog(const std::vector<std::string>& names) const {
    if (HWND dialog = NewestFileDialog(screen()); dialog != 0 && !names.empty()) {
        PostFileChoice(dialog, names);
    }
}

void ScriptedDisplay::cancelFileDialog() const {
    if (HWND dialog = NewestFileDialog(screen()); dialog != 0) {
        PostFileChoice(dialog, {});
    }
}

// Sent as if the dialog's Help push button was pressed.
void ScriptedDisplay::fileDialogHelp() const {
    if (HWND dialog = NewestFileDialog(screen()); dialog != 0) {
        WinPostMsg(dialog, WM_HELP, MPFROMSHORT(DID_HELP_PB),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    }
}

// The first link whose span of the panel text equals `text` is followed, by its panel's resource
// id; with no match nothing is posted.
void ScriptedDisplay::followHelpLink(const std::string& text) const {
    const Screen s = screen();
    if (!s.help) {
        return;
    }
    const HelpPanel& panel = s.help->panel;
    for (const HelpLink& link : panel.links) {
        if (panel.text.compare(link.offset, link.length, text) == 0) {
            WinPostMsg(s.help->instance, HM_DISPLAY_HELP, MPFROMSHORT(link.panel),
                       MPFROMLONG(HM_RESOURCEID));
            return;
        }
    }
}

// drags and dragsEnded grow together, so the same index describes the same drag.
void ScriptedDisplay::startDrag(const DragRequest& request) {
    change([&](Screen& s) {
        s.drags.push_back(request);
        s.dragsEnded.push_back(false);
    });
}

void ScriptedDisplay::dragOverAnswer(HWND, USHORT indicator, USHORT operation) {
    change([&](Screen& s) { s.dragAnswers.emplace_back(indicator, operation); });
}

// The Ctrl state is set before the message is posted.
void ScriptedDisplay::dragFromRow(HWND container, LONG row, bool ctrl) const {
    SetKeyDown(VK_CTRL, ctrl);
    WinPostMsg(container, WMP_CNRINITDRAG, MPFROMLONG(static_cast<ULONG>(row)), nullptr);
}

// Ends only the newest drag, and only once; further calls do nothing until a new drag starts.
void ScriptedDisplay::endDrag() {
    std::optional<DragRequest> drag;
    change([&](Screen& s) {
        if (!s.drags.empty() && !s.dragsEnded.back()) {
            s.dragsEnded.back() = true;
            drag = s.drags.back();
        }
    });
    if (drag) {
        WinPostMsg(drag->source, WMP_DRAGENDED, MPFROMLONG(drag->drag), nullptr);
    }
}

// The drag is ended first. If the post fails, the ticket's text is taken back so it is not left
// stored.
void ScriptedDisplay::nameDragFolder(const std::string& folder) {
    endDrag();
    const Screen s = screen();
    if (s.drags.empty()) {
        return;
    }
    const DragRequest& drag = s.drags.back();
    const ULONG ticket = StoreInputText(folder);
    if (!WinPostMsg(drag.source, WMP_DRAGFOLDER, MPFROMLONG(drag.drag), MPFROMLONG(ticket))) {
        TakeInputText(ticket);
    }
}

void ScriptedDisplay::dragOver(HWND container, USHORT operation) const {
    WinPostMsg(container, WMP_CNRDRAGOVER, MPFROMSHORT(operation), nullptr);
}

void ScriptedDisplay::drop(HWND container, USHORT operation,
                           const std::vector<DroppedItem>& items) const {
    PostDrop(container, operation, items);
}

void ScriptedDisplay::dropHelp(HWND container) const {
    WinPostMsg(container, WMP_CNRDROPHELP, nullptr, nullptr);
}

// Takes the newest pop-up as choosePopupItem does, but reports it closed without a choice.
void ScriptedDisplay::dismissPopup() {
    HWND menu = 0;
    change([&](Screen& s) {
        if (!s.popups.empty()) {
            menu = s.popups.back().menu;
            s.popups.pop_back();
        }
    });
    if (menu != 0) {
        WinPostMsg(menu, WMP_MENUCLOSED, nullptr, nullptr);
    }
}

}  // namespace kelvo
