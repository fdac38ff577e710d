// Messages that displays post for what the user does to a window, beyond the ordinary input
// messages (clicks, keys, system commands). The core carries them out before any window
// procedure sees them.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

struct Window;

constexpr ULONG WMP_FIRST = 0xFF00;
// The user moved or sized a top-level window: mp1 = x, y and mp2 = cx, cy, each a signed 16-bit
// pair, in desktop coordinates with the origin at the lower left.
constexpr ULONG WMP_MOVESIZE = 0xFF01;
constexpr ULONG WMP_LAST = 0xFFFF;

constexpr bool IsInputMessage(ULONG msg) {
    return msg >= WMP_FIRST && msg <= WMP_LAST;
}
MRESULT HandleInputMessage(Window& window, const QMSG& qmsg);

}  // namespace kelvo

namespace kelvo {

// Displays keep the keyboard and pointer state here for WinGetKeyState and WinQueryPointerPos.
void SetKeyDown(LONG virtualKey, bool down);
void SetPointerPosition(POINTL desktopPoint);

}  // namespace kelvo
