// Menus: a menu bar or pop-up menu is a window holding an item tree that the display shows; the
// user's choices come back as commands to the menu's owner.
#include <string>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/dialog_api.h"
#include "platform/core/input_messages.h"
#include "platform/core/owner_thread.h"
#include "platform/core/resource_registry.h"
#include "platform/core/window_data.h"
#include "platform/core/window_table.h"

namespace kelvo {

namespace {

// The item tree of one menu window: made empty at WM_CREATE and filled by WinLoadMenu once the
// window exists.
class MenuData : public ControlData {
  public:
    std::vector<MenuItem> items;
};

// Every caller treats null as no menu data and answers with 0, FALSE or nothing.
MenuData* DataOf(HWND hwnd) {
    return WindowDataOf<MenuData>(hwnd);
}

// Only mirrored windows pass changes on to the display; a handle that is no window of this thread
// counts as not mirrored.
bool Mirrored(HWND hwnd) {
    Window* w = OwnWindow(hwnd);
    return w != nullptr && w->mirrored;
}

// Depth-first in item order: an item is checked before its own submenu, so the first match in that
// order wins when ids repeat. With includeSubmenus false only the top level is searched, e.g. an
// id found only in a submenu yields null.
MenuItem* FindItem(std::vector<MenuItem>& items, USHORT id, bool includeSubmenus) {
    for (MenuItem& item : items) {
        if (item.id == id) {
            return &item;
        }
        if (includeSubmenus) {
            if (MenuItem* inner = FindItem(item.submenu, id, true)) {
                return inner;
            }
        }
    }
    return nullptr;
}

// Copies the resource tree recursively into owned MenuItems, each text into a string of its own.
std::vector<MenuItem> ItemsOf(std::span<const MenuItemResource> resources) {
    std::vector<MenuItem> items;
    for (const MenuItemResource& r : resources) {
        MenuItem item;
        item.id = r.id;
        item.text = std::string(r.text);
        item.style = r.style;
        item.attribute = r.attribute;
        item.submenu = ItemsOf(r.submenu);
        items.push_back(std::move(item));
    }
    return items;
}

void Choose(HWND menu, USHORT id, bool popup) {
    MenuData* data = DataOf(menu);
    if (data == nullptr) {
        return;
    }
    // Submenus are searched too, since a choice can come from any level of the tree.
    MenuItem* item = FindItem(data->items, id, true);
    HWND owner = WinQueryWindow(menu, QW_OWNER);
    // Only an enabled item that is not a submenu, separator or static item posts a command.
    if (item != nullptr && (item->attribute & MIA_DISABLED) == 0 &&
        (item->style & (MIS_SUBMENU | MIS_SEPARATOR | MIS_STATIC)) == 0) {
        // MIS_SYSCOMMAND wins over MIS_HELP; an item with neither style posts WM_COMMAND. mp2
        // names the menu as the source, with FALSE in its high half.
        ULONG msg = (item->style & MIS_SYSCOMMAND) != 0 ? WM_SYSCOMMAND
                    : (item->style & MIS_HELP) != 0     ? WM_HELP
                                                        : WM_COMMAND;
        WinPostMsg(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    }
    // A pop-up posts WM_MENUEND even when no command went out, for example for a disabled item;
    // posted after the command, it reaches the owner's queue behind it.
    if (popup) {
        WinPostMsg(owner, WM_MENUEND, MPFROMSHORT(WinQueryWindowUShort(menu, QWS_ID)),
                   MPFROMHWND(menu));
    }
}

MRESULT MenuWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: {
            // The data is attached only to a window of this thread; any other handle leaves the
            // menu without items.
            if (Window* w = OwnWindow(hwnd)) {
                w->control = std::make_unique<MenuData>();
            }
            return nullptr;
        }
        case MM_SETITEMATTR: {
            MenuData* data = DataOf(hwnd);
            USHORT id = SHORT1FROMMP(mp1);
            MenuItem* item =
                data != nullptr ? FindItem(data->items, id, SHORT2FROMMP(mp1) != 0) : nullptr;
            if (item == nullptr) {
                return MRFROMLONG(FALSE);
            }
            USHORT mask = SHORT1FROMMP(mp2);
            USHORT value = SHORT2FROMMP(mp2);
            // Only bits inside mask change: a mask of MIA_DISABLED with a value of 0 clears that
            // one bit and keeps the rest. The display is told only when the result differs.
            ULONG attribute = (item->attribute & ~static_cast<ULONG>(mask)) | (value & mask);
            if (attribute != item->attribute) {
                item->attribute = attribute;
                if (Mirrored(hwnd)) {
                    CurrentDisplay().menuItemAttribute(hwnd, id, attribute);
                }
            }
            return MRFROMLONG(TRUE);
        }
        case MM_QUERYITEMATTR: {
            MenuData* data = DataOf(hwnd);
            MenuItem* item = data != nullptr
                                 ? FindItem(data->items, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0)
                                 : nullptr;
            // Returns only the asked bits, so an unknown item and one with those bits clear both
            // answer 0.
            return MRFROMLONG(item != nullptr ? item->attribute & SHORT1FROMMP(mp2) : 0);
        }
        case MM_ISITEMVALID: {
            MenuData* data = DataOf(hwnd);
            MenuItem* item = data != nullptr
                                 ? FindItem(data->items, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0)
                                 : nullptr;
            // Valid means found and not disabled.
            return MRFROMLONG(item != nullptr && (item->attribute & MIA_DISABLED) == 0);
        }
        case MM_QUERYITEMCOUNT: {
            MenuData* data = DataOf(hwnd);
            // Counts the top level only; items inside submenus are not included.
            return MRFROMLONG(data != nullptr ? static_cast<ULONG>(data->items.size()) : 0);
        }
        case MM_QUERYITEMTEXT: {
            MenuData* data = DataOf(hwnd);
            MenuItem* item =
                data != nullptr ? FindItem(data->items, SHORT1FROMMP(mp1), true) : nullptr;
            auto* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
            // The size counts the terminator: n is the smaller of the text length and size minus
            // one, so "Open" with a size of 3 copies "Op" and returns 2.
            LONG size = SHORT2FROMMP(mp1);
            if (item == nullptr || buffer == nullptr || size <= 0) {
                return MRFROMLONG(0);
            }
            auto n = std::min<std::size_t>(item->text.size(), static_cast<std::size_t>(size - 1));
            item->text.copy(buffer, n);
            buffer[n] = '\0';
            return MRFROMLONG(static_cast<ULONG>(n));
        }
        case WMP_MENUOPEN:
            // The owner sets the submenu's items before the user sees them.
            WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_INITMENU, MPFROMSHORT(SHORT1FROMMP(mp1)),
                       MPFROMHWND(hwnd));
            return nullptr;
        case WMP_MENUCHOICE:
            // A nonzero mp2 marks a choice from a pop-up, which also ends the menu with
            // WM_MENUEND.
            Choose(hwnd, SHORT1FROMMP(mp1), LONGFROMMP(mp2) != 0);
            return nullptr;
        case WMP_MENUHELP:
            // F1 on a highlighted item: its help panel, from the frame's help instance.
            HelpForMenuItem(WinQueryWindow(hwnd, QW_OWNER), SHORT1FROMMP(mp1));
            return nullptr;
        case WMP_MENUCLOSED:
            // Closed without a choice: the owner still learns that the menu ended.
            WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), WM_MENUEND,
                       MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)), MPFROMHWND(hwnd));
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void RegisterMenuClass() {
    WindowTable::instance().registerClass({WC_MENU, MenuWndProc, 0, 8, WindowKind::Menu});
}

