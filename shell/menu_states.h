// What the menus offer follows the archive's state, as the command table says.
#pragma once

#include "platform/core/types.h"
#include "settings/settings_record.h"
#include "shell/archive_state.h"

namespace kelvo {

// Sets the items of submenu `submenu` of `menu` just before it opens.
void InitMenuItems(USHORT submenu, HWND menu);

// Sets the items of the menu bar's submenu `submenu` (File, Edit, Mark, View, Sort, Help) from
// `state` and `options`.
void SetSubmenuItems(HWND menu, USHORT submenu, const ArchiveState& state,
                     const ContainerOptions& options);

// Sets the own items of pop-up menu `popup` (the background's or the record's) from `state`.
void SetPopupItems(HWND menu, USHORT popup, const ArchiveState& state);

// Enables or disables, checks or unchecks one item of a menu (submenus searched).
void SetMenuItemDisabled(HWND menu, USHORT id, bool disabled);
void SetMenuItemChecked(HWND menu, USHORT id, bool checked);

}  // namespace kelvo
