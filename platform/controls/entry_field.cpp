// Entry fields: one line of text, which is the window text itself (so WinSetWindowText and
// WinQueryWindowText need nothing from the control), edited at a cursor up to a text limit.
#include <string>

#include "platform/controls/text_editing.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/input_messages.h"
#include "platform/core/owner_thread.h"
#include "platform/core/window_data.h"
#include "platform/core/window_table.h"

namespace kelvo {

MRESULT NotifyOwner(HWND hwnd, USHORT code);

namespace {

constexpr LONG kDefaultTextLimit = 32;

struct EntryFieldData : ControlData {
    TextSelection selection;
    // The cursor stays at the end of the text, whatever the program sets, until it is moved.
    bool atEnd = true;
    LONG limit = kDefaultTextLimit;
    bool changed = false;
};

// Only for a window whose procedure has checked its data on entry.
EntryFieldData& DataOf(Window& w) {
    return *WindowDataOf<EntryFieldData>(w);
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

void ShowText(HWND hwnd, Window& w) {
    if (w.mirrored) {
        CurrentDisplay().windowText(hwnd, w.text);
    }
}

std::size_t Limit(Window& w) {
    return static_cast<std::size_t>(DataOf(w).limit);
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

constexpr TextEditing kEditing{
    .readOnlyStyle = ES_READONLY,
    .multiLine = false,
    .selection = CurrentSelection,
    .limit = Limit,
    .cursorMoved = AfterCursorMove,
    .showText = ShowText,
    .userChanged = UserChanged,
};

}  // namespace

MRESULT EntryFieldWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = OwnWindow(hwnd);
    if (w == nullptr || EnsureWindowData<EntryFieldData>(*w) == nullptr) {
        // Not a live window of this thread, or one that keeps another control's data.
        return nullptr;
    }
    switch (msg) {
        case WM_CREATE:
            if (w->mirrored) {
                CurrentDisplay().textLimit(hwnd, DataOf(*w).limit);
                if (IsReadOnly(kEditing, *w)) {
                    CurrentDisplay().readOnly(hwnd, true);
                }
            }
            return nullptr;
        case WM_CHAR:
            return EditByKey(kEditing, hwnd, *w, mp1, mp2);
        case WMP_USERTEXT:
            return TakeUserText(kEditing, hwnd, *w, mp1);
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
        case EM_SETREADONLY:
            return SetReadOnly(kEditing, hwnd, *w, SHORT1FROMMP(mp1) != 0);
        case EM_QUERYREADONLY:
            return MRFROMLONG(IsReadOnly(kEditing, *w) ? TRUE : FALSE);
        case EM_CUT:
            return EditByClipboard(kEditing, hwnd, *w, ClipboardCommand::Cut);
        case EM_COPY:
            return EditByClipboard(kEditing, hwnd, *w, ClipboardCommand::Copy);
        case EM_PASTE:
            return EditByClipboard(kEditing, hwnd, *w, ClipboardCommand::Paste);
        case EM_CLEAR:
            return EditByClipboard(kEditing, hwnd, *w, ClipboardCommand::Clear);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
