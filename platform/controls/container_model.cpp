#include "platform/controls/container_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

namespace kelvo {

namespace {

PRECORDCORE AsPosition(USHORT position) {
    return reinterpret_cast<PRECORDCORE>(static_cast<std::uintptr_t>(position));
}

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Matches(std::string_view text, std::string_view wanted, bool prefix, bool caseSensitive) {
    auto same = [caseSensitive](char a, char b) {
        return caseSensitive ? a == b : Fold(a) == Fold(b);
    };
    if (prefix) {
        return text.size() >= wanted.size() &&
               std::equal(wanted.begin(), wanted.end(), text.begin(), same);
    }
    return std::search(text.begin(), text.end(), wanted.begin(), wanted.end(), same) != text.end();
}

template <class T>
bool ReadField(const MINIRECORDCORE& record, std::size_t size, ULONG offset, T& out) {
    if (offset + sizeof(T) > size) {
        return false;
    }
    std::memcpy(&out, reinterpret_cast<const std::byte*>(&record) + offset, sizeof(T));
    return true;
}

}  // namespace

ContainerModel::Node* ContainerModel::node(PRECORDCORE record) {
    auto it = nodes_.find(record);
    return it != nodes_.end() ? &it->second : nullptr;
}

const ContainerModel::Node* ContainerModel::node(PRECORDCORE record) const {
    auto it = nodes_.find(record);
    return it != nodes_.end() ? &it->second : nullptr;
}

bool ContainerModel::inserted(PRECORDCORE record) const {
    const Node* n = node(record);
    return n != nullptr && n->inserted;
}

PRECORDCORE ContainerModel::allocate(ULONG extraBytes, ULONG count) {
    PRECORDCORE first = nullptr;
    PRECORDCORE previous = nullptr;
    std::size_t size = sizeof(MINIRECORDCORE) + extraBytes;
    for (ULONG i = 0; i < count; ++i) {
        Node n;
        n.storage = std::make_unique<std::byte[]>(size);  // zero-filled
        n.size = size;
        auto* record = new (n.storage.get()) MINIRECORDCORE{};
        record->cb = static_cast<ULONG>(sizeof(MINIRECORDCORE));
        nodes_.emplace(record, std::move(n));
        if (previous != nullptr) {
            previous->preccNextRecord = record;
        } else {
            first = record;
        }
        previous = record;
    }
    return first;
}

void ContainerModel::link(PRECORDCORE record, PRECORDCORE after) {
    Node& n = *node(record);
    n.inserted = true;
    n.prev = after;
    n.next = after != nullptr ? node(after)->next : head_;
    (n.prev != nullptr ? node(n.prev)->next : head_) = record;
    (n.next != nullptr ? node(n.next)->prev : tail_) = record;
    ++count_;
    bool appended = n.next == nullptr;
    dirtyFrom_ = appended ? std::min(dirtyFrom_, count_ - 1) : 0;

    std::uint64_t low = n.prev != nullptr ? node(n.prev)->key : 0;
    if (n.next == nullptr) {
        if (n.prev == nullptr) {
            n.key = std::uint64_t{1} << 62;
            return;
        }
        if (low <= std::numeric_limits<std::uint64_t>::max() - kGap) {
            n.key = low + kGap;
            return;
        }
    } else {
        std::uint64_t high = node(n.next)->key;
        if (high - low >= 2) {
            n.key = low + (high - low) / 2;
            return;
        }
    }
    renumber();
}

void ContainerModel::unlink(PRECORDCORE record) {
    Node& n = *node(record);
    if ((record->flRecordAttr & CRA_SELECTED) != 0) {
        selected_.erase(n.key);
    }
    (n.prev != nullptr ? node(n.prev)->next : head_) = n.next;
    (n.next != nullptr ? node(n.next)->prev : tail_) = n.prev;
    n.prev = n.next = nullptr;
    n.inserted = false;
    --count_;
    dirtyFrom_ = 0;
}

// Keys run out only after many inserts between the same two records; spreading them again
// is O(n) but rare.
void ContainerModel::renumber() {
    selected_.clear();
    std::uint64_t key = kGap;
    for (PRECORDCORE r = head_; r != nullptr; r = node(r)->next) {
        Node& n = *node(r);
        n.key = key;
        key += kGap;
        if ((r->flRecordAttr & CRA_SELECTED) != 0) {
            selected_.emplace(n.key, r);
        }
    }
}

bool ContainerModel::insert(PRECORDCORE chain, ULONG count, PRECORDCORE order) {
    PRECORDCORE after = nullptr;
    if (order == AsPosition(CMA_END)) {
        after = tail_;
    } else if (order == AsPosition(CMA_FIRST)) {
        after = nullptr;
    } else if (inserted(order)) {
        after = order;
    } else {
        return false;
    }
    if (count == 0) {
        count = 1;
    }
    std::vector<PRECORDCORE> records;
    for (PRECORDCORE r = chain; r != nullptr && records.size() < count; r = r->preccNextRecord) {
        const Node* n = node(r);
        if (n == nullptr || n->inserted) {
            return false;
        }
        records.push_back(r);
    }
    for (PRECORDCORE r : records) {
        link(r, after);
        if ((r->flRecordAttr & CRA_SELECTED) != 0) {
            selected_.emplace(node(r)->key, r);
        }
        after = r;
    }
    return !records.empty();
}

bool ContainerModel::remove(const std::vector<PRECORDCORE>& records, bool free) {
    std::vector<PRECORDCORE> gone = records;
    if (gone.empty()) {
        gone = ordered();
    }
    bool ok = true;
    for (PRECORDCORE r : gone) {
        if (!inserted(r)) {
            ok = false;
            continue;
        }
        unlink(r);
        if (free) {
            this->free(r);
        }
    }
    dirtyFrom_ = 0;
    return ok;
}

bool ContainerModel::free(PRECORDCORE record) {
    const Node* n = node(record);
    if (n == nullptr || n->inserted) {
        return false;
    }
    nodes_.erase(record);
    return true;
}

PRECORDCORE ContainerModel::next(PRECORDCORE record) const {
    const Node* n = node(record);
    return n != nullptr && n->inserted ? n->next : nullptr;
}

PRECORDCORE ContainerModel::prev(PRECORDCORE record) const {
    const Node* n = node(record);
    return n != nullptr && n->inserted ? n->prev : nullptr;
}

PRECORDCORE ContainerModel::at(std::size_t index) const {
    if (index >= count_) {
        return nullptr;
    }
    if (index < count_ / 2) {
        PRECORDCORE r = head_;
        for (std::size_t i = 0; i < index; ++i) {
            r = node(r)->next;
        }
        return r;
    }
    PRECORDCORE r = tail_;
    for (std::size_t i = count_ - 1; i > index; --i) {
        r = node(r)->prev;
    }
    return r;
}

std::vector<PRECORDCORE> ContainerModel::ordered() const {
    std::vector<PRECORDCORE> result;
    result.reserve(count_);
    for (PRECORDCORE r = head_; r != nullptr; r = node(r)->next) {
        result.push_back(r);
    }
    return result;
}

bool ContainerModel::setEmphasis(PRECORDCORE record, ULONG attributes, bool on) {
    Node* n = node(record);
    if (n == nullptr || !n->inserted) {
        return false;
    }
    ULONG before = record->flRecordAttr;
    ULONG after = on ? before | attributes : before & ~attributes;
    if (after == before) {
        return false;
    }
    record->flRecordAttr = after;
    if (((before ^ after) & CRA_SELECTED) != 0) {
        if (on) {
            selected_.emplace(n->key, record);
        } else {
            selected_.erase(n->key);
        }
    }
    if (((before ^ after) & ~(CRA_SELECTED | CRA_CURSORED)) != 0) {
        dirtyFrom_ = 0;
    } else {
        selectionDirty_ = true;
    }
    return true;
}

PRECORDCORE ContainerModel::nextWithEmphasis(PRECORDCORE after, ULONG attributes) const {
    if (after != nullptr && !inserted(after)) {
        return nullptr;
    }
    auto carries = [attributes](PRECORDCORE r) {
        return (r->flRecordAttr & attributes) == attributes;
    };
    if ((attributes & CRA_SELECTED) != 0) {
        auto it = after != nullptr ? selected_.upper_bound(node(after)->key) : selected_.begin();
        for (; it != selected_.end(); ++it) {
            if (carries(it->second)) {
                return it->second;
            }
        }
        return nullptr;
    }
    for (PRECORDCORE r = after != nullptr ? next(after) : head_; r != nullptr; r = next(r)) {
        if (carries(r)) {
            return r;
        }
    }
    return nullptr;
}

void ContainerModel::sort(PFNCNRSORT compare, PVOID user) {
    if (compare == nullptr) {
        return;
    }
    std::vector<PRECORDCORE> records = ordered();
    std::stable_sort(records.begin(), records.end(),
                     [&](PRECORDCORE a, PRECORDCORE b) { return compare(a, b, user) < 0; });
    PRECORDCORE previous = nullptr;
    for (PRECORDCORE r : records) {
        Node& n = *node(r);
        n.prev = previous;
        n.next = nullptr;
        if (previous != nullptr) {
            node(previous)->next = r;
        }
        previous = r;
    }
    head_ = records.empty() ? nullptr : records.front();
    tail_ = previous;
    renumber();
    dirtyFrom_ = 0;
}

PRECORDCORE ContainerModel::search(const SEARCHSTRING& request, PRECORDCORE after) const {
    if (request.pszSearch == nullptr) {
        return nullptr;
    }
    PRECORDCORE start = head_;
    if (after != AsPosition(CMA_FIRST) && after != nullptr) {
        if (!inserted(after)) {
            return nullptr;
        }
        start = next(after);
    }
    std::string_view wanted = request.pszSearch;
    bool prefix = request.fsPrefix != 0;
    bool caseSensitive = request.fsCaseSensitive != 0;
    ULONG view = request.usView != 0 ? request.usView : info_.flWindowAttr;
    for (PRECORDCORE r = start; r != nullptr; r = next(r)) {
        if ((view & CV_DETAIL) != 0) {
            for (PFIELDINFO column : columns_) {
                PSZ text = nullptr;
                if ((column->flData & CFA_STRING) != 0 &&
                    ReadField(*r, node(r)->size, column->offStruct, text) && text != nullptr &&
                    Matches(text, wanted, prefix, caseSensitive)) {
                    return r;
                }
            }
        } else if (r->pszIcon != nullptr && Matches(r->pszIcon, wanted, prefix, caseSensitive)) {
            return r;
        }
    }
    return nullptr;
}

PFIELDINFO ContainerModel::allocateColumns(ULONG count) {
    PFIELDINFO first = nullptr;
    PFIELDINFO previous = nullptr;
    for (ULONG i = 0; i < count; ++i) {
        auto column = std::make_unique<FIELDINFO>();
        column->cb = static_cast<ULONG>(sizeof(FIELDINFO));
        PFIELDINFO p = column.get();
        columnStore_.emplace(p, std::move(column));
        (previous != nullptr ? previous->pNextFieldInfo : first) = p;
        previous = p;
    }
    return first;
}

bool ContainerModel::insertColumns(PFIELDINFO chain, ULONG count, PFIELDINFO order) {
    std::size_t at = columns_.size();
    auto position = reinterpret_cast<std::uintptr_t>(order);
    if (position == CMA_FIRST) {
        at = 0;
    } else if (position != CMA_END) {
        auto it = std::find(columns_.begin(), columns_.end(), order);
        if (it == columns_.end()) {
            return false;
        }
        at = static_cast<std::size_t>(it - columns_.begin()) + 1;
    }
    std::vector<PFIELDINFO> added;
    for (PFIELDINFO c = chain; c != nullptr && (count == 0 || added.size() < count);
         c = c->pNextFieldInfo) {
        if (!columnStore_.contains(c) ||
            std::find(columns_.begin(), columns_.end(), c) != columns_.end()) {
            return false;
        }
        added.push_back(c);
    }
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    relinkColumns();
    dirtyFrom_ = 0;
    return !added.empty();
}

bool ContainerModel::removeColumns(const std::vector<PFIELDINFO>& columns, bool free) {
    std::vector<PFIELDINFO> gone = columns.empty() ? columns_ : columns;
    bool ok = true;
    for (PFIELDINFO c : gone) {
        auto it = std::find(columns_.begin(), columns_.end(), c);
        if (it == columns_.end()) {
            ok = false;
            continue;
        }
        columns_.erase(it);
        c->pNextFieldInfo = nullptr;
        if (free) {
            if (info_.pFieldInfoLast == c) {
                info_.pFieldInfoLast = nullptr;
            }
            if (info_.pFieldInfoObject == c) {
                info_.pFieldInfoObject = nullptr;
            }
            columnStore_.erase(c);
        }
    }
    relinkColumns();
    dirtyFrom_ = 0;
    return ok;
}

bool ContainerModel::freeColumn(PFIELDINFO column) {
    if (std::find(columns_.begin(), columns_.end(), column) != columns_.end()) {
        return false;
    }
    return columnStore_.erase(column) != 0;
}

void ContainerModel::relinkColumns() {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        columns_[i]->pNextFieldInfo = i + 1 < columns_.size() ? columns_[i + 1] : nullptr;
    }
}

