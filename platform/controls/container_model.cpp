/*
 * Keeps the records and columns of a container control in memory and tracks what the display must
 * be sent again. Records live in slabs where each slot holds a Node header followed by the record.
 * A map of slabs keyed by start address lets node() tell a live record from any other pointer, and
 * the inserted records form a list through their Node headers from head_ to tail_. Columns are
 * owned by columnStore_ and ordered in columns_, and relinkColumns copies that order into the
 * pNextFieldInfo chain. Changes lower dirtyFrom_ through touchFrom, set selectionDirty_, or leave
 * a pending reorder in order_; takeSnapshot turns that state into rows and clears it.
 */
#include "platform/controls/container_model.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo {

namespace {

// Turns a CMA_ position code into a pointer value, so an `order` or `after` argument, which may
// hold either a record or such a code, can be compared against it.
PRECORDCORE AsPosition(USHORT position) {
    return reinterpret_cast<PRECORDCORE>(static_cast<std::uintptr_t>(position));
}

// Folds only ASCII capitals; every other byte compares exactly even when case is ignored.
char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// With `prefix`, `text` must begin with `wanted`; otherwise `wanted` may occur anywhere in it. An
// empty `wanted` matches any text as a prefix, and any non-empty text as a substring.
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

// Copies a T from `offset` only when all its bytes lie within the record's `size`, so an offset
// past the record's extra bytes reads nothing; memcpy also reads an unaligned field.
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
    return const_cast<Node*>(std::as_const(*this).node(record));
}

// The slab that holds `record`, found by its address; only the exact start of a live record
// is one. Walks go from record to record of one slab mostly: the last slab found is tried first.
const ContainerModel::Node* ContainerModel::node(PRECORDCORE record) const {
    if (record == nullptr) {
        return nullptr;
    }
    const auto* p = reinterpret_cast<const std::byte*>(record);
    auto within = [p](const SlabEntry* entry) {
        return entry != nullptr && p >= entry->first &&
               static_cast<std::size_t>(p - entry->first) <
                   entry->second.slots * entry->second.slotBytes;
    };
    if (!within(lastSlab_)) {
        auto it = slabs_.lower_bound(p);  // the slab that starts last at or before p
        if (it == slabs_.end() || !within(&*it)) {
            return nullptr;
        }
        // The look-up is const; the entry it remembers is the model's own, not const.
        lastSlab_ = const_cast<SlabEntry*>(&*it);
    }
    const auto offset = static_cast<std::size_t>(p - lastSlab_->first);
    const Slab& slab = lastSlab_->second;
    // A record starts kNodeBytes into its slot, after its Node, and any other offset points inside
    // a record rather than at one. With slotBytes 64 and kNodeBytes 16, offset 80 is the record of
    // slot 1, while offset 88 is not a record start.
    if (offset % slab.slotBytes != kNodeBytes || slab.freed[offset / slab.slotBytes]) {
        return nullptr;
    }
    return header(record);
}

// Relies on node() leaving lastSlab_ at the record's slab when it finds one. An unknown record
// gives 0, so every ReadField on it fails.
std::size_t ContainerModel::recordBytes(PRECORDCORE record) const {
    return node(record) != nullptr ? lastSlab_->second.recordBytes : 0;
}

bool ContainerModel::inserted(PRECORDCORE record) const {
    const Node* n = node(record);
    return n != nullptr && linked(record, *n);
}

