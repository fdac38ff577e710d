/*
 * Carries out the editing that a TextEditing describes. Each entry point reaches the control's
 * selection, byte limit and read-only bit through the struct's function pointers, then changes
 * w.text. It ends with userChanged when the user's change took effect, or with showText when typed
 * text is refused. Every userChanged call is the last step and its result is returned at once,
 * because the owner it tells may destroy the control. InsertText is the only path that weighs the
 * limit; key deletions go straight to the text helpers.
 */
#include "platform/controls/text_editing.h"

#include <limits>
#include <string>
#include <string_view>

#include "platform/core/input_messages.h"

namespace kelvo {

MRESULT ForwardKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2);

namespace {

// A control without a limit function gets the largest size_t, so the room computed from it never
// runs out.
std::size_t LimitOf(const TextEditing& editing, Window& w) {
    return editing.limit != nullptr ? editing.limit(w) : std::numeric_limits<std::size_t>::max();
}

// Replaces the selection with as much of `bytes` as the limit allows; `whole` refuses a part.
// False when nothing changed.
bool InsertText(const TextEditing& editing, Window& w, std::string_view bytes, bool whole) {
    // kept counts the bytes that stay once the selection is gone. With a 10-byte text, a 3-byte
    // selection and a limit of 12, kept is 7 and room is 5. Typing a 6-byte piece whole is then
    // refused, while a paste is cut to 5 bytes.
    TextSelection& s = editing.selection(w);
    std::size_t kept = w.text.size() - (s.max() - s.min());
    std::size_t limit = LimitOf(editing, w);
    // If the limit was lowered below the text already kept, room is 0 rather than a wrapped
    // subtraction.
    std::size_t room = kept < limit ? limit - kept : 0;
    if (bytes.size() > room && whole) {
        return false;
    }
    // An empty insert over a non-empty selection still deletes the selection, which is how Cut and
    // Clear remove text.
    if (bytes.empty() && s.empty()) {
        return false;
    }
    ReplaceSelection(w.text, s, CutToLimit(bytes, room));
    return true;
}

}  // namespace

bool IsReadOnly(const TextEditing& editing, const Window& w) {
    return (w.style & editing.readOnlyStyle) != 0;
}

MRESULT SetReadOnly(const TextEditing& editing, HWND hwnd, Window& w, bool readOnly) {
    bool previous = IsReadOnly(editing, w);
    // The screen is told only when the setting actually flips; the style word is written either
    // way.
    w.style = readOnly ? (w.style | editing.readOnlyStyle) : (w.style & ~editing.readOnlyStyle);
    if (w.mirrored && previous != readOnly) {
        CurrentDisplay().readOnly(hwnd, readOnly);
    }
    return MRFROMLONG(previous ? TRUE : FALSE);
}

MRESULT EditByKey(const TextEditing& editing, HWND hwnd, Window& w, MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    USHORT code = SHORT1FROMMP(mp2);
    USHORT vkey = SHORT2FROMMP(mp2);
    bool keyUp = (flags & KC_KEYUP) != 0;
    // Only a multi-line field takes the newline keys. In a single-line field Enter falls through
    // to the printable test and is normally forwarded to the owner.
    bool newline = editing.multiLine && (vkey == VK_NEWLINE || vkey == VK_ENTER);
    if ((flags & KC_VIRTUALKEY) != 0) {
        TextSelection& s = editing.selection(w);
        if (vkey == VK_BACKSPACE || vkey == VK_DELETE || newline) {
            // Key releases and read-only controls swallow these keys with TRUE instead of
            // forwarding them.
            if (keyUp || IsReadOnly(editing, w)) {
                return MRFROMLONG(TRUE);
            }
            // A line end is inserted whole, so a field at its limit ignores Enter.
            bool changed = newline                ? InsertText(editing, w, "\n", true)
                           : vkey == VK_BACKSPACE ? DeleteBackward(w.text, s)
                                                  : DeleteForward(w.text, s);
            return changed ? editing.userChanged(hwnd, w) : MRFROMLONG(TRUE);
        }
        if (vkey == VK_LEFT || vkey == VK_RIGHT || vkey == VK_HOME || vkey == VK_END) {
            if (!keyUp) {
                std::size_t to = vkey == VK_HOME   ? 0
                                 : vkey == VK_END  ? w.text.size()
                                 : vkey == VK_LEFT ? PreviousCharacter(w.text, s.cursor)
                                                   : NextCharacter(w.text, s.cursor);
                // Moving the cursor always collapses the selection; there is no extending with
                // Shift here.
                s.collapse(to);
                if (editing.cursorMoved != nullptr) {
                    editing.cursorMoved(w);
                }
            }
            return MRFROMLONG(TRUE);
        }
    }
    // Ctrl or Alt combinations, control codes and DEL are not typed text; they go to the owner.
    bool printable =
        (flags & KC_CHAR) != 0 && (flags & (KC_CTRL | KC_ALT)) == 0 && code >= 0x20 && code != 0x7F;
    if (!printable) {
        return ForwardKeyToOwner(hwnd, mp1, mp2);
    }
    if (keyUp || IsReadOnly(editing, w)) {
        return MRFROMLONG(TRUE);
    }
    if (InsertText(editing, w, TypedBytes(code), true)) {
        return editing.userChanged(hwnd, w);
    }
    return MRFROMLONG(TRUE);
}

MRESULT EditByClipboard(const TextEditing& editing, HWND hwnd, Window& w,
                        ClipboardCommand command) {
    TextSelection& s = editing.selection(w);
    // Cut copies exactly as Copy does and then falls through to delete the selection.
    if (command == ClipboardCommand::Copy || command == ClipboardCommand::Cut) {
        if (s.empty()) {
            return MRFROMLONG(FALSE);
        }
        CurrentDisplay().setClipboardText(SelectedText(w.text, s));
        if (command == ClipboardCommand::Copy) {
            return MRFROMLONG(TRUE);
        }
    }
    // Copy has already returned, so read-only only blocks Cut, Paste and Clear.
    if (IsReadOnly(editing, w)) {
        return MRFROMLONG(FALSE);
    }
    std::string with =
        command == ClipboardCommand::Paste ? CurrentDisplay().clipboardText() : std::string();
    // A single-line field keeps only the pasted text before its first CR or LF.
    if (auto end = with.find_first_of("\r\n"); !editing.multiLine && end != std::string::npos) {
        with.resize(end);
    }
    // Passing false lets a paste be cut to the room left instead of being refused.
    if (!InsertText(editing, w, with, false)) {
        return MRFROMLONG(FALSE);
    }
    return editing.userChanged(hwnd, w);
}

MRESULT TakeUserText(const TextEditing& editing, HWND hwnd, Window& w, MPARAM mp1) {
    std::string text = TakeInputText(LONGFROMMP(mp1));
    // CutToLimit yields a prefix, so resizing to its length trims the string in place.
    text.resize(CutToLimit(text, LimitOf(editing, w)).size());
    // Text equal to the current text sends no notification, but the widget is refreshed anyway.
    if (IsReadOnly(editing, w) || text == w.text) {
        editing.showText(hwnd, w);  // the screen's widget shows the control's text again
        return nullptr;
    }
    w.text = std::move(text);
    // The old selection may lie past the new text, so it is reset to the end.
    editing.selection(w).collapse(w.text.size());
    return editing.userChanged(hwnd, w);
}

}  // namespace kelvo
