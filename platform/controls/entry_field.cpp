// Entry fields: one line of text, which is the window text itself (so WinSetWindowText and
// WinQueryWindowText need nothing from the control), edited at a cursor up to a text limit.
#include <string>

#include "platform/controls/mle_text.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_table.h"

namespace kelvo {

MRESULT NotifyOwner(HWND hwnd, USHORT code);
MRESULT ForwardKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2);

namespace {

constexpr LONG kDefaultTextLimit = 32;

struct EntryFieldData : ControlData {
    TextSelection selection;
    // The cursor stays at the end of the text, whatever the program sets, until it is moved.
    bool atEnd = true;
    LONG limit = kDefaultTextLimit;
    bool changed = false;
};

EntryFieldData& DataOf(Window& w) {
    if (!w.control) {
        w.control = std::make_unique<EntryFieldData>();
    }
    return static_cast<EntryFieldData&>(*w.control);
}

bool ReadOnly(const Window& w) {
    return (w.style & ES_READONLY) != 0;
}

// The selection for the text as it is now.
TextSelection& CurrentSelection(Window& w) {
    EntryFieldData& data = DataOf(w);
    if (data.atEnd) {
        data.selection.collapse(w.text.size());
    } else {
        ClampSelection(w.text, data.selection);
    }
    return data.selection;
}

void AfterCursorMove(Window& w) {
    EntryFieldData& data = DataOf(w);
    data.atEnd = data.selection.empty() && data.selection.cursor == w.text.size();
}

void ShowText(HWND hwnd, const Window& w) {
    if (w.mirrored) {
        CurrentDisplay().windowText(hwnd, w.text);
    }
}

// The room the text limit leaves for what replaces the selection.
std::size_t Room(Window& w) {
    const TextSelection& s = CurrentSelection(w);
    std::size_t kept = w.text.size() - (s.max() - s.min());
    auto limit = static_cast<std::size_t>(DataOf(w).limit);
    return kept < limit ? limit - kept : 0;
}

// A change the user made: shown, remembered for EM_QUERYCHANGED, and told to the owner last
// (the owner may destroy the field).
MRESULT UserChanged(HWND hwnd, Window& w) {
    DataOf(w).changed = true;
    AfterCursorMove(w);
    ShowText(hwnd, w);
    NotifyOwner(hwnd, EN_CHANGE);
    return MRFROMLONG(TRUE);
}

// Replaces the selection with as much of `bytes` as the limit allows; `whole` refuses a part.
bool InsertText(Window& w, std::string_view bytes, bool whole) {
    std::size_t room = Room(w);
    if (bytes.size() > room && whole) {
        return false;
    }
    TextSelection& s = CurrentSelection(w);
    if (bytes.empty() && s.empty()) {
        return false;
    }
    ReplaceSelection(w.text, s, CutToLimit(bytes, room));
    return true;
}

MRESULT OnChar(HWND hwnd, Window& w, MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    USHORT code = SHORT1FROMMP(mp2);
    USHORT vkey = SHORT2FROMMP(mp2);
    bool keyUp = (flags & KC_KEYUP) != 0;
    if ((flags & KC_VIRTUALKEY) != 0) {
        TextSelection& s = CurrentSelection(w);
        switch (vkey) {
            case VK_BACKSPACE:
            case VK_DELETE:
                if (keyUp || ReadOnly(w)) {
                    return MRFROMLONG(TRUE);
                }
                if (vkey == VK_BACKSPACE ? DeleteBackward(w.text, s) : DeleteForward(w.text, s)) {
                    return UserChanged(hwnd, w);
                }
                return MRFROMLONG(TRUE);
            case VK_LEFT:
            case VK_RIGHT:
            case VK_HOME:
            case VK_END:
                if (!keyUp) {
                    std::size_t to = vkey == VK_HOME   ? 0
                                     : vkey == VK_END  ? w.text.size()
                                     : vkey == VK_LEFT ? PreviousCharacter(w.text, s.cursor)
                                                       : NextCharacter(w.text, s.cursor);
                    s.collapse(to);
                    AfterCursorMove(w);
                }
                return MRFROMLONG(TRUE);
            default:
                break;
        }
    }
    bool printable =
        (flags & KC_CHAR) != 0 && (flags & (KC_CTRL | KC_ALT)) == 0 && code >= 0x20 && code != 0x7F;
    if (!printable) {
        return ForwardKeyToOwner(hwnd, mp1, mp2);
    }
    if (keyUp || ReadOnly(w)) {
        return MRFROMLONG(TRUE);
    }
    if (InsertText(w, TypedBytes(code), true)) {
        return UserChanged(hwnd, w);
    }
    return MRFROMLONG(TRUE);
}

MRESULT OnUserText(HWND hwnd, Window& w, MPARAM mp1) {
    std::string text = TakeInputText(LONGFROMMP(mp1));
    if (ReadOnly(w)) {
        ShowText(hwnd, w);  // the screen's widget put it back
        return nullptr;
    }
    auto cut = std::string(CutToLimit(text, static_cast<std::size_t>(DataOf(w).limit)));
    if (cut == w.text) {
        ShowText(hwnd, w);
        return nullptr;
    }
    w.text = std::move(cut);
    DataOf(w).selection.collapse(w.text.size());
    return UserChanged(hwnd, w);
}

// Cut, paste and clear are the user's editing commands: they count as the user's changes.
MRESULT OnClipboard(HWND hwnd, Window& w, ULONG msg) {
    TextSelection& s = CurrentSelection(w);
    if (msg == EM_COPY || msg == EM_CUT) {
        if (s.empty()) {
            return MRFROMLONG(FALSE);
        }
        CurrentDisplay().setClipboardText(SelectedText(w.text, s));
        if (msg == EM_COPY) {
            return MRFROMLONG(TRUE);
        }
    }
    if (ReadOnly(w)) {
        return MRFROMLONG(FALSE);
    }
    std::string with = msg == EM_PASTE ? CurrentDisplay().clipboardText() : std::string();
    // A pasted text ends at its first line end: the field holds one line.
    if (auto end = with.find_first_of("\r\n"); end != std::string::npos) {
        with.resize(end);
    }
    if (!InsertText(w, with, false)) {
        return MRFROMLONG(FALSE);
    }
    return UserChanged(hwnd, w);
}

}  // namespace

