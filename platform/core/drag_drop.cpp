// Direct manipulation: string handles, drag information, drags out to the desktop and the
// reports of their end and of the folders their targets name.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/drag_api.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/display.h"

namespace kelvo {

namespace {

// String handles for the whole process. Each add gets a new number counting up from 1, and lookups
// copy the text out under the lock.
class StringHandles {
  public:
    static StringHandles& instance() {
        static StringHandles table;
        return table;
    }
    HSTR add(std::string text) {
        std::lock_guard lock(mutex_);
        HSTR handle = next_++;
        texts_.emplace(handle, std::move(text));
        return handle;
    }
    bool remove(HSTR handle) {
        std::lock_guard lock(mutex_);
        return texts_.erase(handle) != 0;
    }
    // Returns a copy, so the caller keeps a valid string even if another thread removes the handle
    // in the meantime.
    std::optional<std::string> text(HSTR handle) {
        std::lock_guard lock(mutex_);
        auto it = texts_.find(handle);
        if (it == texts_.end()) {
            return std::nullopt;
        }
        return it->second;
    }

  private:
    std::mutex mutex_;
    HSTR next_ = 1;
    std::map<HSTR, std::string> texts_;
};

// A drag information block and its items; the block's address is its handle.
struct DragInfoBlock {
    // Callers hold &info as the handle. The block lives behind a unique_ptr, so that address stays
    // fixed while the map changes.
    DRAGINFO info;
    std::vector<DRAGITEM> items;
    // Starts at 1 for the allocation. DrgAccessDraginfo raises it, DrgFreeDraginfo lowers it, and
    // the block is deleted when it reaches 0.
    int uses = 1;
};

class DragInfos {
  public:
    static DragInfos& instance() {
        static DragInfos table;
        return table;
    }
    // The block is built before the lock is taken; only the insertion into the map needs the
    // mutex.
    PDRAGINFO alloc(ULONG count) {
        auto block = std::make_unique<DragInfoBlock>();
        block->items.resize(count);
        block->info.cditem = static_cast<USHORT>(count);
        PDRAGINFO handle = &block->info;
        std::lock_guard lock(mutex_);
        blocks_.emplace(handle, std::move(block));
        return handle;
    }
    template <class Fn>
    bool with(PDRAGINFO handle, Fn&& fn) {
        std::lock_guard lock(mutex_);
        auto it = blocks_.find(handle);
        if (it == blocks_.end()) {
            return false;
        }
        fn(*it->second);
        return true;
    }
    bool release(PDRAGINFO handle) {
        // gone is declared before the lock, so it is destroyed after the lock: the last release
        // deletes the block outside the mutex.
        std::unique_ptr<DragInfoBlock> gone;
        std::lock_guard lock(mutex_);
        auto it = blocks_.find(handle);
        if (it == blocks_.end()) {
            return false;
        }
        if (--it->second->uses == 0) {
            gone = std::move(it->second);
            blocks_.erase(it);
        }
        return true;
    }

  private:
    std::mutex mutex_;
    std::map<PDRAGINFO, std::unique_ptr<DragInfoBlock>> blocks_;
};

// What a drag out keeps for the folders named after it: its source and its first item, by text
// (the item's own handles are gone once the drag is over).
struct DragRecord {
    HWND source = 0;
    ULONG itemId = 0;
    std::string type, rmf, containerName, sourceName, targetName;
    // Set through Drags::end when HandleDragReport gets WMP_DRAGENDED. DrgDrag keeps dispatching
    // messages until it is set.
    bool ended = false;
};

// The drags out of this process. A target may name a folder a while after its drag has ended,
// so the latest few are kept.
class Drags {
  public:
    static Drags& instance() {
        static Drags drags;
        return drags;
    }
    // Drags get numbers counting up from 1. Past kKept records the oldest is dropped, so a later
    // folder report for it finds nothing and a wait on it ends.
    ULONG begin(DragRecord record) {
        std::lock_guard lock(mutex_);
        ULONG id = next_++;
        records_.emplace_back(id, std::move(record));
        while (records_.size() > kKept) {
            records_.pop_front();
        }
        return id;
    }
    void end(ULONG id) {
        std::lock_guard lock(mutex_);
        if (DragRecord* r = find(id)) {
            r->ended = true;
        }
    }
    // A drag not kept any more counts as ended.
    bool ended(ULONG id) {
        std::lock_guard lock(mutex_);
        DragRecord* r = find(id);
        return r == nullptr || r->ended;
    }
    std::optional<DragRecord> record(ULONG id) {
        std::lock_guard lock(mutex_);
        DragRecord* r = find(id);
        return r != nullptr ? std::optional<DragRecord>(*r) : std::nullopt;
    }