// Allocates `count` zeroed records, each sizeof(MINIRECORDCORE) plus `extraBytes`, in one slab.
// They come back chained through preccNextRecord and are not inserted yet; a count of 0 gives
// nullptr.
PRECORDCORE ContainerModel::allocate(ULONG extraBytes, ULONG count) {
    if (count == 0) {
        return nullptr;
    }
    const std::size_t size = sizeof(MINIRECORDCORE) + extraBytes;
    Slab slab;
    // Rounds the header plus record up to a multiple of kAlign so that every slot starts aligned;
    // with kAlign 16, 40 bytes take a slot of 48.
    slab.slotBytes = (kNodeBytes + size + kAlign - 1) / kAlign * kAlign;
    slab.slots = count;
    slab.live = count;
    slab.recordBytes = static_cast<std::uint32_t>(size);
    // freed marks the slots given back one by one; live counts the rest, so the slab can go once
    // it reaches 0.
    slab.freed.assign(count, false);
    slab.bytes = std::make_unique<std::byte[]>(slab.slotBytes * count);  // zero-filled
    std::byte* base = slab.bytes.get();
    PRECORDCORE first = nullptr;
    PRECORDCORE previous = nullptr;
    for (ULONG i = 0; i < count; ++i) {
        std::byte* slot = base + i * slab.slotBytes;
        new (slot) Node{};
        auto* record = new (slot + kNodeBytes) MINIRECORDCORE{};
        record->cb = static_cast<ULONG>(sizeof(MINIRECORDCORE));
        (previous != nullptr ? previous->preccNextRecord : first) = record;
        previous = record;
    }
    // Keyed by its start address, which is how node() later finds the slab for any record pointer.
    slabs_.emplace(base, std::move(slab));
    return first;
}

// dirtyFrom_ holds the lowest row to resend. From row 0 the whole display is rebuilt, which leaves
// a pending reorder nothing to describe, so it is dropped.
void ContainerModel::touchFrom(std::size_t row) {
    dirtyFrom_ = std::min(dirtyFrom_, row);
    if (dirtyFrom_ == 0) {
        order_.clear();
    }
}

// Puts `record` after `after`, or first when `after` is null, updating head_ and tail_ at the ends
// and counting the record if it is already selected.
void ContainerModel::link(PRECORDCORE record, PRECORDCORE after) {
    Node& n = *header(record);
    n.prev = after;
    n.next = after != nullptr ? header(after)->next : head_;
    (n.prev != nullptr ? header(n.prev)->next : head_) = record;
    (n.next != nullptr ? header(n.next)->prev : tail_) = record;
    ++count_;
    if ((record->flRecordAttr & CRA_SELECTED) != 0) {
        ++selectedCount_;
    }
    // Only an append leaves all earlier rows as the display holds them: appending to five records
    // makes count_ 6 and dirties row 5 alone. An insert anywhere else shifts rows, so everything
    // is resent.
    touchFrom(n.next == nullptr ? count_ - 1 : 0);
}

void ContainerModel::unlink(PRECORDCORE record) {
    Node& n = *header(record);
    if ((record->flRecordAttr & CRA_SELECTED) != 0) {
        --selectedCount_;
    }
    (n.prev != nullptr ? header(n.prev)->next : head_) = n.next;
    (n.next != nullptr ? header(n.next)->prev : tail_) = n.prev;
    n.prev = n.next = nullptr;
    --count_;
    // A removal shifts every row behind it, so the whole display is resent.
    touchFrom(0);
}

// `order` is CMA_END, CMA_FIRST or an inserted record to follow. A count of 0 inserts one record,
// and the chain may also end early at a null link.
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
    // Every record is checked before any is linked, so a chain holding a foreign, freed or already
    // inserted record changes nothing.
    std::vector<PRECORDCORE> records;
    for (PRECORDCORE r = chain; r != nullptr && records.size() < count; r = r->preccNextRecord) {
        const Node* n = node(r);
        if (n == nullptr || linked(r, *n)) {
            return false;
        }
        records.push_back(r);
    }
    for (PRECORDCORE r : records) {
        link(r, after);
        after = r;
    }
    // Also false when `chain` is null and nothing was inserted.
    return !records.empty();
}

// An empty list removes every inserted record. A record that is not inserted makes the result
// false but does not stop the others from being removed.
bool ContainerModel::remove(const std::vector<PRECORDCORE>& records, bool free) {
    std::vector<PRECORDCORE> gone = records;
    if (gone.empty()) {
        // ordered() returns a copy, so unlinking records during the walk skips none of them.
        gone = ordered();
    }
    bool ok = true;
    for (PRECORDCORE r : gone) {
        if (!inserted(r)) {
            ok = false;
            continue;
        }
        unlink(r);
        // Unlinked first, because free() refuses records that are still in the list.
        if (free) {
            this->free(r);
        }
    }
    // Resends the display even when nothing was removed.
    touchFrom(0);
    return ok;
}