PFIELDINFO ContainerModel::column(PFIELDINFO from, USHORT cmd) const {
    if (columns_.empty()) {
        return nullptr;
    }
    if (cmd == CMA_FIRST) {
        return columns_.front();
    }
    if (cmd == CMA_LAST) {
        return columns_.back();
    }
    auto it = std::find(columns_.begin(), columns_.end(), from);
    if (it == columns_.end()) {
        return nullptr;
    }
    if (cmd == CMA_NEXT) {
        return std::next(it) != columns_.end() ? *std::next(it) : nullptr;
    }
    if (cmd == CMA_PREV) {
        return it != columns_.begin() ? *std::prev(it) : nullptr;
    }
    return nullptr;
}

PFIELDINFO ContainerModel::visibleColumn(std::size_t place) const {
    for (PFIELDINFO column : columns_) {
        if ((column->flData & CFA_INVISIBLE) == 0 && place-- == 0) {
            return column;
        }
    }
    return nullptr;
}

CNRINFO ContainerModel::info() const {
    CNRINFO result = info_;
    result.cb = static_cast<ULONG>(sizeof(CNRINFO));
    result.cRecords = static_cast<ULONG>(count_);
    result.cFields = static_cast<ULONG>(columns_.size());
    return result;
}

void ContainerModel::setInfo(const CNRINFO& info, ULONG fields) {
    if ((fields & CMA_CNRTITLE) != 0) {
        info_.pszCnrTitle = info.pszCnrTitle;
    }
    if ((fields & CMA_DELTA) != 0) {
        info_.cDelta = info.cDelta;
    }
    if ((fields & CMA_FLWINDOWATTR) != 0) {
        info_.flWindowAttr = info.flWindowAttr;
    }
    if ((fields & CMA_LINESPACING) != 0) {
        info_.cyLineSpacing = info.cyLineSpacing;
    }
    if ((fields & CMA_PFIELDINFOLAST) != 0) {
        info_.pFieldInfoLast = info.pFieldInfoLast;
    }
    if ((fields & CMA_PSORTRECORD) != 0) {
        info_.pSortRecord = info.pSortRecord;
    }
    if ((fields & CMA_PTLORIGIN) != 0) {
        info_.ptlOrigin = info.ptlOrigin;
    }
    if ((fields & CMA_SLBITMAPORICON) != 0) {
        info_.slBitmapOrIcon = info.slBitmapOrIcon;
    }
    if ((fields & CMA_XVERTSPLITBAR) != 0) {
        info_.xVertSplitbar = info.xVertSplitbar;
    }
    if ((fields & CMA_PFIELDINFOOBJECT) != 0) {
        info_.pFieldInfoObject = info.pFieldInfoObject;
    }
    dirtyFrom_ = 0;
}

