#include "shell/popup_menus.h"

#include <cstring>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/archive_state.h"
#include "shell/main_window_data.h"
#include "shell/menu_states.h"

namespace kelvo {

namespace {

constexpr char kPopupFont[] = "10.System Proportional";

// The pop-up menu `id`, loaded once per window: a right click shows the same menu again instead
// of leaving one more behind.
HWND PopupMenu(HWND client, USHORT id) {
    MainWindowData* data = DataOf(client);
    if (data == nullptr) {
        return WinLoadMenu(client, 0, id);
    }
    HWND& kept = id == menu_id::kRecordPopup ? data->recordMenu : data->backgroundMenu;
    if (kept == 0 || !WinIsWindow(AppGlobals.hab, kept)) {
        kept = WinLoadMenu(client, 0, id);
        WinSetPresParam(kept, PP_FONTNAMESIZE, sizeof kPopupFont, const_cast<char*>(kPopupFont));
    }
    return kept;
}

}  // namespace

void ShowContainerPopup(PRECORDCORE record) {
    const HWND client = AppGlobals.hwndClient;
    const HWND container = AppGlobals.hwndContainer;
    USHORT popup = menu_id::kContainerPopup;
    if (record != nullptr) {
        // Marked before the state is read: the record pop-up acts on it.
        WinSendMsg(container, CM_SETRECORDEMPHASIS, MPFROMP(record),
                   MPFROM2SHORT(TRUE, CRA_SELECTED));
        popup = menu_id::kRecordPopup;
    }
    HWND menu = PopupMenu(client, popup);
    SetPopupItems(menu, popup, QueryArchiveState());
    POINTL at{};
    WinQueryPointerPos(HWND_DESKTOP, &at);
    WinMapWindowPoints(HWND_DESKTOP, container, &at, 1);
    WinPopupMenu(container, client, menu, at.x, at.y, 0,
                 PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD);
}

}  // namespace kelvo