// Gives back a record's slot. A record that is still inserted, already freed or not allocated here
// gets false.
bool ContainerModel::free(PRECORDCORE record) {
    Node* n = node(record);
    if (n == nullptr || linked(record, *n)) {
        return false;
    }
    // node() found the record's slab just now.
    Slab& slab = lastSlab_->second;
    slab.freed[static_cast<std::size_t>(reinterpret_cast<std::byte*>(record) - lastSlab_->first) /
               slab.slotBytes] = true;
    // Freeing the last live slot releases the whole slab. lastSlab_ is cleared before the erase,
    // so node() never tries a slab that is gone.
    if (--slab.live == 0) {
        const std::byte* start = lastSlab_->first;
        lastSlab_ = nullptr;
        slabs_.erase(start);
    }
    return true;
}

// Null both at the end of the list and for a record that is not inserted, so a walk stops in
// either case.
PRECORDCORE ContainerModel::next(PRECORDCORE record) const {
    const Node* n = node(record);
    return n != nullptr && linked(record, *n) ? n->next : nullptr;
}

PRECORDCORE ContainerModel::prev(PRECORDCORE record) const {
    const Node* n = node(record);
    return n != nullptr && linked(record, *n) ? n->prev : nullptr;
}

// Walks from whichever end is nearer: with 10 records, index 7 takes 2 steps back from tail_
// instead of 7 from head_.
PRECORDCORE ContainerModel::at(std::size_t index) const {
    if (index >= count_) {
        return nullptr;
    }
    if (index < count_ / 2) {
        PRECORDCORE r = head_;
        for (std::size_t i = 0; i < index; ++i) {
            r = header(r)->next;
        }
        return r;
    }
    PRECORDCORE r = tail_;
    for (std::size_t i = count_ - 1; i > index; --i) {
        r = header(r)->prev;
    }
    return r;
}

std::vector<PRECORDCORE> ContainerModel::ordered() const {
    std::vector<PRECORDCORE> result;
    result.reserve(count_);
    for (PRECORDCORE r = head_; r != nullptr; r = header(r)->next) {
        result.push_back(r);
    }
    return result;
}

// Only inserted records take emphasis here; setInsertedEmphasis skips that look-up for callers
// that already know.
bool ContainerModel::setEmphasis(PRECORDCORE record, ULONG attributes, bool on) {
    return inserted(record) && setInsertedEmphasis(record, attributes, on);
}

// Returns false when the attributes already stand as asked, so callers can tell that nothing
// changed.
bool ContainerModel::setInsertedEmphasis(PRECORDCORE record, ULONG attributes, bool on) {
    ULONG before = record->flRecordAttr;
    ULONG after = on ? before | attributes : before & ~attributes;
    if (after == before) {
        return false;
    }
    record->flRecordAttr = after;
    // selectedCount_ follows each change of CRA_SELECTED, which lets nextWithEmphasis return at
    // once when nothing is selected.
    if (((before ^ after) & CRA_SELECTED) != 0) {
        if (on) {
            ++selectedCount_;
        } else {
            --selectedCount_;
        }
    }
    // Selection and cursor changes reach the display as a separate list of flags. Any other
    // attribute can change how a row looks, so every row is resent.
    if (((before ^ after) & ~(CRA_SELECTED | CRA_CURSORED)) != 0) {
        touchFrom(0);
    } else {
        selectionDirty_ = true;
    }
    return true;
}

// Returns the first record after `after`, or from the head when `after` is null, that carries all
// bits of `attributes`. An `after` that is not inserted gives nullptr.
PRECORDCORE ContainerModel::nextWithEmphasis(PRECORDCORE after, ULONG attributes) const {
    if (after != nullptr && !inserted(after)) {
        return nullptr;
    }
    auto carries = [attributes](PRECORDCORE r) {
        return (r->flRecordAttr & attributes) == attributes;
    };
    if ((attributes & CRA_SELECTED) != 0 && selectedCount_ == 0) {
        return nullptr;
    }
    // Linked records need no look-up: `after` was checked above.
    for (PRECORDCORE r = after != nullptr ? header(after)->next : head_; r != nullptr;
         r = header(r)->next) {
        if (carries(r)) {
            return r;
        }
    }
    return nullptr;
}