  private:
    static constexpr std::size_t kKept = 16;
    // A linear search over at most kKept entries; the caller must already hold mutex_.
    DragRecord* find(ULONG id) {
        for (auto& [key, record] : records_) {
            if (key == id) {
                return &record;
            }
        }
        return nullptr;
    }
    std::mutex mutex_;
    ULONG next_ = 1;
    std::deque<std::pair<ULONG, DragRecord>> records_;
};

// A transfer made for DM_RENDER, with the item it points to.
struct TransferBlock {
    // transfer.pditem points at item in the same block, so the two are allocated and freed
    // together.
    DRAGTRANSFER transfer;
    DRAGITEM item;
};

class Transfers {
  public:
    static Transfers& instance() {
        static Transfers table;
        return table;
    }
    PDRAGTRANSFER add(std::unique_ptr<TransferBlock> block) {
        PDRAGTRANSFER handle = &block->transfer;
        std::lock_guard lock(mutex_);
        blocks_.emplace(handle, std::move(block));
        return handle;
    }
    // Removes the block from the table and hands it over. A second take of the same handle gets
    // null, so DrgFreeDragtransfer then returns FALSE.
    std::unique_ptr<TransferBlock> take(PDRAGTRANSFER handle) {
        std::lock_guard lock(mutex_);
        auto it = blocks_.find(handle);
        if (it == blocks_.end()) {
            return nullptr;
        }
        std::unique_ptr<TransferBlock> block = std::move(it->second);
        blocks_.erase(it);
        return block;
    }

