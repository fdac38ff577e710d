// The container control's window: the program's CM_* messages act on the model; the user's
// input (from the display) changes the selection and tells the owner. The display hears of
// changes once per pass of the message loop, so a listing's many inserts make few reports.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/controls/container_model.h"
#include "platform/core/advanced_control_constants.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/drag_api.h"
#include "platform/core/input_messages.h"
#include "platform/core/owner_thread.h"
#include "platform/core/window_data.h"
#include "platform/core/window_table.h"
#include "platform/services/dos.h"

namespace kelvo {

HWND NotifyTarget(HWND hwnd);
MRESULT ForwardKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2);

namespace {

// Posted to itself after a change; a value of the container block no one else uses.
constexpr ULONG kShowContent = 0x034E;
// A listing's inserts arrive as cross-thread sends, each its own loop pass: reports are paced
// so that a burst makes a few large reports, not one per record. A screen lays out all of its
// rows again for each report that appends some, so reports come further apart as the list grows
// (a tenth of a second more per million rows): that keeps the screen's work per row flat.
constexpr auto kPace = std::chrono::milliseconds(50);
// Example: 1,000,000 rows add 100 ms, so reports come at most every 150 ms, while 20,000 rows give
// 52 ms.
constexpr std::size_t kRowsPerExtraMillisecond = 10000;
// Timer id for a report that must wait out the pace; kShowContent is posted instead for a report
// that is due at once.
constexpr ULONG kPaceTimer = 0x7C43;

// One per container window: its records and columns, the pacing of reports, and the selection's
// anchor and cursor.
struct ContainerData : ControlData {
    ContainerModel model;
    bool pending = false;  // a report is on its way
    std::chrono::steady_clock::time_point reportedAt;
    // The fixed end of a range selection; a plain or toggling choice sets it.
    PRECORDCORE anchor = nullptr;
    // The record that carries CRA_CURSORED; Enter from the keyboard acts on it.
    PRECORDCORE cursored = nullptr;
};

// Only for a window whose procedure has checked its data on entry: the type is known, and no
// cast is checked again for each of a long walk's messages.
ContainerData& DataOf(Window& w) {
    return *static_cast<ContainerData*>(w.control.get());
}

// A report is scheduled only when the window is mirrored, none is pending and the model has
// unshown changes. Once set, pending turns away every later change until ShowContent runs, so
// those changes share one report.
void Changed(HWND hwnd, Window& w) {
    ContainerData& data = DataOf(w);
    if (!w.mirrored || data.pending || !data.model.dirty()) {
        return;
    }
    data.pending = true;
    const auto pace =
        kPace + std::chrono::milliseconds(data.model.count() / kRowsPerExtraMillisecond);
    // Example: with a pace of 52 ms, a last report 30 ms ago means a 22 ms timer, while one 60 ms
    // ago posts kShowContent at once.
    auto wait = pace - (std::chrono::steady_clock::now() - data.reportedAt);
    if (wait <= std::chrono::steady_clock::duration::zero()) {
        WinPostMsg(hwnd, kShowContent, nullptr, nullptr);
    } else {
        auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
        // Rounded up and at least 1 ms, so the timer never fires before the pace is met and is
        // never given 0.
        WinStartTimer(0, hwnd, kPaceTimer, static_cast<ULONG>(std::max<long long>(1, ms)));
    }
}

void ShowContent(HWND hwnd, Window& w) {
    ContainerData& data = DataOf(w);
    // Pending and the time are reset even when nothing is shown, so the next change is paced from
    // now.
    data.pending = false;
    data.reportedAt = std::chrono::steady_clock::now();
    if (w.mirrored && data.model.dirty()) {
        CurrentDisplay().containerChanged(hwnd, data.model.takeSnapshot(QueryDateOrder()));
    }
}

MRESULT Notify(HWND hwnd, USHORT code, PVOID info) {
    // Sent, not posted: the owner's reply is returned, so `info` may point at the caller's locals.
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    return WinSendMsg(NotifyTarget(hwnd), WM_CONTROL, MPFROM2SHORT(id, code), MPFROMP(info));
}

// A dropped item's drag item: a file's folder (ending in "/") as its container name and its
// name in the folder as its source name; anything else by its address as the source name.
DRAGITEM DroppedDragItem(const DroppedItem& dropped) {
    // Example: "/home/a/b.zip" gives the container "/home/a/" and the source "b.zip"; a name with
    // no slash, or one ending in "/", stays whole with an empty container.
    DRAGITEM item;
    item.hwndItem = 0;
    item.fsSupportedOps = DO_COPYABLE;
    std::string folder;
    std::string name = dropped.name;
    if (dropped.file) {
        const std::size_t slash = name.rfind('/');
        if (slash != std::string::npos && slash + 1 < name.size()) {
            folder = name.substr(0, slash + 1);
            name.erase(0, slash + 1);
        }
    }
    item.hstrType = DrgAddStrHandle("Unknown");
    item.hstrRMF =
        DrgAddStrHandle(dropped.file ? "<DRM_OS2FILE,DRF_UNKNOWN>" : "<DRM_URL,DRF_TEXT>");
    item.hstrContainerName = DrgAddStrHandle(folder.c_str());
    item.hstrSourceName = DrgAddStrHandle(name.c_str());
    item.hstrTargetName = DrgAddStrHandle(name.c_str());
    return item;
}

// Asks the owner about a drag over the container; returns its reply (indicator, operation).
MRESULT AskDragOver(HWND hwnd, PDRAGINFO info) {
    // The reply's low short is the drop indicator and its high short is the operation, as both are
    // passed to the display.
    CNRDRAGINFO note{info, nullptr};
    return Notify(hwnd, CN_DRAGOVER, &note);
}

void DragOver(HWND hwnd, USHORT operation) {
    // The items are not known yet, so the owner sees a drag info with none.
    PDRAGINFO info = DrgAllocDraginfo(0);
    info->usOperation = operation;
    const MRESULT reply = AskDragOver(hwnd, info);
    DrgFreeDraginfo(info);
    CurrentDisplay().dragOverAnswer(hwnd, SHORT1FROMMR(reply), SHORT2FROMMP(reply));
}

// The items are known only now: the owner is asked about them once more, and a drop without
// keys carries the operation it answers with, as a drop always does.
void Drop(HWND hwnd, USHORT operation, const std::vector<DroppedItem>& dropped) {
    PDRAGINFO info = DrgAllocDraginfo(static_cast<ULONG>(dropped.size()));
    info->usOperation = operation;
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        DRAGITEM item = DroppedDragItem(dropped[i]);
        DrgSetDragitem(info, &item, sizeof(item), static_cast<ULONG>(i));
    }
    const MRESULT reply = AskDragOver(hwnd, info);
    CurrentDisplay().dragOverAnswer(hwnd, SHORT1FROMMR(reply), SHORT2FROMMP(reply));
    // Only an accepted drop reaches the owner as CN_DROP; a refused one has its string handles
    // deleted here.
    if (SHORT1FROMMR(reply) == DOR_DROP) {
        // DO_DEFAULT (no keys held) becomes the operation the owner answered with.
        if (operation == DO_DEFAULT) {
            info->usOperation = SHORT2FROMMP(reply);
        }
        CNRDRAGINFO note{info, nullptr};
        Notify(hwnd, CN_DROP, &note);
    } else {
        DrgDeleteDraginfoStrHandles(info);
    }
    DrgFreeDraginfo(info);
}

