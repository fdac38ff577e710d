// A container's formatted rows, packed: every row's texts lie end to end in large blocks, so a
// million rows cost their texts and a few bytes each rather than a string object per cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace kelvo {

struct ContainerRow {
    std::vector<std::string> cells;  // one per visible column
    std::string text;                // the record's own text (the other views)
    HPOINTER icon = 0;
    bool selected = false;
};

class ContainerRows {
  public:
    static constexpr std::size_t kMaxCells = 254;

    ContainerRows() = default;
    ContainerRows(const ContainerRows& other);
    ContainerRows& operator=(const ContainerRows& other);
    ContainerRows(ContainerRows&&) noexcept = default;
    ContainerRows& operator=(ContainerRows&&) noexcept = default;

    // Adds a row: one text per visible column (at most kMaxCells), then the record's own text.
    void append(std::span<const std::string_view> cells, std::string_view text, HPOINTER icon,
                bool selected);
    void append(const ContainerRow& row);
    // Adds row `row` of `other` as it is.
    void appendFrom(const ContainerRows& other, std::size_t row);

    std::size_t size() const { return places_.size(); }
    bool empty() const { return places_.empty(); }
    // Keeps the first `rows` rows.
    void truncate(std::size_t rows);
    void clear() { truncate(0); }

    std::size_t cellCount(std::size_t row) const { return shapes_[row].cells; }
    // Empty beyond the row's cells.
    std::string_view cell(std::size_t row, std::size_t column) const;
    std::string_view text(std::size_t row) const;
    HPOINTER icon(std::size_t row) const { return icons_[row]; }
    bool selected(std::size_t row) const { return selected_[row]; }
    void setSelected(std::size_t row, bool on) { selected_[row] = on; }

    // The row as a value (for tests and small displays).
    ContainerRow operator[](std::size_t row) const;

  private:
    // Where a row's texts begin: block index in the high half, offset in the low half.
    using Place = std::uint64_t;
    struct Shape {
        std::uint8_t cells = 0;
        // The cell that the record's own text repeats, or kOwnText when it is stored after
        // the cells (the name column usually shows the same text).
        std::uint8_t textFrom = 0;
    };
    static constexpr std::uint8_t kOwnText = 255;

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };

    // Room for `bytes` more bytes at the end of the last block; returns where they go.
    Place reserve(std::size_t bytes);
    char* at(Place place);
    const char* at(Place place) const;
    // The bytes of a row's texts, each ended by a zero.
    std::size_t rowBytes(std::size_t row) const;

    std::vector<Block> blocks_;
    std::vector<Place> places_;
    std::vector<Shape> shapes_;
    std::vector<HPOINTER> icons_;
    std::vector<bool> selected_;
};

}  // namespace kelvo
