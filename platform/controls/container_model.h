// The container's state without a window: records in their order, emphasis, columns and view
// attributes. A listing appends up to 100,000 records one message at a time, so every
// per-record operation here is O(1) or O(log n).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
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
    bool owns(PRECORDCORE record) const { return nodes_.contains(record); }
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
    // The next inserted record after `after` (nullptr: from the start) carrying all of
    // `attributes`; selected emphasis is found through an ordered index.
    PRECORDCORE nextWithEmphasis(PRECORDCORE after, ULONG attributes) const;
    std::size_t selectedCount() const { return selected_.size(); }

    void sort(PFNCNRSORT compare, PVOID user);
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
    bool dirty() const { return dirtyFrom_ != kNothingDirty || selectionDirty_; }
    void touchAll() { dirtyFrom_ = 0; }
    // dateOrder as QueryDateOrder gives it.
    ContainerSnapshot takeSnapshot(DateOrder dateOrder);
    ContainerRow row(PRECORDCORE record, DateOrder dateOrder) const;
    // `size` bounds the record block: a column never reads past it.
    static std::string formatCell(const FIELDINFO& column, const MINIRECORDCORE& record,
                                  std::size_t size, DateOrder dateOrder);

  private:
    struct Node {
        std::unique_ptr<std::byte[]> storage;
        std::size_t size = 0;
        PRECORDCORE prev = nullptr;
        PRECORDCORE next = nullptr;
        std::uint64_t key = 0;  // increases along the item order
        bool inserted = false;
    };
    static constexpr std::uint64_t kGap = std::uint64_t{1} << 32;

    Node* node(PRECORDCORE record);
    const Node* node(PRECORDCORE record) const;
    void link(PRECORDCORE record, PRECORDCORE after);
    void unlink(PRECORDCORE record);
    void renumber();
    void relinkColumns();

    std::unordered_map<PRECORDCORE, Node> nodes_;
    PRECORDCORE head_ = nullptr;
    PRECORDCORE tail_ = nullptr;
    std::size_t count_ = 0;
    std::map<std::uint64_t, PRECORDCORE> selected_;  // by key: the item order

    std::unordered_map<PFIELDINFO, std::unique_ptr<FIELDINFO>> columnStore_;
    std::vector<PFIELDINFO> columns_;  // inserted, in order

    CNRINFO info_;
    std::size_t dirtyFrom_ = kNothingDirty;
    // Only marks changed since the last report: the next one carries every row's mark instead
    // of the rows themselves (a click in a long list must not resend it).
    bool selectionDirty_ = false;
};

}  // namespace kelvo