// A record goes before another when `compare` returns below 0, and the stable sort keeps equal
// records in their order. Lists longer than the 32-bit places can index are left unsorted.
void ContainerModel::sort(PFNCNRSORT compare, PVOID user) {
    if (compare == nullptr || count_ > std::numeric_limits<std::uint32_t>::max()) {
        return;
    }
    const std::vector<PRECORDCORE> records = ordered();
    // places[i] ends as the former position of the record that moves to position i, the form that
    // reorder takes.
    std::vector<std::uint32_t> places(records.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        places[i] = static_cast<std::uint32_t>(i);
    }
    std::stable_sort(places.begin(), places.end(), [&](std::uint32_t a, std::uint32_t b) {
        return compare(records[a], records[b], user) < 0;
    });
    reorder(records, places);
}

namespace {

// Eight bytes of a key from `depth` on, as one number that orders as the bytes do, and how many
// bytes the key has from there (at most nine: more than eight means that the key goes on).
struct KeyPart {
    // Packs the first byte highest and pads past the key's end with zeros, so comparing the
    // numbers compares the bytes as unsigned chars.
    std::uint64_t bytes = 0;
    // Breaks ties left by the padding: "ab" and "ab" followed by a zero byte pack to the same
    // number, but left 2 against 3 puts the shorter key first, as a string comparison does.
    std::uint32_t left = 0;
    std::uint32_t place = 0;  // the record's place before the sort

    bool operator<(const KeyPart& other) const {
        return bytes != other.bytes ? bytes < other.bytes : left < other.left;
    }
    // Equal parts whose left exceeds kPartBytes may still differ further on; sortByKey then
    // compares them deeper.
    bool sameKeyAs(const KeyPart& other) const {
        return bytes == other.bytes && left == other.left;
    }
};

constexpr std::size_t kPartBytes = sizeof(std::uint64_t);

// Key "ab" at depth 0 packs as 0x6162 followed by six zero bytes, with left 2. A 20-byte key gets
// left 9 at depths 0 and 8, then 4 at depth 16.
KeyPart PartOf(std::string_view key, std::size_t depth, std::uint32_t place) {
    KeyPart part;
    part.place = place;
    const std::size_t left = key.size() > depth ? key.size() - depth : 0;
    part.left = static_cast<std::uint32_t>(std::min(left, kPartBytes + 1));
    for (std::size_t i = 0; i < kPartBytes; ++i) {
        const auto byte = i < left ? static_cast<unsigned char>(key[depth + i]) : 0u;
        part.bytes = (part.bytes << 8) | byte;
    }
    return part;
}

}  // namespace

// Orders records by the byte strings `key` gives for them, eight bytes at a time and one run at a
// time, with no comparison call per pair.
void ContainerModel::sortByKey(PFNCNRSORTKEY key) {
    if (key == nullptr || count_ > std::numeric_limits<std::uint32_t>::max()) {
        return;
    }
    const std::vector<PRECORDCORE> records = ordered();
    std::vector<KeyPart> parts(records.size());
    // One buffer for `key` to write into, reused by every call; each key is packed into a KeyPart
    // before the next call.
    char room[kCnrSortKeyRoom];
    // Runs of records whose keys agree so far are sorted on by their next eight bytes; a stable
    // sort at each step keeps records of equal keys in their order.
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::size_t depth;
    };
    std::vector<Run> runs{{0, parts.size(), 0}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].place = static_cast<std::uint32_t>(i);
    }
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        for (std::size_t i = run.begin; i < run.end; ++i) {
            const std::uint32_t place = parts[i].place;
            // `key` is called again for a run's records at each depth, so it must give a record
            // the same key every time. parts[i].place still names the record, because the sort
            // moves parts and not records.
            parts[i] = PartOf(key(records[place], room), run.depth, place);
        }
        std::stable_sort(parts.begin() + static_cast<std::ptrdiff_t>(run.begin),
                         parts.begin() + static_cast<std::ptrdiff_t>(run.end));
        for (std::size_t i = run.begin; i < run.end;) {
            std::size_t j = i + 1;
            while (j < run.end && parts[j].sameKeyAs(parts[i])) {
                ++j;
            }
            // A group of equal parts whose keys go on past these eight bytes is split again eight
            // bytes deeper. Two 12-byte keys alike in their first 8 bytes become a run at depth 8.
            // Groups whose keys end within the eight bytes are equal in full and stay as they are.
            if (j - i > 1 && parts[i].left > kPartBytes) {
                runs.push_back(Run{i, j, run.depth + kPartBytes});
            }
            i = j;
        }
    }
    std::vector<std::uint32_t> places;
    places.reserve(parts.size());
    for (const KeyPart& part : parts) {
        places.push_back(part.place);
    }
    reorder(records, places);
}

