/*
 * Sets which menu items are enabled and checked, from the command table. Each Command names its
 * menu-bar item, submenu, pop-up item and check rule. IsOffered and IsChecked decide each item
 * from the archive state and the container options. InitMenuItems applies this to a menu-bar
 * submenu as it opens, and SetPopupItems applies it to a pop-up menu before it is shown.
 */
#include "shell/menu_states.h"

#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/command_table.h"

namespace kelvo {

namespace {

void SetAttribute(HWND menu, USHORT id, USHORT attribute, bool on) {
    // TRUE in the first parameter searches submenus too. The second parameter gives the attribute
    // as a mask and then its new value: all its bits, or none.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
               MPFROM2SHORT(attribute, on ? attribute : 0));
}

}  // namespace

void SetMenuItemDisabled(HWND menu, USHORT id, bool disabled) {
    SetAttribute(menu, id, MIA_DISABLED, disabled);
}

void SetMenuItemChecked(HWND menu, USHORT id, bool checked) {
    SetAttribute(menu, id, MIA_CHECKED, checked);
}

void SetSubmenuItems(HWND menu, USHORT submenu, const ArchiveState& state,
                     const ContainerOptions& options) {
    for (const Command& command : Commands()) {
        // Commands without a menu item, or belonging to another submenu, are left alone.
        if (command.item == 0 || command.submenu != submenu) {
            continue;
        }
        SetMenuItemDisabled(menu, command.item, !IsOffered(command, state));
        if (command.checked != Checked::kNever) {
            SetMenuItemChecked(menu, command.item, IsChecked(command, options));
        }
    }
}

void SetPopupItems(HWND menu, USHORT popup, const ArchiveState& state) {
    for (const Command& command : Commands()) {
        USHORT item = 0;
        if (popup == menu_id::kContainerPopup) {
            item = command.popupItem;
        } else if (popup == menu_id::kRecordPopup && command.onRecordPopup) {
            item = command.item;
        }
        if (item != 0) {
            SetMenuItemDisabled(menu, item, !IsOffered(command, state));
        }
    }
}

void InitMenuItems(USHORT submenu, HWND menu) {
    SetSubmenuItems(menu, submenu, QueryArchiveState(), ProgramSettings().container);
}

}  // namespace kelvo
