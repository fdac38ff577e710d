/*
 * Judges drags over the container and takes drops from other windows. During a drag, the reply
 * refuses the program's own members and anything while an operation runs. It offers to open a lone
 * .zip under the default operation and to add anything else by copy. On the drop, every item must
 * be a file: the names go to the Add dialog through a posted message that owns them, or the one
 * archive becomes the open archive and is listed again.
 */
#include "dragdrop/drop_in.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "operations/add_command.h"
#include "operations/list_files.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/listing_requests.h"
#include "shell/load_text.h"
#include "shell/main_window_data.h"
#include "shell/message_boxes.h"
#include "shell/program_entry.h"

namespace kelvo {

namespace {

std::string QueryStrName(HSTR hstr) {
    std::string text(DrgQueryStrNameLen(hstr) + 1, '\0');
    text.resize(DrgQueryStrName(hstr, static_cast<ULONG>(text.size()), text.data()));
    return text;
}

// An item's full name: its container name followed by its source name.
std::string FullName(const DRAGITEM& item) {
    // The two parts are joined as they are, with no separator added.
    return QueryStrName(item.hstrContainerName) + QueryStrName(item.hstrSourceName);
}

}  // namespace

bool IsZipName(std::string_view name) {
    // Only the text from the last dot on counts: "a.ZIP" passes, while "a.zip.txt" and a name with
    // no dot fail.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string suffix(name.substr(dot));
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix == ".zip";
}

MRESULT AnswerDragOver(HWND client, const CNRDRAGINFO* drag) {
    const MainWindowData* data = DataOf(client);
    if (data != nullptr && data->dragOut) {
        return MRFROM2SHORT(DOR_NEVERDROP, 0);  // never the program's own members
    }
    if (data != nullptr && data->operationsRunning > 0) {
        return MRFROM2SHORT(DOR_NODROP, 0);  // refused until the operation has ended
    }
    PDRAGINFO info = drag != nullptr ? drag->pDragInfo : nullptr;
    // Without access to the drag information, nothing is dropped.
    if (info == nullptr || !DrgAccessDraginfo(info)) {
        return MRFROM2SHORT(DOR_NODROP, 0);
    }
    std::string source;
    DRAGITEM item;
    // Only the first item's source name is read; it decides the single-archive case.
    if (info->cditem > 0 && DrgQueryDragitem(info, sizeof(item), &item, 0)) {
        source = QueryStrName(item.hstrSourceName);
    }
    MRESULT reply = MRFROM2SHORT(DOR_NODROP, 0);
    if (info->usOperation == DO_DEFAULT) {
        // One archive opens; anything else is added, as with Ctrl (nobody on this desktop holds
        // a key to drop files on an archive).
        reply = info->cditem == 1 && IsZipName(source) ? MRFROM2SHORT(DOR_DROP, DO_UNKNOWN)
                                                       : MRFROM2SHORT(DOR_DROP, DO_COPY);
    } else if (info->usOperation == DO_COPY) {
        // With any other operation the drop is refused.
        reply = MRFROM2SHORT(DOR_DROP, DO_COPY);
    }
    DrgFreeDraginfo(info);
    return reply;
}

void AcceptDrop(HWND client, const CNRDRAGINFO* drag) {
    PDRAGINFO info = drag != nullptr ? drag->pDragInfo : nullptr;
    if (info == nullptr || !DrgAccessDraginfo(info)) {
        return;
    }
    std::vector<std::string> names;
    std::string notAFile;
    for (ULONG i = 0; i < info->cditem; ++i) {
        const DRAGITEM* item = DrgQueryDragitemPtr(info, i);
        if (item == nullptr) {
            continue;
        }
        // The first item that is not a file stops the whole drop, and its name is shown in an
        // error box.
        if (!DrgVerifyRMF(item, "DRM_OS2FILE", nullptr)) {
            notAFile = FullName(*item);
            break;
        }
        names.push_back(FullName(*item));
    }
    if (!notAFile.empty()) {
        ShowErrorBox(LoadText(text_id::kDropNotAFile) + notAFile);
    } else if (info->usOperation == DO_COPY && !names.empty()) {
        auto list = std::make_unique<AddDropList>();
        list->names = std::move(names);
        // If the post fails, the list is freed when it goes out of scope.
        if (WinPostMsg(client, UM_ADDDROPPED, MPFROMP(list.get()), nullptr)) {
            list.release();  // the client's UM_ADDDROPPED owns it now
        }
    } else if (info->usOperation == DO_UNKNOWN && names.size() == 1) {
        // A name holding blanks is quoted, which is the form ArchivePath keeps.
        AppGlobals.ArchivePath.set(QuoteIfBlank(names.front()));
        UpdateTitle();
        StartListing();
    }
    // The string handles are deleted before the drag information is freed, on every path that got
    // access to it.
    DrgDeleteDraginfoStrHandles(info);
    DrgFreeDraginfo(info);
}

}  // namespace kelvo