MRESULT EntryFieldWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = WindowTable::instance().owned(hwnd);
    if (w == nullptr) {
        return nullptr;
    }
    switch (msg) {
        case WM_CREATE:
            if (w->mirrored) {
                CurrentDisplay().textLimit(hwnd, DataOf(*w).limit);
                if (ReadOnly(*w)) {
                    CurrentDisplay().readOnly(hwnd, true);
                }
            }
            return nullptr;
        case WM_CHAR:
            return OnChar(hwnd, *w, mp1, mp2);
        case WMP_USERTEXT:
            return OnUserText(hwnd, *w, mp1);
        case EM_SETTEXTLIMIT: {
            // A text already longer is kept; only what is typed next is held to the limit.
            auto limit = static_cast<SHORT>(SHORT1FROMMP(mp1));
            DataOf(*w).limit = limit < 0 ? 0 : limit;
            if (w->mirrored) {
                CurrentDisplay().textLimit(hwnd, DataOf(*w).limit);
            }
            return MRFROMLONG(TRUE);
        }
        case EM_QUERYCHANGED: {
            bool changed = DataOf(*w).changed;
            DataOf(*w).changed = false;
            return MRFROMLONG(changed ? TRUE : FALSE);
        }
        case EM_SETSEL: {
            EntryFieldData& data = DataOf(*w);
            data.selection.anchor = SHORT1FROMMP(mp1);
            data.selection.cursor = SHORT2FROMMP(mp1);
            data.atEnd = false;
            ClampSelection(w->text, data.selection);
            return MRFROMLONG(TRUE);
        }
        case EM_QUERYSEL: {
            const TextSelection& s = CurrentSelection(*w);
            return MRFROM2SHORT(static_cast<USHORT>(s.min()), static_cast<USHORT>(s.max()));
        }
        case EM_SETREADONLY: {
            bool previous = ReadOnly(*w);
            bool readOnly = SHORT1FROMMP(mp1) != 0;
            w->style = readOnly ? (w->style | ES_READONLY) : (w->style & ~ES_READONLY);
            if (w->mirrored && previous != readOnly) {
                CurrentDisplay().readOnly(hwnd, readOnly);
            }
            return MRFROMLONG(previous ? TRUE : FALSE);
        }
        case EM_QUERYREADONLY:
            return MRFROMLONG(ReadOnly(*w) ? TRUE : FALSE);
        case EM_CUT:
        case EM_COPY:
        case EM_PASTE:
        case EM_CLEAR:
            return OnClipboard(hwnd, *w, msg);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