std::string ContainerModel::formatCell(const FIELDINFO& column, const MINIRECORDCORE& record,
                                       std::size_t size, DateOrder dateOrder) {
    char buffer[32] = "";
    ULONG kind = column.flData;
    if ((kind & CFA_STRING) != 0) {
        PSZ text = nullptr;
        return ReadField(record, size, column.offStruct, text) && text != nullptr ? text : "";
    }
    if ((kind & CFA_ULONGLONG) != 0) {
        std::uint64_t value = 0;
        if (ReadField(record, size, column.offStruct, value)) {
            std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value));
        }
    } else if ((kind & CFA_ULONG) != 0) {
        ULONG value = 0;
        if (ReadField(record, size, column.offStruct, value)) {
            std::snprintf(buffer, sizeof buffer, "%lu", static_cast<unsigned long>(value));
        }
    } else if ((kind & CFA_DATE) != 0) {
        CDATE d;
        if (ReadField(record, size, column.offStruct, d)) {
            // The year as the record holds it: the whole year where the listing gave one, so
            // 1999 and 2099 differ.
            unsigned year = d.year;
            unsigned month = d.month;
            unsigned day = d.day;
            if (dateOrder == DateOrder::DayMonthYear) {
                std::snprintf(buffer, sizeof buffer, "%02u-%02u-%02u", day, month, year);
            } else if (dateOrder == DateOrder::YearMonthDay) {
                std::snprintf(buffer, sizeof buffer, "%02u-%02u-%02u", year, month, day);
            } else {
                std::snprintf(buffer, sizeof buffer, "%02u-%02u-%02u", month, day, year);
            }
        }
    } else if ((kind & CFA_TIME) != 0) {
        CTIME t;
        if (ReadField(record, size, column.offStruct, t)) {
            std::snprintf(buffer, sizeof buffer, "%02u:%02u", unsigned{t.hours},
                          unsigned{t.minutes});
        }
    }
    return buffer;
}

