#include "shell/toolbar.h"

#include <string>

#include "platform/core/constants.h"
#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "shell/app_globals.h"

namespace kelvo {

namespace {

void Enable(USHORT id, bool enable) {
    if (HWND button = AppGlobals.hwndToolButton[id - kFirstToolButton]; button != 0) {
        WinEnableWindow(button, enable ? TRUE : FALSE);
    }
}

constexpr LONG kButtonSize = 32;
constexpr LONG kButtonBelowTop = 35;

}  // namespace

LONG ToolButtonX(USHORT id) {
    static constexpr LONG kX[kToolButtonCount] = {10,  45,  80,  130, 165, 200, 235,
                                                  270, 320, 355, 390, 425, 475};
    return kX[id - kFirstToolButton];
}

void CreateToolbar(HWND client) {
    for (USHORT id = kFirstToolButton; id < kFirstToolButton + kToolButtonCount; ++id) {
        std::string text = "#" + std::to_string(id);
        HWND button = WinCreateWindow(client, WC_BUTTON, text.c_str(),
                                      WS_VISIBLE | WS_DISABLED | BS_BITMAP | BS_NOPOINTERFOCUS, 0,
                                      0, 0, 0, client, HWND_TOP, id, nullptr, nullptr);
        AppGlobals.hwndToolButton[id - kFirstToolButton] = button;
    }
    for (USHORT id : {100, 101, 102, 112}) {
        Enable(id, true);
    }
}

void LayoutToolbar(SHORT cy) {
    for (USHORT id = kFirstToolButton; id < kFirstToolButton + kToolButtonCount; ++id) {
        WinSetWindowPos(AppGlobals.hwndToolButton[id - kFirstToolButton], HWND_TOP, ToolButtonX(id),
                        cy - kButtonBelowTop, kButtonSize, kButtonSize,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW);
    }
}

void UpdateToolbar() {
    const HWND container = AppGlobals.hwndContainer;
    CNRINFO info{};
    WinSendMsg(container, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info));
    const bool open = !AppGlobals.ArchivePath.empty();
    const bool records = open && info.cRecords != 0;
    const bool selected =
        records && PVOIDFROMMP(WinSendMsg(container, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST),
                                          MPFROMSHORT(CRA_SELECTED))) != nullptr;
    Enable(103, open);
    Enable(104, records);
    Enable(105, selected);
    Enable(106, selected && AppGlobals.cViewers <= 1);
    Enable(107, open && AppGlobals.fCommentOpen == 0);
    for (USHORT id = 108; id <= 111; ++id) {
        Enable(id, records);
    }
}

}  // namespace kelvo
