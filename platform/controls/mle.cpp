// Multi-line entry fields: a text of bytes (the window text itself), a selection, a changed
// flag, and import and export through a buffer the program lends. A viewer imports large texts
// in blocks with refresh disabled, so the display then hears of the text once, at the end.
#include <algorithm>
#include <cstring>
#include <memory>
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

// Only for a window whose procedure has checked its data on entry.
MleData& DataOf(Window& w) {
    return *WindowDataOf<MleData>(w);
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
        // One copy for the screen, which keeps it: a viewer's text may be many megabytes.
        CurrentDisplay().fieldText(hwnd, std::make_shared<const std::string>(w.text));
    }
}

// The user selects in the screen's widget: the clipboard commands work on that selection.
void TakeScreenSelection(HWND hwnd, Window& w) {
    std::size_t anchor = 0;
    std::size_t cursor = 0;
    if (w.mirrored && CurrentDisplay().fieldSelection(hwnd, anchor, cursor)) {
        DataOf(w).selection = TextSelection{anchor, cursor};
    }
}

// A change the user made: the owner hears of it last (it may destroy the field).
MRESULT UserChanged(HWND hwnd, Window& w) {
    DataOf(w).changed = true;
    ShowText(hwnd, w);
    NotifyOwner(hwnd, MLN_CHANGE);
    return MRFROMLONG(TRUE);
}

constexpr TextEditing kEditing{
    .readOnlyStyle = MLS_READONLY,
    .multiLine = true,
    .selection = CurrentSelection,
    .limit = nullptr,
    .cursorMoved = nullptr,
    .showText = ShowText,
    .userChanged = UserChanged,
};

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

}  // namespace

MRESULT MleWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = OwnWindow(hwnd);
    if (w == nullptr || EnsureWindowData<MleData>(*w) == nullptr) {
        // Not a live window of this thread, or one that keeps another control's data.
        return nullptr;
    }
    MleData& data = DataOf(*w);
    switch (msg) {
        case WM_CREATE:
            if (w->mirrored && IsReadOnly(kEditing, *w)) {
                CurrentDisplay().readOnly(hwnd, true);
            }
            return nullptr;
        case WM_CHAR:
            // Every key, even one passed on to the owner, first fits the selection to the text.
            CurrentSelection(*w);
            return EditByKey(kEditing, hwnd, *w, mp1, mp2);
        case WMP_USERTEXT:
            return TakeUserText(kEditing, hwnd, *w, mp1);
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
            TakeScreenSelection(hwnd, *w);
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
        case MLM_SETREADONLY:
            return SetReadOnly(kEditing, hwnd, *w, LONGFROMMP(mp1) != 0);
        case MLM_QUERYREADONLY:
            return MRFROMLONG(IsReadOnly(kEditing, *w) ? TRUE : FALSE);
        case MLM_CUT:
            TakeScreenSelection(hwnd, *w);
            return EditByClipboard(kEditing, hwnd, *w, ClipboardCommand::Cut);
        case MLM_COPY:
            TakeScreenSelection(hwnd, *w);
            return EditByClipboard(kEditing, hwnd, *w, ClipboardCommand::Copy);
        case MLM_PASTE:
            TakeScreenSelection(hwnd, *w);
            return EditByClipboard(kEditing, hwnd, *w, ClipboardCommand::Paste);
        case MLM_CLEAR:
            TakeScreenSelection(hwnd, *w);
            return EditByClipboard(kEditing, hwnd, *w, ClipboardCommand::Clear);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