// Relinks the list in the order `places` gives, where places[i] is the index in `records` of the
// record that goes to position i; each record must appear there once.
void ContainerModel::reorder(const std::vector<PRECORDCORE>& records,
                             const std::vector<std::uint32_t>& places) {
    PRECORDCORE previous = nullptr;
    for (std::uint32_t place : places) {
        PRECORDCORE r = records[place];
        Node& n = *header(r);
        n.prev = previous;
        n.next = nullptr;
        if (previous != nullptr) {
            header(previous)->next = r;
        }
        previous = r;
    }
    head_ = places.empty() ? nullptr : records[places.front()];
    tail_ = previous;
    // When rows are already due to be resent, the reorder becomes part of a full reset and no
    // order is kept.
    if (dirtyFrom_ != kNothingDirty) {
        touchFrom(0);
        return;
    }
    // Only the new order goes to the display, which holds every row as it is.
    if (order_.empty()) {
        order_ = places;
        return;
    }
    // A second sort before the display heard of the first: the display still holds the rows in
    // their first order.
    std::vector<std::uint32_t> order;
    order.reserve(places.size());
    for (std::uint32_t place : places) {
        order.push_back(order_[place]);
    }
    order_ = std::move(order);
}

// Searches from the record after `after`, or from the head when `after` is null or CMA_FIRST, and
// returns the first match. An `after` that is not inserted gives nullptr.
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
    // A view of 0 in the request searches the way the window currently shows its records.
    ULONG view = request.usView != 0 ? request.usView : info_.flWindowAttr;
    for (PRECORDCORE r = start; r != nullptr; r = next(r)) {
        // In the details view every string column counts, hidden ones included, each read within
        // the record's size. In other views only the icon text is matched.
        if ((view & CV_DETAIL) != 0) {
            for (PFIELDINFO column : columns_) {
                PSZ text = nullptr;
                if ((column->flData & CFA_STRING) != 0 &&
                    ReadField(*r, recordBytes(r), column->offStruct, text) && text != nullptr &&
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

// Each column is owned by columnStore_, keyed by its address, until freeColumn or removeColumns
// with `free`. The returned chain runs through pNextFieldInfo and is null for a count of 0.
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

// `order` is CMA_FIRST, CMA_END or an inserted column to follow. Unlike record insertion, a count
// of 0 takes the whole chain.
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
        // Checked before anything is inserted, so a column not allocated here or already in the
        // list leaves columns_ unchanged.
        if (!columnStore_.contains(c) ||
            std::find(columns_.begin(), columns_.end(), c) != columns_.end()) {
            return false;
        }
        added.push_back(c);
    }
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    // The chain is rebuilt from columns_, so pNextFieldInfo follows the displayed order.
    relinkColumns();
    touchFrom(0);
    return !added.empty();
}

bool ContainerModel::removeColumns(const std::vector<PFIELDINFO>& columns, bool free) {
    // A copy, because the loop erases from columns_; an empty request removes every column.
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
            // Info fields that point at a column about to be freed are cleared, so info() does not
            // hand that column out.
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
    touchFrom(0);
    return ok;
}

// Only columns outside the list can be freed; inserted or unknown columns give false.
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

// CMA_FIRST and CMA_LAST ignore `from`, while CMA_NEXT and CMA_PREV step from it and need it
// inserted. Any other command, or a step past either end, gives nullptr.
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
        // The decrement runs only for visible columns, so `place` counts those alone: with columns
        // visible, hidden, visible, place 1 gives the third.
        if ((column->flData & CFA_INVISIBLE) == 0 && place-- == 0) {
            return column;
        }
    }
    return nullptr;
}

