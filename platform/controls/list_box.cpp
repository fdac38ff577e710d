// List boxes: a list of item texts with at most one selected item. A program may fill a list
// with thousands of LM_INSERTITEM calls, so the items reach the display once per pass of the
// message loop: a change marks the list and posts the list box a note to show it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/input_messages.h"
#include "platform/core/owner_thread.h"
#include "platform/core/window_data.h"
#include "platform/core/window_table.h"

namespace kelvo {

MRESULT NotifyOwner(HWND hwnd, USHORT code);
MRESULT ForwardKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2);

namespace {

// Posted to itself after the items changed; a value of the list-box block no one else uses.
constexpr ULONG kShowItems = 0x017E;
constexpr SHORT kError = -3;

struct ListBoxData : ControlData {
    std::vector<std::string> items;
    LONG selection = LIT_NONE;
    bool itemsPending = false;  // changed since the display last saw them
};

// Only for a window whose procedure has checked its data on entry.
ListBoxData& DataOf(Window& w) {
    return *WindowDataOf<ListBoxData>(w);
}

void ItemsChanged(HWND hwnd, Window& w) {
    ListBoxData& data = DataOf(w);
    if (!w.mirrored || data.itemsPending) {
        return;
    }
    data.itemsPending = true;
    WinPostMsg(hwnd, kShowItems, nullptr, nullptr);
}

// The selection goes with the items, so that it always names an item the screen has.
void ShowItems(HWND hwnd, Window& w) {
    ListBoxData& data = DataOf(w);
    if (data.itemsPending && w.mirrored) {
        data.itemsPending = false;
        CurrentDisplay().listItems(hwnd, data.items);
        CurrentDisplay().listSelection(hwnd, data.selection);
    }
}

void SetSelection(HWND hwnd, Window& w, LONG index) {
    ListBoxData& data = DataOf(w);
    if (data.selection == index) {
        return;
    }
    data.selection = index;
    if (w.mirrored && !data.itemsPending) {
        CurrentDisplay().listSelection(hwnd, index);
    }
}

// Sorting ignores letter case, as a user reading the list expects.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
    });
}

LONG Insert(HWND hwnd, Window& w, SHORT where, PCSZ text) {
    ListBoxData& data = DataOf(w);
    std::string item = text != nullptr ? text : "";
    auto count = static_cast<LONG>(data.items.size());
    LONG index = count;
    if (where == LIT_SORTASCENDING) {
        index = static_cast<LONG>(
            std::upper_bound(data.items.begin(), data.items.end(), item, LessIgnoringCase) -
            data.items.begin());
    } else if (where == LIT_SORTDESCENDING) {
        auto greater = [](const std::string& a, const std::string& b) {
            return LessIgnoringCase(b, a);
        };
        index = static_cast<LONG>(
            std::upper_bound(data.items.begin(), data.items.end(), item, greater) -
            data.items.begin());
    } else if (where >= 0 && where < count) {
        index = where;
    }
    data.items.insert(data.items.begin() + index, std::move(item));
    ItemsChanged(hwnd, w);
    if (data.selection != LIT_NONE && data.selection >= index) {
        SetSelection(hwnd, w, data.selection + 1);
    }
    return index;
}

}  // namespace

