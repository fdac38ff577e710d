#include "shell/menu_states.h"

#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"

namespace kelvo {

namespace {

void SetAttribute(HWND menu, USHORT id, USHORT attribute, bool on) {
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

ArchiveState QueryArchiveState() {
    const HWND container = AppGlobals.hwndContainer;
    CNRINFO info{};
    WinSendMsg(container, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info));
    ArchiveState state;
    state.open = !AppGlobals.ArchivePath.empty();
    state.records = info.cRecords != 0;
    state.selected =
        PVOIDFROMMP(WinSendMsg(container, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST),
                               MPFROMSHORT(CRA_SELECTED))) != nullptr;
    state.viewerFree = AppGlobals.cViewers <= 1;
    state.commentFree = AppGlobals.fCommentOpen == 0;
    return state;
}

void InitMenuItems(USHORT submenu, HWND menu) {
    const ArchiveState state = QueryArchiveState();
    switch (submenu) {
        case 1120:  // Edit
            if (!state.open) {
                for (USHORT id = 1121; id <= 1125; ++id) {
                    SetMenuItemDisabled(menu, id, true);
                }
                break;
            }
            SetMenuItemDisabled(menu, 1121, false);
            SetMenuItemDisabled(menu, 1125, !state.commentFree);
            SetMenuItemDisabled(menu, 1122, !state.records);
            SetMenuItemDisabled(menu, 1123, !(state.records && state.selected));
            SetMenuItemDisabled(menu, 1124, !(state.records && state.selected && state.viewerFree));
            break;
        case 1130:  // Mark
            for (USHORT id = 1131; id <= 1134; ++id) {
                SetMenuItemDisabled(menu, id, !state.records);
            }
            break;
        case 1320:  // View
            for (USHORT id = 1321; id <= 1324; ++id) {
                SetMenuItemChecked(
                    menu, id, id == 1321 + static_cast<USHORT>(ProgramSettings().container.view()));
            }
            break;
        case 1330:  // Sort
            for (USHORT id = 1331; id <= 1334; ++id) {
                SetMenuItemChecked(
                    menu, id, id == 1331 + static_cast<USHORT>(ProgramSettings().container.sort()));
            }
            break;
        default:
            break;  // File, Options and Help are always enabled
    }
}

}  // namespace kelvo
