#include "shell/toolbar.h"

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

}  // namespace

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