MRESULT ListBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = OwnWindow(hwnd);
    if (w == nullptr || EnsureWindowData<ListBoxData>(*w) == nullptr) {
        // Not a live window of this thread, or one that keeps another control's data.
        return nullptr;
    }
    ListBoxData& data = DataOf(*w);
    auto count = static_cast<LONG>(data.items.size());
    auto index = static_cast<SHORT>(SHORT1FROMMP(mp1));
    bool valid = index >= 0 && index < count;
    switch (msg) {
        case kShowItems:
            ShowItems(hwnd, *w);
            return nullptr;
        case LM_INSERTITEM:
            return MRFROMLONG(
                static_cast<ULONG>(Insert(hwnd, *w, index, static_cast<PCSZ>(PVOIDFROMMP(mp2)))));
        case LM_DELETEITEM:
            if (valid) {
                data.items.erase(data.items.begin() + index);
                ItemsChanged(hwnd, *w);
                if (data.selection == index) {
                    SetSelection(hwnd, *w, LIT_NONE);
                } else if (data.selection > index) {
                    SetSelection(hwnd, *w, data.selection - 1);
                }
            }
            return MRFROMLONG(static_cast<ULONG>(data.items.size()));
        case LM_DELETEALL:
            data.items.clear();
            ItemsChanged(hwnd, *w);
            SetSelection(hwnd, *w, LIT_NONE);
            return MRFROMLONG(TRUE);
        case LM_QUERYITEMCOUNT:
            return MRFROMLONG(static_cast<ULONG>(count));
        case LM_SELECTITEM: {
            // The program relies on LN_SELECT here too, unlike the other controls.
            bool select = LONGFROMMP(mp2) != 0;
            if (select && !valid) {
                return MRFROMLONG(FALSE);
            }
            if (select) {
                SetSelection(hwnd, *w, index);
            } else if (index == LIT_NONE || data.selection == index) {
                SetSelection(hwnd, *w, LIT_NONE);
            }
            NotifyOwner(hwnd, LN_SELECT);
            return MRFROMLONG(TRUE);
        }
        case LM_QUERYSELECTION:
            // One selection at most: only a search from before it finds it.
            if (data.selection != LIT_NONE && (index == LIT_FIRST || index < data.selection)) {
                return MRFROMSHORT(static_cast<USHORT>(data.selection));
            }
            return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
        case LM_QUERYITEMTEXTLENGTH:
            return MRFROMSHORT(
                static_cast<USHORT>(valid ? static_cast<SHORT>(data.items[index].size()) : kError));
        case LM_QUERYITEMTEXT: {
            auto size = static_cast<LONG>(SHORT2FROMMP(mp1));
            auto* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
            if (!valid || buffer == nullptr || size <= 0) {
                return MRFROMSHORT(0);
            }
            const std::string& text = data.items[index];
            auto copied = std::min<LONG>(size - 1, static_cast<LONG>(text.size()));
            std::memcpy(buffer, text.data(), static_cast<std::size_t>(copied));
            buffer[copied] = '\0';
            return MRFROMSHORT(static_cast<USHORT>(copied));
        }
        case LM_SETITEMTEXT:
            if (!valid) {
                return MRFROMLONG(FALSE);
            }
            data.items[index] =
                PVOIDFROMMP(mp2) != nullptr ? static_cast<PCSZ>(PVOIDFROMMP(mp2)) : "";
            ItemsChanged(hwnd, *w);
            return MRFROMLONG(TRUE);
        case WMP_LISTSELECT: {
            auto chosen = static_cast<LONG>(LONGFROMMP(mp1));
            SetSelection(hwnd, *w, chosen >= 0 && chosen < count ? chosen : LIT_NONE);
            NotifyOwner(hwnd, LN_SELECT);
            return nullptr;
        }
        case WM_CHAR: {
            USHORT flags = SHORT1FROMMP(mp1);
            USHORT vkey = SHORT2FROMMP(mp2);
            bool virtualKey = (flags & KC_VIRTUALKEY) != 0;
            bool keyUp = (flags & KC_KEYUP) != 0;
            if (virtualKey && (vkey == VK_ENTER || vkey == VK_NEWLINE)) {
                if (!keyUp) {
                    NotifyOwner(hwnd, LN_ENTER);
                }
                return MRFROMLONG(TRUE);
            }
            if (virtualKey && (vkey == VK_UP || vkey == VK_DOWN) && count > 0) {
                if (!keyUp) {
                    LONG next = data.selection == LIT_NONE ? 0
                                : vkey == VK_UP            ? std::max<LONG>(0, data.selection - 1)
                                                : std::min(count - 1, data.selection + 1);
                    SetSelection(hwnd, *w, next);
                    NotifyOwner(hwnd, LN_SELECT);
                }
                return MRFROMLONG(TRUE);
            }
            return ForwardKeyToOwner(hwnd, mp1, mp2);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