  private:
    std::mutex mutex_;
    std::map<PDRAGTRANSFER, std::unique_ptr<TransferBlock>> blocks_;
};

// Handles that are 0 are skipped, so items cleared by DrgDeleteDraginfoStrHandles delete nothing.
void DeleteItemHandles(const DRAGITEM& item) {
    for (HSTR h : {item.hstrType, item.hstrRMF, item.hstrContainerName, item.hstrSourceName,
                   item.hstrTargetName}) {
        if (h != 0) {
            DrgDeleteStrHandle(h);
        }
    }
}

// The name an item takes in `folder`.
std::string RenderToName(const std::string& folder, const std::string& name) {
    // A folder "/tmp/" or "/tmp" with the name "a.txt" both give "/tmp/a.txt"; an empty folder
    // gives just the name.
    if (folder.empty() || folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

// The file name a target that asks for one is given; a target never sees it as a file, since
// the source renders nothing itself.
constexpr const char* kDefaultTargetName = "extracted";

// Builds a new item and transfer from the kept record, with new string handles, because the drag's
// own handles are deleted when DrgDrag returns. The source receives them as DM_RENDER, and
// DrgFreeDragtransfer releases them.
void RenderForFolder(ULONG drag, const std::string& folder) {
    std::optional<DragRecord> record = Drags::instance().record(drag);
    // A drag that is no longer kept, or an empty folder text, sends the source nothing.
    if (!record || folder.empty()) {
        return;
    }
    auto block = std::make_unique<TransferBlock>();
    DRAGITEM& item = block->item;
    item.hwndItem = record->source;
    item.ulItemID = record->itemId;
    item.hstrType = DrgAddStrHandle(record->type.c_str());
    item.hstrRMF = DrgAddStrHandle(record->rmf.c_str());
    item.hstrContainerName = DrgAddStrHandle(record->containerName.c_str());
    item.hstrSourceName = DrgAddStrHandle(record->sourceName.c_str());
    item.hstrTargetName = DrgAddStrHandle(record->targetName.c_str());
    DRAGTRANSFER& transfer = block->transfer;
    transfer.cb = sizeof(DRAGTRANSFER);
    transfer.pditem = &item;
    transfer.hstrSelectedRMF = DrgAddStrHandle(record->rmf.c_str());
    // The render-to name is the folder joined with the item's target name, or with
    // kDefaultTargetName when the item has none.
    const std::string name = record->targetName.empty() ? kDefaultTargetName : record->targetName;
    transfer.hstrRenderToName = DrgAddStrHandle(RenderToName(folder, name).c_str());
    transfer.usOperation = DO_COPY;
    PDRAGTRANSFER handle = Transfers::instance().add(std::move(block));
    // DM_RENDER is sent and so has been handled before the success DM_ENDCONVERSATION is posted
    // after it.
    WinSendMsg(record->source, DM_RENDER, MPFROMP(handle), nullptr);
    WinPostMsg(record->source, DM_ENDCONVERSATION, MPFROMLONG(record->itemId),
               MPFROMLONG(DMFL_TARGETSUCCESSFUL));
}

}  // namespace

HSTR DrgAddStrHandle(PCSZ text) {
    // A null text is stored as an empty one and still gets a handle.
    return StringHandles::instance().add(text != nullptr ? text : "");
}

BOOL DrgDeleteStrHandle(HSTR hstr) {
    return StringHandles::instance().remove(hstr) ? TRUE : FALSE;
}

ULONG DrgQueryStrNameLen(HSTR hstr) {
    std::optional<std::string> text = StringHandles::instance().text(hstr);
    return text ? static_cast<ULONG>(text->size()) : 0;
}

// Example: "abcdef" into a 4-byte buffer copies "abc", then a terminator, and returns 3. An
// unknown handle writes only the terminator and returns 0.
ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer) {
    if (pBuffer == nullptr || cbBuffer == 0) {
        return 0;
    }
    std::optional<std::string> text = StringHandles::instance().text(hstr);
    const std::size_t n = text ? std::min<std::size_t>(text->size(), cbBuffer - 1) : 0;
    if (n > 0) {
        std::memcpy(pBuffer, text->data(), n);
    }
    pBuffer[n] = '\0';
    return static_cast<ULONG>(n);
}

std::string DrgQueryStrText(HSTR hstr) {
    return StringHandles::instance().text(hstr).value_or(std::string());
}

PDRAGINFO DrgAllocDraginfo(ULONG cditem) {
    return DragInfos::instance().alloc(cditem);
}

BOOL DrgAccessDraginfo(PDRAGINFO pdinfo) {
    return DragInfos::instance().with(pdinfo, [](DragInfoBlock& b) { ++b.uses; }) ? TRUE : FALSE;
}

BOOL DrgFreeDraginfo(PDRAGINFO pdinfo) {
    return DragInfos::instance().release(pdinfo) ? TRUE : FALSE;
}

BOOL DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo) {
    // Handles are copied and zeroed under the drag-info lock, then deleted after it is released.
    // The items never name deleted handles, and the string table's lock is not taken inside this
    // one.
    std::vector<DRAGITEM> items;
    if (!DragInfos::instance().with(pdinfo, [&](DragInfoBlock& b) {
            items = b.items;
            for (DRAGITEM& item : b.items) {
                item.hstrType = item.hstrRMF = item.hstrContainerName = item.hstrSourceName =
                    item.hstrTargetName = 0;
            }
        })) {
        return FALSE;
    }
    for (const DRAGITEM& item : items) {
        DeleteItemHandles(item);
    }
    return TRUE;
}

// The pointer is used after the lock is released, so it is valid only until the last
// DrgFreeDraginfo deletes the block.
PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG index) {
    PDRAGITEM item = nullptr;
    DragInfos::instance().with(pdinfo, [&](DragInfoBlock& b) {
        if (index < b.items.size()) {
            item = &b.items[index];
        }
    });
    return item;
}

