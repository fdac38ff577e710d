// Accelerator keys: a key in the table of the focus window's frame becomes a command.
#include <cctype>

#include "platform/core/builtin_classes.h"
#include "platform/core/resource_registry.h"
#include "platform/core/window_table.h"

namespace kelvo {

namespace {

// The modifier set must match exactly: an entry with only AF_CONTROL matches Ctrl+S but not
// Ctrl+Shift+S. Character entries compare case-insensitively, and a key with character 0 never
// matches one.
bool Matches(const AcceleratorResource& entry, USHORT flags, USHORT character, USHORT vkey) {
    constexpr USHORT kModifiers = KC_SHIFT | KC_CTRL | KC_ALT;
    USHORT wanted = ((entry.flags & AF_SHIFT) != 0 ? KC_SHIFT : 0) |
                    ((entry.flags & AF_CONTROL) != 0 ? KC_CTRL : 0) |
                    ((entry.flags & AF_ALT) != 0 ? KC_ALT : 0);
    if ((flags & kModifiers) != wanted) {
        return false;
    }
    if ((entry.flags & AF_VIRTUALKEY) != 0) {
        return (flags & KC_VIRTUALKEY) != 0 && vkey == entry.key;
    }
    if ((entry.flags & AF_CHAR) != 0) {
        return character != 0 && std::tolower(character) == std::tolower(entry.key);
    }
    // An entry marked neither AF_VIRTUALKEY nor AF_CHAR never matches.
    return false;
}

}  // namespace

bool TranslateAccelerator(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    // Only key presses are translated; releases pass through untouched.
    if ((flags & KC_KEYUP) != 0) {
        return false;
    }
    HWND frame = TopLevelOf(hwnd);
    ULONG tableId = 0;
    HMODULE module = 0;
    bool enabled = false;
    // The frame's fields are read on its owner thread. A frame created without FCF_ACCELTABLE
    // leaves tableId at 0, so no table is looked up.
    OnOwnerThread(frame, [&](Window& w) {
        if ((w.frameFlags & FCF_ACCELTABLE) != 0) {
            tableId = w.resourceId;
            module = w.resourceModule;
        }
        enabled = (w.style & WS_DISABLED) == 0;
    });
    const AcceleratorTableResource* table =
        tableId != 0 ? FindAcceleratorResource(module, tableId) : nullptr;
    // A disabled frame translates nothing, even when it has a table.
    if (table == nullptr || !enabled) {
        return false;
    }
    USHORT character = SHORT1FROMMP(mp2);
    USHORT vkey = SHORT2FROMMP(mp2);
    // Entries are tried in table order and the first match wins.
    for (const AcceleratorResource& entry : table->entries) {
        if (!Matches(entry, flags, character, vkey)) {
            continue;
        }
        ULONG msg = (entry.flags & AF_SYSCOMMAND) != 0 ? WM_SYSCOMMAND
                    : (entry.flags & AF_HELP) != 0     ? WM_HELP
                                                       : WM_COMMAND;
        // The key turns into the command where it stands in the queue.
        WinSendMsg(frame, msg, MPFROMSHORT(entry.command), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
    }
    return false;
}

}  // namespace kelvo
