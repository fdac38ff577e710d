// The container's state without a window: records in their order, emphasis, columns and view
// attributes. A listing appends a million records or more, so a record costs its own bytes and
// a small header: records are allocated in slabs, and every per-record operation is O(1) or
// O(log slabs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/container_api.h"
#include "platform/display/display.h"
#include "platform/services/date_order.h"

namespace kelvo {

class ContainerModel {
  public:
    static constexpr std::size_t kNothingDirty = std::numeric_limits<std::size_t>::max();

    ContainerModel() = default;
    ContainerModel(const ContainerModel&) = delete;
    ContainerModel& operator=(const ContainerModel&) = delete;

    // Records. Allocated records belong to the model until freed, inserted or not.
    PRECORDCORE allocate(ULONG extraBytes, ULONG count);
    bool owns(PRECORDCORE record) const { return node(record) != nullptr; }
    bool inserted(PRECORDCORE record) const;
    // Inserts `count` records of a chain (preccNextRecord) after `order` (a record, CMA_FIRST
    // or CMA_END as a pointer); returns false when the position or a record is invalid.
    bool insert(PRECORDCORE chain, ULONG count, PRECORDCORE order);
    // Removes records (all when `records` is empty); returns false when one is not inserted.
    bool remove(const std::vector<PRECORDCORE>& records, bool free);
    bool free(PRECORDCORE record);
    std::size_t count() const { return count_; }
    PRECORDCORE first() const { return head_; }
    PRECORDCORE last() const { return tail_; }
    PRECORDCORE next(PRECORDCORE record) const;
    PRECORDCORE prev(PRECORDCORE record) const;
    PRECORDCORE at(std::size_t index) const;  // O(n): for the user's rare actions
    std::vector<PRECORDCORE> ordered() const;

    // Emphasis (CRA_*). Returns whether anything changed.
    bool setEmphasis(PRECORDCORE record, ULONG attributes, bool on);
    // The same for a record known to be inserted (checked with inserted()): no second look-up.
    bool setInsertedEmphasis(PRECORDCORE record, ULONG attributes, bool on);
    // The next inserted record after `after` (nullptr: from the start) carrying all of
    // `attributes`.
    PRECORDCORE nextWithEmphasis(PRECORDCORE after, ULONG attributes) const;
    std::size_t selectedCount() const { return selectedCount_; }

    void sort(PFNCNRSORT compare, PVOID user);
    // As CM_SORTRECORDBYKEY sorts: each record's key is asked for once per eight bytes of it
    // that decide, and only the keys are compared.
    void sortByKey(PFNCNRSORTKEY key);
    PRECORDCORE search(const SEARCHSTRING& request, PRECORDCORE after) const;

    // Columns.
    PFIELDINFO allocateColumns(ULONG count);
    bool insertColumns(PFIELDINFO chain, ULONG count, PFIELDINFO order);
    bool removeColumns(const std::vector<PFIELDINFO>& columns, bool free);
    bool freeColumn(PFIELDINFO column);  // only one that is not inserted
    PFIELDINFO column(PFIELDINFO from, USHORT cmd) const;
    // The column shown at `place` among the visible ones (as the screen numbers them), or null.
    PFIELDINFO visibleColumn(std::size_t place) const;
    std::size_t columnCount() const { return columns_.size(); }

    CNRINFO info() const;
    void setInfo(const CNRINFO& info, ULONG fields);

    // Display reporting: what changed since the last snapshot.
    bool dirty() const { return dirtyFrom_ != kNothingDirty || selectionDirty_ || !order_.empty(); }
    void touchAll() { touchFrom(0); }
    // dateOrder as QueryDateOrder gives it.
    ContainerSnapshot takeSnapshot(DateOrder dateOrder);
    // `size` bounds the record block: a column never reads past it.
    static std::string formatCell(const FIELDINFO& column, const MINIRECORDCORE& record,
                                  std::size_t size, DateOrder dateOrder);
    // The same without a string of its own: a text column's text as the record holds it,
    // anything else formatted into `buffer`.
    static std::string_view cellText(const FIELDINFO& column, const MINIRECORDCORE& record,
                                     std::size_t size, DateOrder dateOrder, char (&buffer)[32]);

  private:
    // In front of every record, in its slab: only the links of the item order. A record is
    // inserted exactly when it is linked (it has a predecessor or is the first); the record's
    // size and whether it is live are its slab's to know.
    struct Node {
        PRECORDCORE prev = nullptr;
        PRECORDCORE next = nullptr;
    };
    // Records are aligned for the widest field a record holds (64-bit numbers and pointers), not
    // for any type at all: a million records would otherwise pay up to 8 bytes each for nothing.
    static constexpr std::size_t kAlign = alignof(std::uint64_t);
    static_assert(alignof(MINIRECORDCORE) <= kAlign && alignof(Node) <= kAlign);
    static constexpr std::size_t kNodeBytes = (sizeof(Node) + kAlign - 1) / kAlign * kAlign;
    // The records of one allocation, side by side; freed when the last of them is.
    struct Slab {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t slotBytes = 0;
        std::size_t slots = 0;
        std::size_t live = 0;
        std::uint32_t recordBytes = 0;  // each record's own bytes
        std::vector<bool> freed;        // by slot
    };

    using SlabEntry = std::pair<const std::byte* const, Slab>;

    // The header of a record known to be live (linked records): no look-up.
    static Node* header(PRECORDCORE record) {
        return reinterpret_cast<Node*>(reinterpret_cast<std::byte*>(record) - kNodeBytes);
    }
    // The header of any pointer a caller passes, or null when it is no live record of ours.
    // Leaves lastSlab_ at the record's slab.
    Node* node(PRECORDCORE record);
    const Node* node(PRECORDCORE record) const;
    // Whether a live record is in the item order.
    bool linked(PRECORDCORE record, const Node& n) const {
        return n.prev != nullptr || head_ == record;
    }
    // The bytes of a live record.
    std::size_t recordBytes(PRECORDCORE record) const;
    void link(PRECORDCORE record, PRECORDCORE after);
    void unlink(PRECORDCORE record);
    void relinkColumns();
    // Rows from `row` on must be shown again (0: all of them, and any new order is moot).
    void touchFrom(std::size_t row);
    // Appends the row of `record` to `rows`.
    void appendRow(ContainerRows& rows, PRECORDCORE record, DateOrder dateOrder) const;
    // Links `records` (the inserted ones, in their order before a sort) in the order that
    // `places` gives (the new order as places before it) and keeps the new order for the display.
    void reorder(const std::vector<PRECORDCORE>& records, const std::vector<std::uint32_t>& places);

    // By the address of the slab's first byte.
    std::map<const std::byte*, Slab, std::greater<>> slabs_;
    mutable SlabEntry* lastSlab_ = nullptr;  // the slab of the record last looked up
    PRECORDCORE head_ = nullptr;
    PRECORDCORE tail_ = nullptr;
    std::size_t count_ = 0;
    std::size_t selectedCount_ = 0;

    std::unordered_map<PFIELDINFO, std::unique_ptr<FIELDINFO>> columnStore_;
    std::vector<PFIELDINFO> columns_;  // inserted, in order

    CNRINFO info_;
    std::size_t dirtyFrom_ = kNothingDirty;
    // Sorted since the last report while the display held every row: the new order of its rows.
    std::vector<std::uint32_t> order_;
    // Only marks changed since the last report: the next one carries every row's mark instead
    // of the rows themselves (a click in a long list must not resend it).
    bool selectionDirty_ = false;
};

}  // namespace kelvo