// At most sizeof(DRAGITEM) bytes are copied; a smaller cbBuffer gets only the item's leading
// bytes.
BOOL DrgQueryDragitem(PDRAGINFO pdinfo, ULONG cbBuffer, PDRAGITEM pditem, ULONG index) {
    if (pditem == nullptr) {
        return FALSE;
    }
    bool found = false;
    DragInfos::instance().with(pdinfo, [&](DragInfoBlock& b) {
        if (index < b.items.size()) {
            std::memcpy(static_cast<void*>(pditem), &b.items[index],
                        std::min<std::size_t>(cbBuffer, sizeof(DRAGITEM)));
            found = true;
        }
    });
    return found ? TRUE : FALSE;
}

BOOL DrgSetDragitem(PDRAGINFO pdinfo, const DRAGITEM* pditem, ULONG cbBuffer, ULONG index) {
    // Unlike the query, setting an item needs a whole DRAGITEM.
    if (pditem == nullptr || cbBuffer < sizeof(DRAGITEM)) {
        return FALSE;
    }
    bool set = false;
    DragInfos::instance().with(pdinfo, [&](DragInfoBlock& b) {
        if (index < b.items.size()) {
            b.items[index] = *pditem;
            set = true;
        }
    });
    return set ? TRUE : FALSE;
}

BOOL DrgVerifyRMF(const DRAGITEM* pditem, PCSZ mechanism, PCSZ format) {
    if (pditem == nullptr || mechanism == nullptr) {
        return FALSE;
    }
    // "<MECHANISM,FORMAT>" pairs; each side names one entry here.
    const std::string rmf = DrgQueryStrText(pditem->hstrRMF);
    // Example: "<DRM_OS2FILE,DRF_UNKNOWN>" has open 0, comma 12 and close 24, giving m
    // "DRM_OS2FILE" and f "DRF_UNKNOWN". A null format accepts any f.
    std::size_t open = 0;
    while ((open = rmf.find('<', open)) != std::string::npos) {
        const std::size_t comma = rmf.find(',', open);
        const std::size_t close = rmf.find('>', open);
        // A pair missing its comma or its '>' ends the search with FALSE, even if a later pair
        // would match.
        if (comma == std::string::npos || close == std::string::npos || comma > close) {
            break;
        }
        const std::string m = rmf.substr(open + 1, comma - open - 1);
        const std::string f = rmf.substr(comma + 1, close - comma - 1);
        if (m == mechanism && (format == nullptr || f == format)) {
            return TRUE;
        }
        // The next search starts at this pair's '>', past its '<'.
        open = close;
    }
    return FALSE;
}

HWND DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg, LONG /*vkTerminate*/,
             PVOID /*reserved*/) {
    // A source with no anchor block, or an unknown pdinfo, returns 0 without starting a drag or
    // deleting any handles.
    HAB hab = WinQueryAnchorBlock(hwndSource);
    DragRecord record;
    record.source = hwndSource;
    DragRequest request;
    request.source = hwndSource;
    if (hab == 0 || !DragInfos::instance().with(pdinfo, [&](DragInfoBlock& b) {
            request.files = b.info.renderedFiles;
            // Only the first item is recorded, as text, for folder reports that arrive later.
            if (!b.items.empty()) {
                const DRAGITEM& item = b.items.front();
                record.itemId = item.ulItemID;
                record.type = DrgQueryStrText(item.hstrType);
                record.rmf = DrgQueryStrText(item.hstrRMF);
                record.containerName = DrgQueryStrText(item.hstrContainerName);
                record.sourceName = DrgQueryStrText(item.hstrSourceName);
                record.targetName = DrgQueryStrText(item.hstrTargetName);
            }
        })) {
        return 0;
    }
    request.suggestedName = record.targetName.empty() ? kDefaultTargetName : record.targetName;
    // A null pdimg means no pictures, whatever cdimg says.
    for (ULONG i = 0; pdimg != nullptr && i < cdimg; ++i) {
        request.pictures.push_back(
            DragPicture{pdimg[i].hImage, pdimg[i].cxOffset, pdimg[i].cyOffset});
    }
    // The record is registered before the display starts the drag, so an end report that comes at
    // once still finds it.
    request.drag = Drags::instance().begin(std::move(record));
    CurrentDisplay().startDrag(request);
    // Runs this thread's messages until the record is marked ended (HandleDragReport on
    // WMP_DRAGENDED) or has been pushed out of the kept records.
    while (!Drags::instance().ended(request.drag)) {
        QMSG qmsg;
        if (!WinGetMsg(hab, &qmsg, 0, 0, 0)) {
            // The thread is asked to end: leave the request for the loop outside.
            WinPostMsg(0, WM_QUIT, qmsg.mp1, qmsg.mp2);
            break;
        }
        WinDispatchMsg(hab, &qmsg);
    }
    // No target outside the program deletes the items' string handles: done on its behalf.
    DrgDeleteDraginfoStrHandles(pdinfo);
    return 0;
}

