// What the menus offer follows the archive's state: open or not, records, selection, viewers
// and the comment editor.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// Sets the items of submenu `submenu` of `menu` just before it opens.
void InitMenuItems(USHORT submenu, HWND menu);

// Enables or disables, checks or unchecks one item of a menu (submenus searched).
void SetMenuItemDisabled(HWND menu, USHORT id, bool disabled);
void SetMenuItemChecked(HWND menu, USHORT id, bool checked);

// The facts the menus and the toolbar follow.
struct ArchiveState {
    bool open = false;         // an archive is open
    bool records = false;      // the container holds records
    bool selected = false;     // some record is marked
    bool viewerFree = false;   // fewer than two viewers are open
    bool commentFree = false;  // the comment editor is closed
};
ArchiveState QueryArchiveState();

}  // namespace kelvo