// Returns the stored info with its size and the record and column counts filled in from the model.
CNRINFO ContainerModel::info() const {
    CNRINFO result = info_;
    result.cb = static_cast<ULONG>(sizeof(CNRINFO));
    result.cRecords = static_cast<ULONG>(count_);
    result.cFields = static_cast<ULONG>(columns_.size());
    return result;
}

// Copies only the members whose CMA_ bit is set in `fields`. Any of them may change how rows look,
// so every row is resent.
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
    touchFrom(0);
}

// Returns an owned copy of the cell text, for callers that keep it after the record or the buffer.
std::string ContainerModel::formatCell(const FIELDINFO& column, const MINIRECORDCORE& record,
                                       std::size_t size, DateOrder dateOrder) {
    char buffer[32] = "";
    return std::string(cellText(column, record, size, dateOrder, buffer));
}

// String columns return a view into the record's own text and other columns return one into
// `buffer`. String, 64-bit number, ULONG, date and time are tried in that order, and a field that
// does not fit in `size` gives empty text.
std::string_view ContainerModel::cellText(const FIELDINFO& column, const MINIRECORDCORE& record,
                                          std::size_t size, DateOrder dateOrder,
                                          char (&buffer)[32]) {
    buffer[0] = '\0';
    ULONG kind = column.flData;
    if ((kind & CFA_STRING) != 0) {
        PSZ text = nullptr;
        return ReadField(record, size, column.offStruct, text) && text != nullptr
                   ? std::string_view(text)
                   : std::string_view();
    }
    // Formatted by hand: a listing formats four numbers for every one of a million rows.
    char* const end = buffer + sizeof buffer;
    char* out = buffer;
    auto number = [&out, end](std::uint64_t value) {
        // Writes stop one byte short of the end, which leaves room for the terminating zero.
        out = std::to_chars(out, end - 1, value).ptr;
    };
    // At least two digits, as "%02u" writes them.
    auto twoDigits = [&out, &number](unsigned value) {
        if (value < 10) {
            *out++ = '0';
        }
        number(value);
    };
    if ((kind & CFA_ULONGLONG) != 0) {
        std::uint64_t value = 0;
        if (ReadField(record, size, column.offStruct, value)) {
            number(value);
        }
    } else if ((kind & CFA_ULONG) != 0) {
        ULONG value = 0;
        if (ReadField(record, size, column.offStruct, value)) {
            number(value);
        }
    } else if ((kind & CFA_DATE) != 0) {
        CDATE d;
        if (ReadField(record, size, column.offStruct, d)) {
            // The year as the record holds it: the whole year where the listing gave one, so
            // 1999 and 2099 differ.
            const unsigned year = d.year;
            const unsigned month = d.month;
            const unsigned day = d.day;
            // Places day, month and year as `dateOrder` names them: day-month-year, year-month-day
            // or month-day-year.
            const unsigned parts[3] = {
                dateOrder == DateOrder::DayMonthYear   ? day
                : dateOrder == DateOrder::YearMonthDay ? year
                                                       : month,
                dateOrder == DateOrder::MonthDayYear ? day : month,
                dateOrder == DateOrder::YearMonthDay ? day : year,
            };
            twoDigits(parts[0]);
            *out++ = '-';
            twoDigits(parts[1]);
            *out++ = '-';
            twoDigits(parts[2]);
        }
    } else if ((kind & CFA_TIME) != 0) {
        CTIME t;
        if (ReadField(record, size, column.offStruct, t)) {
            // Hours 7 and minutes 4 come out as 07:04.
            twoDigits(t.hours);
            *out++ = ':';
            twoDigits(t.minutes);
        }
    }
    *out = '\0';
    return std::string_view(buffer, static_cast<std::size_t>(out - buffer));
}