BOOL DrgPostTransferMsg(HWND hwnd, ULONG msg, PDRAGTRANSFER pdxfer, ULONG fl, ULONG /*ulReserved*/,
                        BOOL /*fRetry*/) {
    // Without an existing window of the program to receive it, nothing is posted and FALSE is
    // returned.
    if (hwnd == 0 || !WinIsWindow(0, hwnd)) {
        return FALSE;  // a target outside the program hears nothing
    }
    return WinPostMsg(hwnd, msg, MPFROMP(pdxfer), MPFROMLONG(fl));
}

BOOL DrgFreeDragtransfer(PDRAGTRANSFER pdxfer) {
    // Only transfers made by RenderForFolder are in the table; any other pointer gives FALSE and
    // nothing is freed.
    std::unique_ptr<TransferBlock> block = Transfers::instance().take(pdxfer);
    if (!block) {
        return FALSE;
    }
    DeleteItemHandles(block->item);
    DrgDeleteStrHandle(block->transfer.hstrSelectedRMF);
    DrgDeleteStrHandle(block->transfer.hstrRenderToName);
    return TRUE;
}

// mp1 carries the drag's number. For a folder report, mp2 carries the number of the stored folder
// text, which is claimed here even when the drag is no longer kept.
MRESULT HandleDragReport(const QMSG& qmsg) {
    const ULONG drag = LONGFROMMP(qmsg.mp1);
    if (qmsg.msg == WMP_DRAGENDED) {
        Drags::instance().end(drag);
    } else if (qmsg.msg == WMP_DRAGFOLDER) {
        RenderForFolder(drag, TakeInputText(LONGFROMMP(qmsg.mp2)));
    }
    return nullptr;
}

// Example: a file "/a" and an address "x" pack as 'F', "/a", a zero byte, 'U', "x", a zero byte.
void PostDrop(HWND container, USHORT operation, const std::vector<DroppedItem>& items) {
    // Each item: 'F' for a file or 'U' for another address, its text, a zero byte.
    std::string packed;
    for (const DroppedItem& item : items) {
        packed.push_back(item.file ? 'F' : 'U');
        packed += item.name;
        packed.push_back('\0');
    }
    const ULONG ticket = StoreInputText(std::move(packed));
    // If the post fails, the stored text is claimed again at once so it is not left in the table.
    if (!WinPostMsg(container, WMP_CNRDROP, MPFROMSHORT(operation), MPFROMLONG(ticket))) {
        TakeInputText(ticket);  // the container is gone: nobody will take the items
    }
}

// Reverses PostDrop's packing. A last entry without a zero byte still runs to the end of the text,
// and an unknown number gives no items.
std::vector<DroppedItem> TakeDroppedItems(ULONG ticket) {
    const std::string packed = TakeInputText(ticket);
    std::vector<DroppedItem> items;
    std::size_t start = 0;
    while (start < packed.size()) {
        std::size_t end = packed.find('\0', start);
        if (end == std::string::npos) {
            end = packed.size();
        }
        items.push_back(
            DroppedItem{packed.substr(start + 1, end - start - 1), packed[start] == 'F'});
        start = end + 1;
    }
    return items;
}

}  // namespace kelvo
