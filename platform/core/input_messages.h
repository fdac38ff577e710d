// Messages that displays post for what the user does to a window, beyond the ordinary input
// messages (clicks, keys, system commands). The core carries them out before any window
// procedure sees them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"

namespace kelvo {

struct Window;

constexpr ULONG WMP_FIRST = 0xFF00;
// The user moved or sized a top-level window: mp1 = x, y and mp2 = cx, cy, each a signed 16-bit
// pair, in desktop coordinates with the origin at the lower left.
constexpr ULONG WMP_MOVESIZE = 0xFF01;
// The user replaced a text control's text (an edit made by the screen's own widget): mp1 = the
// ticket of the new text (StoreInputText).
constexpr ULONG WMP_USERTEXT = 0xFF02;
// The user selected a list-box item: mp1 = its index.
constexpr ULONG WMP_LISTSELECT = 0xFF03;
// Sent to a menu window: the user opens the submenu mp1 (an item id) ...
constexpr ULONG WMP_MENUOPEN = 0xFF04;
// ... or chooses the item mp1; mp2 = TRUE when chosen from a pop-up menu.
constexpr ULONG WMP_MENUCHOICE = 0xFF05;
// A pop-up menu closed without a choice.
constexpr ULONG WMP_MENUCLOSED = 0xFF06;
// The user selected a container row: mp1 = its index, mp2 = MPFROM2SHORT(mode): 0 replaces
// the selection with the row, 1 toggles it, 2 extends the selection from the anchor to it.
constexpr ULONG WMP_CNRSELECT = 0xFF07;
// The user opened a container row (double click or Enter): mp1 = its index.
constexpr ULONG WMP_CNRENTER = 0xFF08;
// The user asked for a container's context menu: mp1 = the row index, or -1 for none.
constexpr ULONG WMP_CNRCONTEXTMENU = 0xFF09;
// Sent to a file dialog's window: the user chose files (mp2 = TRUE, mp1 = the ticket of their
// names, each ended by a zero byte) or cancelled (mp2 = FALSE). See PostFileChoice.
constexpr ULONG WMP_FILECHOICE = 0xFF10;
// Sent to a menu window: the user asks for help (F1) while the item mp1 is highlighted.
constexpr ULONG WMP_MENUHELP = 0xFF11;
// The user clicked a container's column title: mp1 = the column's place among those shown.
constexpr ULONG WMP_CNRCOLUMNCLICK = 0xFF12;
// The user moved a slider's arm to rest on the increment mp1.
constexpr ULONG WMP_SLIDERMOVE = 0xFF20;
// Drags over a container. The user starts dragging from the row mp1 (-1: from no row); the
// state of Ctrl is set (SetKeyDown) before this is posted.
constexpr ULONG WMP_CNRINITDRAG = 0xFF30;
// A drag from outside the program moves over the container: mp1 = the operation the keys ask
// for (DO_*). Its items are not known before the drop. The container tells the display its
// owner's answer (Display::dragOverAnswer).
constexpr ULONG WMP_CNRDRAGOVER = 0xFF31;
// It is dropped: mp1 = the operation, mp2 = the ticket of its items (PostDrop).
constexpr ULONG WMP_CNRDROP = 0xFF32;
// The user asks for help while dragging over the container.
constexpr ULONG WMP_CNRDROPHELP = 0xFF33;
// Sent to a drag's source window: the drag mp1 (DragRequest::drag) is over ...
constexpr ULONG WMP_DRAGENDED = 0xFF34;
// ... or its target named a folder for it: mp2 = the ticket of the folder's text.
constexpr ULONG WMP_DRAGFOLDER = 0xFF35;
constexpr ULONG WMP_LAST = 0xFFFF;

constexpr bool IsInputMessage(ULONG msg) {
    return msg >= WMP_FIRST && msg <= WMP_LAST;
}
MRESULT HandleInputMessage(Window& window, const QMSG& qmsg);
// The display's reports on a drag out (WMP_DRAGENDED, WMP_DRAGFOLDER).
MRESULT HandleDragReport(const QMSG& qmsg);

}  // namespace kelvo

namespace kelvo {

// Displays keep the keyboard and pointer state here for WinGetKeyState and WinQueryPointerPos.
void SetKeyDown(LONG virtualKey, bool down);
void SetPointerPosition(POINTL desktopPoint);

// Texts travel beside the posted message: the display stores one and posts its ticket; the
// window's thread takes it (once) when it handles the message.
ULONG StoreInputText(std::string text);
std::string TakeInputText(ULONG ticket);

// One thing dropped from the desktop: a local file or folder by its full name, or anything else
// by its address as the desktop gave it.
struct DroppedItem {
    std::string name;
    bool file = true;
    bool operator==(const DroppedItem&) const = default;
};

// Posts a drop on a container (WMP_CNRDROP) and takes its items on the container's thread.
void PostDrop(HWND container, USHORT operation, const std::vector<DroppedItem>& items);
std::vector<DroppedItem> TakeDroppedItems(ULONG ticket);

// Posts the user's answer to a file dialog: the chosen names (as the screen gives them: absolute,
// or relative to the dialog's folder), or an empty list for Cancel.
void PostFileChoice(HWND dialog, const std::vector<std::string>& names);

}  // namespace kelvo