// Builds one display row from the visible columns in column order, together with the icon text,
// the icon and the selection flag.
void ContainerModel::appendRow(ContainerRows& rows, PRECORDCORE record, DateOrder dateOrder) const {
    // Visible columns are few; their texts point into the record or into these buffers.
    constexpr std::size_t kMostCells = 16;
    char buffers[kMostCells][32];
    std::string_view cells[kMostCells];
    std::vector<std::string> more;  // beyond kMostCells: not in any of our dialogs
    std::vector<std::string_view> all;
    const std::size_t size = recordBytes(record);
    std::size_t n = 0;
    for (PFIELDINFO column : columns_) {
        if ((column->flData & CFA_INVISIBLE) != 0) {
            continue;
        }
        if (n < kMostCells) {
            cells[n] = cellText(*column, *record, size, dateOrder, buffers[n]);
        } else {
            more.push_back(formatCell(*column, *record, size, dateOrder));
        }
        ++n;
    }
    const std::string_view text = record->pszIcon != nullptr ? record->pszIcon : "";
    const bool selected = (record->flRecordAttr & CRA_SELECTED) != 0;
    if (more.empty()) {
        // The views point into the record and into local buffers that end with this call, so the
        // texts last only for the duration of rows.append.
        rows.append(std::span<const std::string_view>(cells, n), text, record->hptrIcon, selected);
        return;
    }
    // With more than kMostCells cells, the first kMostCells views and the overflow strings are
    // joined into one list in column order.
    all.assign(cells, cells + kMostCells);
    all.insert(all.end(), more.begin(), more.end());
    rows.append(all, text, record->hptrIcon, selected);
}

// Reports what changed since the last snapshot and then clears that state, so each change reaches
// the display once.
ContainerSnapshot ContainerModel::takeSnapshot(DateOrder dateOrder) {
    ContainerSnapshot snapshot;
    snapshot.viewAttributes = info_.flWindowAttr;
    snapshot.iconSize = info_.slBitmapOrIcon;
    for (PFIELDINFO column : columns_) {
        if ((column->flData & CFA_INVISIBLE) == 0) {
            // A title is taken as text only when flTitle marks it as a string or sets no flags;
            // any other title shows as empty.
            PCSZ title = (column->flTitle & CFA_STRING) != 0 || column->flTitle == 0
                             ? static_cast<PCSZ>(column->pTitleData)
                             : nullptr;
            snapshot.columns.push_back(
                ContainerColumn{title != nullptr ? title : "", column->flData, column->cxWidth});
        }
    }
    // Rows from `from` on are sent. 0 rebuilds the display, count_ sends no rows, and any value
    // between keeps the earlier rows, to which the pending order applies.
    std::size_t from = dirtyFrom_ == kNothingDirty ? count_ : std::min(dirtyFrom_, count_);
    snapshot.reset = from == 0;
    snapshot.firstRow = from;
    if (from != 0) {
        snapshot.order = std::move(order_);
    }
    order_.clear();
    // Appended rows are found from the end, so reporting them costs only their number.
    PRECORDCORE r = from == 0 ? head_ : tail_;
    if (from != 0) {
        // Steps back count_-1-from times from tail_: with 10 rows and from 7, two steps reach row
        // 7.
        for (std::size_t i = count_; i > from + 1 && r != nullptr; --i) {
            r = header(r)->prev;
        }
        if (from == count_) {
            r = nullptr;
        }
    }
    for (; r != nullptr; r = header(r)->next) {
        appendRow(snapshot.rows, r, dateOrder);
    }
    // A reset already carries every row's selection, so the separate flags go only with partial
    // updates.
    if (selectionDirty_ && from != 0) {
        snapshot.selection.reserve(count_);
        for (PRECORDCORE m = head_; m != nullptr; m = header(m)->next) {
            snapshot.selection.push_back((m->flRecordAttr & CRA_SELECTED) != 0);
        }
    }
    dirtyFrom_ = kNothingDirty;
    selectionDirty_ = false;
    return snapshot;
}

}  // namespace kelvo