ContainerRow ContainerModel::row(PRECORDCORE record, DateOrder dateOrder) const {
    ContainerRow result;
    std::size_t size = node(record)->size;
    for (PFIELDINFO column : columns_) {
        if ((column->flData & CFA_INVISIBLE) == 0) {
            result.cells.push_back(formatCell(*column, *record, size, dateOrder));
        }
    }
    result.text = record->pszIcon != nullptr ? record->pszIcon : "";
    result.icon = record->hptrIcon;
    result.selected = (record->flRecordAttr & CRA_SELECTED) != 0;
    return result;
}

ContainerSnapshot ContainerModel::takeSnapshot(DateOrder dateOrder) {
    ContainerSnapshot snapshot;
    snapshot.viewAttributes = info_.flWindowAttr;
    snapshot.iconSize = info_.slBitmapOrIcon;
    for (PFIELDINFO column : columns_) {
        if ((column->flData & CFA_INVISIBLE) == 0) {
            PCSZ title = (column->flTitle & CFA_STRING) != 0 || column->flTitle == 0
                             ? static_cast<PCSZ>(column->pTitleData)
                             : nullptr;
            snapshot.columns.push_back(
                ContainerColumn{title != nullptr ? title : "", column->flData, column->cxWidth});
        }
    }
    std::size_t from = dirtyFrom_ == kNothingDirty ? count_ : std::min(dirtyFrom_, count_);
    snapshot.reset = from == 0;
    snapshot.firstRow = from;
    // Appended rows are found from the end, so reporting them costs only their number.
    PRECORDCORE r = from == 0 ? head_ : tail_;
    if (from != 0) {
        for (std::size_t i = count_; i > from + 1 && r != nullptr; --i) {
            r = node(r)->prev;
        }
        if (from == count_) {
            r = nullptr;
        }
    }
    snapshot.rows.reserve(count_ - from);
    for (; r != nullptr; r = node(r)->next) {
        snapshot.rows.push_back(row(r, dateOrder));
    }
    if (selectionDirty_ && from != 0) {
        snapshot.selection.reserve(count_);
        for (PRECORDCORE m = head_; m != nullptr; m = node(m)->next) {
            snapshot.selection.push_back((m->flRecordAttr & CRA_SELECTED) != 0);
        }
    }
    dirtyFrom_ = kNothingDirty;
    selectionDirty_ = false;
    return snapshot;
}

}  // namespace kelvo
