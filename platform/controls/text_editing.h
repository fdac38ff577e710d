// The user's editing that the entry field and the multi-line field share: the editing keys, the
// clipboard commands, text the screen's widget reports, and the read-only style. Each control
// describes itself in a TextEditing; only what differs between the two lives in the controls.
#pragma once

#include <cstddef>

#include "platform/controls/mle_text.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/window_table.h"

namespace kelvo {

struct TextEditing {
    ULONG readOnlyStyle;
    // Newline keys insert a line end, and pasted text keeps its line ends; otherwise Enter is
    // left to the owner and a paste ends at its first line end.
    bool multiLine;
    // The selection for the text as it is now (the program may have replaced the text).
    TextSelection& (*selection)(Window& w);
    // The most bytes the user may give the text; null for no limit.
    std::size_t (*limit)(Window& w);
    // Called after a cursor key and before userChanged; null when nothing follows the cursor.
    void (*cursorMoved)(Window& w);
    void (*showText)(HWND hwnd, Window& w);
    // Records and shows a change the user made, and tells the owner last (it may destroy the
    // control); returns what the message returns.
    MRESULT (*userChanged)(HWND hwnd, Window& w);
};

enum class ClipboardCommand { Cut, Copy, Paste, Clear };

bool IsReadOnly(const TextEditing& editing, const Window& w);

// Sets or clears the read-only style, on the screen too; returns the previous setting.
MRESULT SetReadOnly(const TextEditing& editing, HWND hwnd, Window& w, bool readOnly);

// WM_CHAR: the cursor keys, the deleting keys and typed characters; any other key is the
// owner's.
MRESULT EditByKey(const TextEditing& editing, HWND hwnd, Window& w, MPARAM mp1, MPARAM mp2);

// Cut, paste and clear are the user's editing commands: they count as the user's changes.
MRESULT EditByClipboard(const TextEditing& editing, HWND hwnd, Window& w, ClipboardCommand command);

// WMP_USERTEXT: the whole text as the user left it in the screen's widget.
MRESULT TakeUserText(const TextEditing& editing, HWND hwnd, Window& w, MPARAM mp1);

}  // namespace kelvo