std::vector<PRECORDCORE> RecordArray(MPARAM mp, USHORT count) {
    auto* array = static_cast<PRECORDCORE*>(PVOIDFROMMP(mp));
    // A null array or a zero count gives no records; otherwise `count` pointers are copied from
    // the caller's array.
    if (array == nullptr || count == 0) {
        return {};
    }
    return {array, array + count};
}

void MoveCursor(ContainerData& data, PRECORDCORE record) {
    // The old cursor is cleared only while its record is still inserted, because it may have been
    // removed since.
    if (data.cursored != nullptr && data.model.inserted(data.cursored)) {
        data.model.setEmphasis(data.cursored, CRA_CURSORED, false);
    }
    data.cursored = record;
    data.model.setEmphasis(record, CRA_CURSORED, true);
}

void ClearSelection(ContainerModel& model) {
    // The selected records are gathered before any is cleared, so the walk runs over an unchanged
    // model.
    std::vector<PRECORDCORE> selected;
    for (PRECORDCORE r = model.nextWithEmphasis(nullptr, CRA_SELECTED); r != nullptr;
         r = model.nextWithEmphasis(r, CRA_SELECTED)) {
        selected.push_back(r);
    }
    for (PRECORDCORE r : selected) {
        model.setEmphasis(r, CRA_SELECTED, false);
    }
}