HWND WinLoadMenu(HWND owner, HMODULE module, ULONG id) {
    // Without a resource or an owner nothing is created and 0 is returned.
    const MenuResource* resource = FindMenuResource(module, id);
    if (resource == nullptr || owner == 0) {
        return 0;
    }
    bool isFrame = false;
    OnOwnerThread(owner, [&](Window& w) { isFrame = w.windowClass->kind == WindowKind::Frame; });
    // A frame's menu is its menu bar; any other owner's is a pop-up menu, shown on request.
    HWND menu = WinCreateWindow(owner, WC_MENU, "", isFrame ? WS_VISIBLE : 0, 0, 0, 0, 0, owner,
                                HWND_TOP, isFrame ? FID_MENU : id, nullptr, nullptr);
    if (menu == 0) {
        return 0;
    }
    // The items go in after creation because WM_CREATE only made empty data; the display gets the
    // whole tree in one call.
    if (MenuData* data = DataOf(menu)) {
        data->items = ItemsOf(resource->items);
        if (Mirrored(menu)) {
            CurrentDisplay().menuItems(menu, data->items);
        }
    }
    if (isFrame) {
        // The menu bar takes room from the client.
        SWP swp;
        if (WinQueryWindowPos(owner, &swp)) {
            // The frame's present size goes as both old and new size.
            WinSendMsg(owner, WM_SIZE,
                       MPFROM2SHORT(static_cast<USHORT>(swp.cx), static_cast<USHORT>(swp.cy)),
                       MPFROM2SHORT(static_cast<USHORT>(swp.cx), static_cast<USHORT>(swp.cy)));
        }
    }
    return menu;
}

BOOL WinPopupMenu(HWND parent, HWND owner, HWND menu, LONG x, LONG y, LONG, ULONG) {
    if (!WinIsWindow(0, menu)) {
        return FALSE;
    }
    POINTL point{x, y};
    // A point relative to parent is mapped to desktop coordinates before the display places the
    // menu; a desktop parent needs no mapping.
    if (parent != HWND_DESKTOP) {
        WinMapWindowPoints(parent, HWND_DESKTOP, &point, 1);
    }
    if (owner != 0) {
        // A given owner replaces the menu's own, so commands and WM_MENUEND go to it; with 0 the
        // owner from WinLoadMenu stays.
        WindowTable::instance().setOwner(menu, owner);
    }
    CurrentDisplay().popupMenu(menu, owner, point.x, point.y);
    // TRUE once the display has been asked; the two unnamed arguments are not used.
    return TRUE;
}

}  // namespace kelvo
