#include "shell/popup_menus.h"

#include <cstring>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "shell/app_globals.h"
#include "shell/menu_states.h"

namespace kelvo {

namespace {

constexpr ULONG kBackgroundMenu = 1310;
constexpr ULONG kRecordMenu = 1410;
constexpr char kPopupFont[] = "10.System Proportional";

}  // namespace

void ShowContainerPopup(PRECORDCORE record) {
    const HWND client = AppGlobals.hwndClient;
    const HWND container = AppGlobals.hwndContainer;
    HWND menu = 0;
    if (record == nullptr) {
        menu = WinLoadMenu(client, 0, kBackgroundMenu);
        SetMenuItemDisabled(menu, 1311,
                            AppGlobals.ArchivePath.empty() || AppGlobals.fCommentOpen != 0);
    } else {
        WinSendMsg(container, CM_SETRECORDEMPHASIS, MPFROMP(record),
                   MPFROM2SHORT(TRUE, CRA_SELECTED));
        menu = WinLoadMenu(client, 0, kRecordMenu);
        SetMenuItemDisabled(menu, 1124, AppGlobals.cViewers > 1);
    }
    WinSetPresParam(menu, PP_FONTNAMESIZE, sizeof kPopupFont, const_cast<char*>(kPopupFont));
    POINTL at{};
    WinQueryPointerPos(HWND_DESKTOP, &at);
    WinMapWindowPoints(HWND_DESKTOP, container, &at, 1);
    WinPopupMenu(container, client, menu, at.x, at.y, 0,
                 PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD);
}

}  // namespace kelvo
