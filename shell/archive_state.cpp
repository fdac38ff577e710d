/*
 * Builds the five facts that decide which commands are offered, from the current archive path, the
 * container's record count and its first selected record, and the viewer and comment-editor
 * counters kept in AppGlobals.
 */
#include "shell/archive_state.h"

#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "shell/app_globals.h"

namespace kelvo {

ArchiveState QueryArchiveState() {
    const HWND container = AppGlobals.hwndContainer;
    CNRINFO info{};
    WinSendMsg(container, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info));
    ArchiveState state;
    state.open = !AppGlobals.ArchivePath.empty();
    state.records = info.cRecords != 0;
    // A selected record is looked for only when there are records; the first selected one answers,
    // and null means none.
    state.marked = state.records &&
                   PVOIDFROMMP(WinSendMsg(container, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST),
                                          MPFROMSHORT(CRA_SELECTED))) != nullptr;
    state.viewerFree = AppGlobals.cViewers <= 1;
    state.commentFree = AppGlobals.fCommentOpen == 0;
    return state;
}

}  // namespace kelvo