// The user's choice of a row; returns the row's record when the selection changed.
PRECORDCORE UserSelect(Window& w, ContainerData& data, LONG index, USHORT mode) {
    ContainerModel& model = data.model;
    // An index outside the rows gives no record, and then nothing changes.
    PRECORDCORE record = index >= 0 ? model.at(static_cast<std::size_t>(index)) : nullptr;
    if (record == nullptr) {
        return nullptr;
    }
    if ((w.style & CCS_EXTENDSEL) == 0) {
        mode = 0;  // a single-selection container
    }
    // Mode 1 toggles the row and anchors there, and mode 2 extends from a live anchor; any other
    // mode selects the row alone.
    bool anchored = data.anchor != nullptr && model.inserted(data.anchor);
    if (mode == 1) {
        bool on = (record->flRecordAttr & CRA_SELECTED) == 0;
        model.setEmphasis(record, CRA_SELECTED, on);
        data.anchor = record;
    } else if (mode == 2 && anchored) {
        ClearSelection(model);
        bool inside = false;
        // Rows are walked in model order. With rows A B C D E, anchor B and D chosen, B opens the
        // range, C is inside and D closes it, so B, C and D are selected and the anchor stays B.
        // Choosing the anchor itself selects only that row, since inside never turns on.
        for (PRECORDCORE r = model.first(); r != nullptr; r = model.next(r)) {
            bool edge = r == record || r == data.anchor;
            if (edge || inside) {
                model.setEmphasis(r, CRA_SELECTED, true);
            }
            if (edge && (record != data.anchor)) {
                if (inside) {
                    break;
                }
                inside = true;
            }
        }
    } else {
        // Mode 0, or mode 2 without a live anchor, selects the row alone and makes it the anchor.
        ClearSelection(model);
        model.setEmphasis(record, CRA_SELECTED, true);
        data.anchor = record;
    }
    // The cursor follows the chosen row in every mode, even when toggling has just cleared that
    // row.
    MoveCursor(data, record);
    return record;
}

}  // namespace

