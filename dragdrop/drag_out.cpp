/*
 * Starts a drag of the container's marked members when Ctrl is held, and extracts them once the
 * target has named where they should go. A single drag item of file type stands for all members,
 * with one stacked icon per member. Small drags also carry files staged beforehand for targets
 * that only take files. When a target asks for rendering, the requested name is kept and rendering
 * is declined. When the conversation ends, that name's folder is handed to the Extract dialog. The
 * window's dragOut flag is set for the length of the drag, so the program refuses drops of its own
 * members.
 */
#include "dragdrop/drag_out.h"

#include <string>
#include <vector>

#include "catalogue/member_record.h"
#include "dragdrop/staged_members.h"
#include "operations/extract_files.h"
#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "platform/services/places.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/load_text.h"
#include "shell/main_window_data.h"
#include "shell/open_archive.h"
#include "shell/status_line.h"

namespace kelvo {

namespace {

constexpr ULONG kDragInfoBytes = 20;
constexpr USHORT kDragItemBytes = 36;
constexpr USHORT kDragImageBytes = 24;
constexpr SHORT kImageStep = 10;  // the members' icons are stacked diagonally

// Starts from CMA_FIRST, then asks for the next selected record after each one found, until the
// container returns none.
std::vector<PRECORDCORE> MarkedRecords(HWND container) {
    std::vector<PRECORDCORE> marked;
    auto* record = static_cast<PRECORDCORE>(PVOIDFROMMP(WinSendMsg(
        container, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED))));
    while (record != nullptr) {
        marked.push_back(record);
        record = static_cast<PRECORDCORE>(PVOIDFROMMP(WinSendMsg(
            container, CM_QUERYRECORDEMPHASIS, MPFROMP(record), MPFROMSHORT(CRA_SELECTED))));
    }
    return marked;
}

// A small drag is extracted to a staging folder before it starts, for targets that only take
// files; a large one shows in the status line that it needs a folder window.
std::vector<std::string> StagedFiles(HWND client, const std::vector<PRECORDCORE>& marked) {
    std::vector<MarkedMember> members;
    members.reserve(marked.size());
    for (PRECORDCORE record : marked) {
        const MemberRecord* member = AsMember(record);
        members.push_back(MarkedMember{member->szName(), member->cbLength});
    }
    // Too many or too large members are not staged; the drag still goes ahead, and the hint says a
    // folder window is needed.
    if (!FitsForStaging(members)) {
        SetStatusHint(client, LoadText(text_id::kDragNamesFolderOnly));
        return {};
    }
    const std::string parent = UserRuntimeDirectory();
    // No runtime folder means nothing is staged, and the drag carries no ready files.
    if (parent.empty()) {
        return {};
    }
    return StageMembers(AppGlobals.ArchivePath.get(), members, parent);
}

// A string handle's text, whole.
std::string QueryStrName(HSTR hstr) {
    // One byte more than the name's length leaves room for the terminator, then the text is cut to
    // the count the call returns.
    std::string text(DrgQueryStrNameLen(hstr) + 1, '\0');
    text.resize(DrgQueryStrName(hstr, static_cast<ULONG>(text.size()), text.data()));
    return text;
}

}  // namespace

BOOL BeginDragOut(HWND client) {
    // The high bit of the key state is set while the key is down.
    if ((WinGetKeyState(HWND_DESKTOP, VK_CTRL) & 0x8000) == 0) {
        return FALSE;  // without Ctrl, members cannot be dragged
    }
    const std::vector<PRECORDCORE> marked = MarkedRecords(AppGlobals.hwndContainer);
    MainWindowData* data = DataOf(client);
    if (marked.empty() || data == nullptr) {
        return FALSE;
    }
    // While this is set, AnswerDragOver refuses any drop on this window.
    data->dragOut = true;

    const HSTR noName = DrgAddStrHandle("");
    DRAGITEM item;
    item.hwndItem = client;
    item.ulItemID = 0;
    item.hstrType = DrgAddStrHandle("Unknown");
    // The drag is offered as files of unknown format, with empty source and target names, so a
    // target must name a place itself.
    item.hstrRMF = DrgAddStrHandle("<DRM_OS2FILE,DRF_UNKNOWN>");
    item.hstrContainerName = DrgAddStrHandle("");
    item.hstrSourceName = noName;
    item.hstrTargetName = noName;
    item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE;
    PDRAGINFO info = DrgAllocDraginfo(1);
    info->cbDraginfo = kDragInfoBytes;
    info->cbDragitem = kDragItemBytes;
    info->usOperation = DO_UNKNOWN;
    info->hwndSource = client;
    info->cditem = 1;
    // The item is copied into the drag information as its first and only item.
    DrgSetDragitem(info, &item, sizeof(item), 0);

    std::vector<DRAGIMAGE> images(marked.size());
    for (std::size_t i = 0; i < marked.size(); ++i) {
        images[i].cb = kDragImageBytes;
        images[i].hImage = marked[i]->hptrIcon;
        images[i].fl = DRG_ICON;
        // Each member's icon is offset by ten times its index: the third member's icon sits at 20,
        // 20.
        const auto offset = static_cast<SHORT>(kImageStep * static_cast<SHORT>(i));
        images[i].cxOffset = offset;
        images[i].cyOffset = offset;
    }
    info->renderedFiles = StagedFiles(client, marked);

    // The call returns only when the drag is over, and the rendering and end messages are handled
    // meanwhile.
    DrgDrag(client, info, images.data(), static_cast<ULONG>(images.size()), VK_ENDDRAG, nullptr);

    DrgFreeDraginfo(info);
    if (MainWindowData* after = DataOf(client)) {  // gone when the program ended meanwhile
        after->dragOut = false;
        // This removes the hint StagedFiles may have set.
        if (!after->statusHint.empty()) {
            SetStatusHint(client, "");
        }
    }
    return TRUE;
}

MRESULT RenderDraggedMembers(HWND client, PDRAGTRANSFER transfer) {
    if (transfer == nullptr) {
        return MRFROMLONG(TRUE);
    }
    if (MainWindowData* data = DataOf(client)) {
        // The requested name is kept until DM_ENDCONVERSATION, where its folder becomes the
        // extraction target.
        data->renderTarget = QueryStrName(transfer->hstrRenderToName);
    }
    // The target makes no file of its own: the members are extracted when the drag is over.
    DrgPostTransferMsg(transfer->hwndClient, DM_RENDERCOMPLETE, transfer, DMFL_RENDERFAIL, 0,
                       FALSE);
    // The transfer is freed here once the reply has been posted.
    DrgFreeDragtransfer(transfer);
    return MRFROMLONG(TRUE);
}

void EndDragConversation(HWND client) {
    MainWindowData* data = DataOf(client);
    if (data == nullptr || data->renderTarget.empty()) {
        return;
    }
    // The name is cleared before the dialog is posted, so a second end of conversation extracts
    // nothing.
    const std::string folder = FolderOf(data->renderTarget);
    data->renderTarget.clear();
    PostExtractTo(client, folder);
}

}  // namespace kelvo
