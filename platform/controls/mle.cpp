// Multi-line entry fields: a text of bytes (the window text itself), a selection, a changed
// flag, and import and export through a buffer the program lends. A viewer imports large texts
// in blocks with refresh disabled, so the display then hears of the text once, at the end.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/controls/mle_text.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_table.h"

namespace kelvo {

MRESULT NotifyOwner(HWND hwnd, USHORT code);
MRESULT ForwardKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2);

namespace {

// What MLM_QUERYSEL reports (mp1).
constexpr ULONG kMinSel = 0;
constexpr ULONG kMaxSel = 1;
constexpr ULONG kAnchorSel = 2;
constexpr ULONG kCursorSel = 3;

struct MleData : ControlData {
    TextSelection selection;
    bool changed = false;
    ULONG format = MLFIE_CFTEXT;
    char* buffer = nullptr;  // the program's import and export buffer
    ULONG bufferSize = 0;
    bool refreshDisabled = false;
    bool textPending = false;  // changed while refresh was disabled
};

MleData& DataOf(Window& w) {
    if (!w.control) {
        w.control = std::make_unique<MleData>();
    }
    return static_cast<MleData&>(*w.control);
}

bool ReadOnly(const Window& w) {
    return (w.style & MLS_READONLY) != 0;
}

TextSelection& CurrentSelection(Window& w) {
    MleData& data = DataOf(w);
    ClampSelection(w.text, data.selection);
    return data.selection;
}

void ShowText(HWND hwnd, Window& w) {
    MleData& data = DataOf(w);
    if (data.refreshDisabled) {
        data.textPending = true;
    } else if (w.mirrored) {
        data.textPending = false;
        CurrentDisplay().windowText(hwnd, w.text);
    }
}

// A change the user made: the owner hears of it last (it may destroy the field).
MRESULT UserChanged(HWND hwnd, Window& w) {
    DataOf(w).changed = true;
    ShowText(hwnd, w);
    NotifyOwner(hwnd, MLN_CHANGE);
    return MRFROMLONG(TRUE);
}

// Imports in the clipboard's format have CR LF line ends; the text keeps LF alone.
std::string Imported(const MleData& data, const char* bytes, std::size_t count) {
    std::string text(bytes, count);
    if (data.format != MLFIE_NOTRANS) {
        std::erase(text, '\r');
    }
    return text;
}

// The cursor stays where it is unless the insertion was before it.
void InsertAt(Window& w, std::size_t at, std::string_view bytes) {
    MleData& data = DataOf(w);
    at = std::min(at, w.text.size());
    w.text.insert(at, bytes);
    data.selection.anchor = ShiftForInsert(data.selection.anchor, at, bytes.size());
    data.selection.cursor = ShiftForInsert(data.selection.cursor, at, bytes.size());
}

std::size_t DeleteAt(Window& w, std::size_t at, std::size_t count) {
    MleData& data = DataOf(w);
    at = std::min(at, w.text.size());
    count = std::min(count, w.text.size() - at);
    w.text.erase(at, count);
    data.selection.anchor = ShiftForDelete(data.selection.anchor, at, count);
    data.selection.cursor = ShiftForDelete(data.selection.cursor, at, count);
    return count;
}

MRESULT Import(HWND hwnd, Window& w, MPARAM mp1, MPARAM mp2) {
    MleData& data = DataOf(w);
    auto* point = static_cast<LONG*>(PVOIDFROMMP(mp1));
    ULONG count = std::min(LONGFROMMP(mp2), data.bufferSize);
    if (point == nullptr || data.buffer == nullptr) {
        return MRFROMLONG(0);
    }
    std::size_t at = *point < 0 ? w.text.size() : std::min<std::size_t>(*point, w.text.size());
    std::string bytes = Imported(data, data.buffer, count);
    InsertAt(w, at, bytes);
    *point = static_cast<LONG>(at + bytes.size());
    ShowText(hwnd, w);
    return MRFROMLONG(count);
}

MRESULT Export(Window& w, MPARAM mp1, MPARAM mp2) {
    MleData& data = DataOf(w);
    auto* point = static_cast<LONG*>(PVOIDFROMMP(mp1));
    auto* count = static_cast<ULONG*>(PVOIDFROMMP(mp2));
    if (point == nullptr || count == nullptr || data.buffer == nullptr) {
        return MRFROMLONG(0);
    }
    std::size_t at = std::clamp<std::size_t>(*point < 0 ? 0 : *point, 0, w.text.size());
    std::size_t copied = std::min<std::size_t>({*count, data.bufferSize, w.text.size() - at});
    std::memcpy(data.buffer, w.text.data() + at, copied);
    *point = static_cast<LONG>(at + copied);
    *count -= static_cast<ULONG>(copied);
    return MRFROMLONG(static_cast<ULONG>(copied));
}

MRESULT OnChar(HWND hwnd, Window& w, MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    USHORT code = SHORT1FROMMP(mp2);
    USHORT vkey = SHORT2FROMMP(mp2);
    bool keyUp = (flags & KC_KEYUP) != 0;
    TextSelection& s = CurrentSelection(w);
    if ((flags & KC_VIRTUALKEY) != 0) {
        switch (vkey) {
            case VK_BACKSPACE:
            case VK_DELETE:
            case VK_NEWLINE:
            case VK_ENTER:
                if (keyUp || ReadOnly(w)) {
                    return MRFROMLONG(TRUE);
                }
                if (vkey == VK_NEWLINE || vkey == VK_ENTER) {
                    ReplaceSelection(w.text, s, "\n");
                    return UserChanged(hwnd, w);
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
    ReplaceSelection(w.text, s, TypedBytes(code));
    return UserChanged(hwnd, w);
}

// Cut, paste and clear are the user's editing commands: they set the changed flag.
MRESULT OnClipboard(HWND hwnd, Window& w, ULONG msg) {
    TextSelection& s = CurrentSelection(w);
    if (msg == MLM_COPY || msg == MLM_CUT) {
        if (s.empty()) {
            return MRFROMLONG(0);
        }
        CurrentDisplay().setClipboardText(SelectedText(w.text, s));
        if (msg == MLM_COPY) {
            return MRFROMLONG(TRUE);
        }
    }
    if (ReadOnly(w)) {
        return MRFROMLONG(FALSE);
    }
    std::string with = msg == MLM_PASTE ? CurrentDisplay().clipboardText() : std::string();
    if (with.empty() && s.empty()) {
        return MRFROMLONG(FALSE);
    }
    ReplaceSelection(w.text, s, with);
    return UserChanged(hwnd, w);
}

}  // namespace

MRESULT MleWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = WindowTable::instance().owned(hwnd);
    if (w == nullptr) {
        return nullptr;
    }
    MleData& data = DataOf(*w);
    switch (msg) {
        case WM_CREATE:
            if (w->mirrored && ReadOnly(*w)) {
                CurrentDisplay().readOnly(hwnd, true);
            }
            return nullptr;
        case WM_CHAR:
            return OnChar(hwnd, *w, mp1, mp2);
        case WMP_USERTEXT: {
            std::string text = TakeInputText(LONGFROMMP(mp1));
            if (ReadOnly(*w) || text == w->text) {
                ShowText(hwnd, *w);  // the screen's widget shows the field's text again
                return nullptr;
            }
            w->text = std::move(text);
            data.selection.collapse(w->text.size());
            return UserChanged(hwnd, *w);
        }
        case MLM_FORMAT:
            data.format = LONGFROMMP(mp1);
            return MRFROMLONG(TRUE);
        case MLM_SETIMPORTEXPORT:
            data.buffer = static_cast<char*>(PVOIDFROMMP(mp1));
            data.bufferSize = LONGFROMMP(mp2);
            return MRFROMLONG(TRUE);
        case MLM_IMPORT:
            return Import(hwnd, *w, mp1, mp2);
        case MLM_EXPORT:
            return Export(*w, mp1, mp2);
        case MLM_QUERYTEXTLENGTH:
            return MRFROMLONG(static_cast<ULONG>(w->text.size()));
        case MLM_DELETE: {
            auto start = static_cast<LONG>(LONGFROMMP(mp1));
            auto length = static_cast<LONG>(LONGFROMMP(mp2));
            if (start < 0 || length <= 0) {
                return MRFROMLONG(0);
            }
            std::size_t deleted =
                DeleteAt(*w, static_cast<std::size_t>(start), static_cast<std::size_t>(length));
            if (deleted > 0) {
                ShowText(hwnd, *w);
            }
            return MRFROMLONG(static_cast<ULONG>(deleted));
        }
        case MLM_INSERT: {
            const auto* text = static_cast<PCSZ>(PVOIDFROMMP(mp1));
            if (text == nullptr) {
                return MRFROMLONG(0);
            }
            std::string bytes = Imported(data, text, std::strlen(text));
            ReplaceSelection(w->text, CurrentSelection(*w), bytes);
            ShowText(hwnd, *w);
            return MRFROMLONG(static_cast<ULONG>(bytes.size()));
        }
        case MLM_SETSEL: {
            auto clampTo = [&](MPARAM mp) {
                auto at = static_cast<LONG>(LONGFROMMP(mp));
                return at < 0 ? w->text.size() : std::min<std::size_t>(at, w->text.size());
            };
            data.selection.anchor = clampTo(mp1);
            data.selection.cursor = clampTo(mp2);
            return MRFROMLONG(TRUE);
        }
        case MLM_QUERYSEL: {
            const TextSelection& s = CurrentSelection(*w);
            switch (LONGFROMMP(mp1)) {
                case kMinSel:
                    return MRFROMLONG(static_cast<ULONG>(s.min()));
                case kMaxSel:
                    return MRFROMLONG(static_cast<ULONG>(s.max()));
                case kAnchorSel:
                    return MRFROMLONG(static_cast<ULONG>(s.anchor));
                case kCursorSel:
                    return MRFROMLONG(static_cast<ULONG>(s.cursor));
                default:
                    return MRFROMLONG(0);
            }
        }
        case MLM_DISABLEREFRESH:
            data.refreshDisabled = true;
            return MRFROMLONG(TRUE);
        case MLM_ENABLEREFRESH:
            data.refreshDisabled = false;
            if (data.textPending) {
                ShowText(hwnd, *w);
            }
            return MRFROMLONG(TRUE);
        case MLM_QUERYCHANGED:
            return MRFROMLONG(data.changed ? TRUE : FALSE);
        case MLM_SETCHANGED: {
            bool previous = data.changed;
            data.changed = LONGFROMMP(mp1) != 0;
            return MRFROMLONG(previous ? TRUE : FALSE);
        }
        case MLM_SETREADONLY: {
            bool previous = ReadOnly(*w);
            bool readOnly = LONGFROMMP(mp1) != 0;
            w->style = readOnly ? (w->style | MLS_READONLY) : (w->style & ~MLS_READONLY);
            if (w->mirrored && previous != readOnly) {
                CurrentDisplay().readOnly(hwnd, readOnly);
            }
            return MRFROMLONG(previous ? TRUE : FALSE);
        }
        case MLM_QUERYREADONLY:
            return MRFROMLONG(ReadOnly(*w) ? TRUE : FALSE);
        case MLM_CUT:
        case MLM_COPY:
        case MLM_PASTE:
        case MLM_CLEAR:
            return OnClipboard(hwnd, *w, msg);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