MRESULT ContainerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = OwnWindow(hwnd);
    ContainerData* found = w != nullptr ? EnsureWindowData<ContainerData>(*w) : nullptr;
    if (found == nullptr) {
        // Not a live window of this thread, or one that keeps another control's data.
        return nullptr;
    }
    ContainerData& data = *found;
    ContainerModel& model = data.model;
    // Cases that end with break are followed by Changed, which schedules a report; cases that
    // return report nothing from here.
    MRESULT result = nullptr;
    switch (msg) {
        case kShowContent:
            ShowContent(hwnd, *w);
            return nullptr;
        case WM_TIMER:
            if (LONGFROMMP(mp1) != kPaceTimer) {
                return WinDefWindowProc(hwnd, msg, mp1, mp2);
            }
            // Stopped first, since the timer would otherwise fire again at the same interval.
            WinStopTimer(0, hwnd, kPaceTimer);
            ShowContent(hwnd, *w);
            return nullptr;
        case CM_ALLOCRECORD:
            return MRFROMP(model.allocate(LONGFROMMP(mp1), LONGFROMMP(mp2)));
        case CM_FREERECORD: {
            bool ok = true;
            for (PRECORDCORE r : RecordArray(mp1, SHORT1FROMMP(mp2))) {
                // free is called before the && test, so every record is tried even after one
                // fails.
                ok = model.free(r) && ok;
            }
            return MRFROMLONG(ok ? TRUE : FALSE);
        }
        case CM_INSERTRECORD: {
            auto* insert = static_cast<const RECORDINSERT*>(PVOIDFROMMP(mp2));
            if (insert == nullptr || !model.insert(static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)),
                                                   insert->cRecordsInsert, insert->pRecordOrder)) {
                return MRFROMLONG(0);
            }
            // Answers with the number of records now held, or 0 on failure.
            result = MRFROMLONG(static_cast<ULONG>(model.count()));
            break;
        }
        case CM_REMOVERECORD: {
            USHORT count = SHORT1FROMMP(mp2);
            bool free = (SHORT2FROMMP(mp2) & CMA_FREE) != 0;
            std::vector<PRECORDCORE> records = RecordArray(mp1, count);
            // Records to remove with no array to read them from is an error (-1); a zero count
            // passes no records on.
            if (count != 0 && records.empty()) {
                return MRFROMLONG(static_cast<ULONG>(-1));
            }
            bool ok = model.remove(records, free);
            result = MRFROMLONG(ok ? static_cast<ULONG>(model.count()) : static_cast<ULONG>(-1));
            break;
        }
        case CM_QUERYRECORD: {
            auto* record = static_cast<PRECORDCORE>(PVOIDFROMMP(mp1));
            switch (SHORT1FROMMP(mp2)) {
                case CMA_FIRST:
                    return MRFROMP(model.first());
                case CMA_LAST:
                    return MRFROMP(model.last());
                case CMA_NEXT:
                    return MRFROMP(model.next(record));
                case CMA_PREV:
                    return MRFROMP(model.prev(record));
                default:
                    return nullptr;
            }
        }
        case CM_QUERYRECORDEMPHASIS: {
            auto* after = static_cast<PRECORDCORE>(PVOIDFROMMP(mp1));
            // CMA_FIRST, passed in place of a record, starts the search at the first record.
            if (after == reinterpret_cast<PRECORDCORE>(static_cast<std::uintptr_t>(CMA_FIRST))) {
                after = nullptr;
            }
            return MRFROMP(model.nextWithEmphasis(after, SHORT1FROMMP(mp2)));
        }
        case CM_SETRECORDEMPHASIS: {
            auto* record = static_cast<PRECORDCORE>(PVOIDFROMMP(mp1));
            // Emphasis is set only on inserted records; any other pointer gets FALSE.
            if (!model.inserted(record)) {
                return MRFROMLONG(FALSE);
            }
            ULONG attributes = SHORT2FROMMP(mp2);
            // Turning CRA_CURSORED on moves the cursor, so the old record loses it. Turning it off
            // only clears the flag and leaves the cursored record as it was.
            if ((attributes & CRA_CURSORED) != 0 && SHORT1FROMMP(mp2) != 0) {
                MoveCursor(data, record);
            }
            model.setInsertedEmphasis(record, attributes, SHORT1FROMMP(mp2) != 0);
            result = MRFROMLONG(TRUE);
            break;
        }
        case CM_INVALIDATERECORD:
        case CM_INVALIDATEDETAILFIELDINFO:
            // The caller may have changed record texts in place.
            model.touchAll();
            result = MRFROMLONG(TRUE);
            break;
        case CM_QUERYCNRINFO: {
            auto* out = static_cast<CNRINFO*>(PVOIDFROMMP(mp1));
            if (out == nullptr) {
                return MRFROMLONG(0);
            }
            CNRINFO info = model.info();
            // An mp2 of 0 asks for the whole structure, and any other size is capped at the
            // structure's size; the number of bytes copied is returned.
            std::size_t size = LONGFROMMP(mp2) != 0
                                   ? std::min<std::size_t>(LONGFROMMP(mp2), sizeof info)
                                   : sizeof info;
            std::memcpy(out, &info, size);
            return MRFROMLONG(static_cast<ULONG>(size));
        }
        case CM_SETCNRINFO: {
            auto* in = static_cast<const CNRINFO*>(PVOIDFROMMP(mp1));
            if (in == nullptr) {
                return MRFROMLONG(FALSE);
            }
            model.setInfo(*in, LONGFROMMP(mp2));
            result = MRFROMLONG(TRUE);
            break;
        }
        case CM_ALLOCDETAILFIELDINFO:
            return MRFROMP(model.allocateColumns(SHORT1FROMMP(mp1)));
        case CM_INSERTDETAILFIELDINFO: {
            auto* insert = static_cast<const FIELDINFOINSERT*>(PVOIDFROMMP(mp2));
            if (insert == nullptr ||
                !model.insertColumns(static_cast<PFIELDINFO>(PVOIDFROMMP(mp1)),
                                     insert->cFieldInfoInsert, insert->pFieldInfoOrder)) {
                return MRFROMLONG(0);
            }
            result = MRFROMLONG(static_cast<ULONG>(model.columnCount()));
            break;
        }
        case CM_FREEDETAILFIELDINFO: {
            auto* array = static_cast<PFIELDINFO*>(PVOIDFROMMP(mp1));
            bool ok = array != nullptr;
            // Stops at the first column that fails, and the columns after it are left as they
            // were.
            for (USHORT i = 0; ok && i < SHORT1FROMMP(mp2); ++i) {
                ok = model.freeColumn(array[i]);
            }
            return MRFROMLONG(ok ? TRUE : FALSE);
        }
        case CM_QUERYDETAILFIELDINFO:
            return MRFROMP(
                model.column(static_cast<PFIELDINFO>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2)));
        case CM_REMOVEDETAILFIELDINFO: {
            USHORT count = SHORT1FROMMP(mp2);
            auto* array = static_cast<PFIELDINFO*>(PVOIDFROMMP(mp1));
            std::vector<PFIELDINFO> columns;
            // A zero count passes an empty list; a count without an array is an error (-1).
            if (count != 0) {
                if (array == nullptr) {
                    return MRFROMLONG(static_cast<ULONG>(-1));
                }
                columns.assign(array, array + count);
            }
            bool ok = model.removeColumns(columns, (SHORT2FROMMP(mp2) & CMA_FREE) != 0);
            result =
                MRFROMLONG(ok ? static_cast<ULONG>(model.columnCount()) : static_cast<ULONG>(-1));
            break;
        }
        case CM_SORTRECORD:
            // Rows not shown yet go first: then the display holds every row, and the sort
            // tells it only their new order, however many there are.
            if (data.model.dirty()) {
                ShowContent(hwnd, *w);
            }
            model.sort(reinterpret_cast<PFNCNRSORT>(PVOIDFROMMP(mp1)), PVOIDFROMMP(mp2));
            result = MRFROMLONG(TRUE);
            break;
        case CM_SORTRECORDBYKEY:
            if (data.model.dirty()) {
                ShowContent(hwnd, *w);  // as for CM_SORTRECORD
            }
            model.sortByKey(reinterpret_cast<PFNCNRSORTKEY>(PVOIDFROMMP(mp1)));
            result = MRFROMLONG(TRUE);
            break;
        case CM_SEARCHSTRING: {
            auto* request = static_cast<const SEARCHSTRING*>(PVOIDFROMMP(mp1));
            if (request == nullptr) {
                return nullptr;
            }
            return MRFROMP(model.search(*request, static_cast<PRECORDCORE>(PVOIDFROMMP(mp2))));
        }
        case WMP_CNRSELECT: {
            PRECORDCORE record =
                UserSelect(*w, data, static_cast<LONG>(LONGFROMMP(mp1)), SHORT1FROMMP(mp2));
            // The report is scheduled before the owner is told; a row outside the range tells the
            // owner nothing.
            Changed(hwnd, *w);
            if (record != nullptr) {
                NOTIFYRECORDEMPHASIS note{hwnd, record, CRA_SELECTED | CRA_CURSORED};
                Notify(hwnd, CN_EMPHASIS, &note);
            }
            return nullptr;
        }
        case WMP_CNRENTER: {
            PRECORDCORE record = model.at(LONGFROMMP(mp1));
            if (record != nullptr) {
                MoveCursor(data, record);
                Changed(hwnd, *w);
                // The note's second field is 0 for this action from the display and 1 for Enter
                // from the keyboard, so the owner can tell the two apart.
                NOTIFYRECORDENTER note{hwnd, 0, record};
                Notify(hwnd, CN_ENTER, &note);
            }
            return nullptr;
        }
        case WMP_CNRCONTEXTMENU: {
            auto index = static_cast<LONG>(LONGFROMMP(mp1));
            // A negative index sends a null record.
            PRECORDCORE record = index >= 0 ? model.at(static_cast<std::size_t>(index)) : nullptr;
            Notify(hwnd, CN_CONTEXTMENU, record);
            return nullptr;
        }
        case WMP_CNRCOLUMNCLICK:
            // An index that finds no column sends nothing.
            if (PFIELDINFO column = model.visibleColumn(LONGFROMMP(mp1))) {
                Notify(hwnd, CN_COLUMNTITLECLICK, column);
            }
            return nullptr;
        case WMP_CNRINITDRAG: {
            auto index = static_cast<LONG>(LONGFROMMP(mp1));
            PRECORDCORE record = index >= 0 ? model.at(static_cast<std::size_t>(index)) : nullptr;
            POINTL pointer;
            // The pointer's position on the desktop at this moment becomes the drag's start point.
            WinQueryPointerPos(HWND_DESKTOP, &pointer);
            CNRDRAGINIT note{hwnd, record, pointer.x, pointer.y, 0, 0};
            Notify(hwnd, CN_INITDRAG, &note);
            return nullptr;
        }
        case WMP_CNRDRAGOVER:
            DragOver(hwnd, SHORT1FROMMP(mp1));
            return nullptr;
        case WMP_CNRDROP:
            // The items are taken by the id in mp2 and handed to Drop along with the operation in
            // mp1.
            Drop(hwnd, SHORT1FROMMP(mp1), TakeDroppedItems(LONGFROMMP(mp2)));
            return nullptr;
        case WMP_CNRDROPHELP: {
            // The owner gets a drag info with no items.
            PDRAGINFO info = DrgAllocDraginfo(0);
            CNRDRAGINFO note{info, nullptr};
            Notify(hwnd, CN_DROPHELP, &note);
            DrgFreeDraginfo(info);
            return nullptr;
        }
        case WM_CHAR: {
            USHORT flags = SHORT1FROMMP(mp1);
            USHORT vkey = SHORT2FROMMP(mp2);
            // Enter acts on the cursored record on key down only, and is skipped if that record
            // has been removed. The key up is consumed too, and every other key goes to the owner.
            if ((flags & KC_VIRTUALKEY) != 0 && (vkey == VK_ENTER || vkey == VK_NEWLINE)) {
                PRECORDCORE record = data.cursored;
                if ((flags & KC_KEYUP) == 0 && record != nullptr && model.inserted(record)) {
                    NOTIFYRECORDENTER note{hwnd, 1, record};
                    Notify(hwnd, CN_ENTER, &note);
                }
                return MRFROMLONG(TRUE);
            }
            return ForwardKeyToOwner(hwnd, mp1, mp2);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    Changed(hwnd, *w);
    return result;
}

}  // namespace kelvo
