/*
 * Stores rows of texts, each row being its cells plus a text, packed into append-only byte blocks.
 * A row's texts sit one after another, each ended by a zero; a Place packs the block index into
 * the high 32 bits and the byte offset into the low 32 bits. Four parallel vectors hold each row's
 * place, shape, icon and selection. A row whose text equals one of its cells stores no second
 * copy; its shape names that cell instead. Readers find a text by walking the zeros, and truncate
 * works only because rows are written in order.
 */
#include "platform/display/container_rows.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace kelvo {

namespace {

// Blocks start small (a report of a few rows stays small) and grow to this size; a block is
// never moved once written, so a growing list never holds two copies of its texts.
constexpr std::size_t kFirstBlockBytes = std::size_t{4} << 10;
// A request larger than this still gets a block of exactly its own size, since reserve takes the
// larger of the grown size and the request.
constexpr std::size_t kLargestBlockBytes = std::size_t{1} << 20;

// A Place holds the block index above this many bits and the byte offset within the block below
// them.
constexpr std::uint64_t kOffsetBits = 32;
constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;

// The text that starts at `p` and ends at its zero.
std::string_view TextAt(const char* p) {
    return std::string_view(p);
}

// A text is stored up to its first zero, which ends it when read back.
std::string_view UpToZero(std::string_view text) {
    // A text is cut at its first zero so that what is stored matches what readers get back; for
    // example "ab\0cd" becomes "ab".
    return text.substr(0, text.find('\0'));
}

}  // namespace

// Makes a deep copy: each block keeps its capacity, but only its used bytes are copied, so every
// Place stays valid in the copy.
ContainerRows::ContainerRows(const ContainerRows& other)
    : places_(other.places_),
      shapes_(other.shapes_),
      icons_(other.icons_),
      selected_(other.selected_) {
    blocks_.reserve(other.blocks_.size());
    for (const Block& block : other.blocks_) {
        Block copy{std::make_unique_for_overwrite<char[]>(block.capacity), block.capacity,
                   block.used};
        std::memcpy(copy.bytes.get(), block.bytes.get(), block.used);
        blocks_.push_back(std::move(copy));
    }
}

// Builds the whole copy first and then moves it in; if the copy throws, this object is left as it
// was.
ContainerRows& ContainerRows::operator=(const ContainerRows& other) {
    if (this != &other) {
        *this = ContainerRows(other);
    }
    return *this;
}

// Opens a new block when there is none or the last one cannot fit the request; the leftover space
// in the older block is never used. Block sizes double from 4 KiB up to 1 MiB. For example, with a
// 4096-byte block holding 4000 bytes, a 200-byte request opens an 8192-byte block and returns
// block 1, offset 0.
ContainerRows::Place ContainerRows::reserve(std::size_t bytes) {
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < bytes) {
        const std::size_t grown = blocks_.empty()
                                      ? kFirstBlockBytes
                                      : std::min(blocks_.back().capacity * 2, kLargestBlockBytes);
        const std::size_t capacity = std::max(grown, bytes);
        blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
    }
    Block& block = blocks_.back();
    const Place place = (static_cast<Place>(blocks_.size() - 1) << kOffsetBits) | block.used;
    block.used += bytes;
    return place;
}

char* ContainerRows::at(Place place) {
    return blocks_[place >> kOffsetBits].bytes.get() + (place & kOffsetMask);
}

const char* ContainerRows::at(Place place) const {
    return blocks_[place >> kOffsetBits].bytes.get() + (place & kOffsetMask);
}

void ContainerRows::append(std::span<const std::string_view> cells, std::string_view text,
                           HPOINTER icon, bool selected) {
    // Release builds do not stop here; they keep only the first kMaxCells cells.
    assert(cells.size() <= kMaxCells);
    const std::size_t count = std::min(cells.size(), kMaxCells);
    text = UpToZero(text);
    Shape shape{static_cast<std::uint8_t>(count), kOwnText};
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view cell = UpToZero(cells[i]);
        bytes += cell.size() + 1;
        // The first cell equal to the text stands in for it. With cells {"a","b"} and text "b",
        // textFrom is 1 and the row takes 4 bytes ("a\0b\0"); with text "c" it takes 6 bytes.
        if (shape.textFrom == kOwnText && cell == text) {
            shape.textFrom = static_cast<std::uint8_t>(i);
        }
    }
    if (shape.textFrom == kOwnText) {
        bytes += text.size() + 1;
    }
    const Place place = reserve(bytes);
    char* out = at(place);
    // Each text is cut at its zero again, so the bytes written match the sizes counted above.
    auto put = [&out](std::string_view s) {
        s = UpToZero(s);
        std::memcpy(out, s.data(), s.size());
        out[s.size()] = '\0';
        out += s.size() + 1;
    };
    for (std::size_t i = 0; i < count; ++i) {
        put(cells[i]);
    }
    if (shape.textFrom == kOwnText) {
        put(text);
    }
    places_.push_back(place);
    shapes_.push_back(shape);
    icons_.push_back(icon);
    selected_.push_back(selected);
}

void ContainerRows::append(const ContainerRow& row) {
    std::vector<std::string_view> cells(row.cells.begin(), row.cells.end());
    append(cells, row.text, row.icon, row.selected);
}

// Counts a row's bytes by walking past each stored text: its cells, plus its own text when it has
// one.
std::size_t ContainerRows::rowBytes(std::size_t row) const {
    const char* start = at(places_[row]);
    const char* p = start;
    const Shape shape = shapes_[row];
    const std::size_t texts = shape.cells + (shape.textFrom == kOwnText ? 1 : 0);
    for (std::size_t i = 0; i < texts; ++i) {
        p += std::strlen(p) + 1;
    }
    return static_cast<std::size_t>(p - start);
}

// The raw bytes can be copied as they are because a row's layout depends only on its shape, which
// is copied along with them.
void ContainerRows::appendFrom(const ContainerRows& other, std::size_t row) {
    const std::size_t bytes = other.rowBytes(row);
    const Place place = reserve(bytes);
    std::memcpy(at(place), other.at(other.places_[row]), bytes);
    places_.push_back(place);
    shapes_.push_back(other.shapes_[row]);
    icons_.push_back(other.icons_[row]);
    selected_.push_back(other.selected_[row]);
}

// Keeps the blocks up to the one holding the first dropped row and sets that block's used count
// back to that row's offset. For example, if that row starts at block 2, offset 100, three blocks
// stay and the third has 100 bytes used.
void ContainerRows::truncate(std::size_t rows) {
    if (rows >= size()) {
        return;
    }
    if (rows == 0) {
        blocks_.clear();
    } else {
        // Rows are stored in order: the first row dropped marks the end of what stays.
        const Place end = places_[rows];
        blocks_.resize((end >> kOffsetBits) + 1);
        blocks_.back().used = end & kOffsetMask;
    }
    places_.resize(rows);
    shapes_.resize(rows);
    icons_.resize(rows);
    selected_.resize(rows);
}

std::string_view ContainerRows::cell(std::size_t row, std::size_t column) const {
    // A column past the row's cells gives an empty view rather than reading past the row.
    if (column >= shapes_[row].cells) {
        return {};
    }
    const char* p = at(places_[row]);
    for (std::size_t i = 0; i < column; ++i) {
        p += std::strlen(p) + 1;
    }
    return TextAt(p);
}

std::string_view ContainerRows::text(std::size_t row) const {
    // A text shared with a cell is read as that cell; otherwise it follows the last cell.
    const Shape shape = shapes_[row];
    if (shape.textFrom != kOwnText) {
        return cell(row, shape.textFrom);
    }
    const char* p = at(places_[row]);
    for (std::size_t i = 0; i < shape.cells; ++i) {
        p += std::strlen(p) + 1;
    }
    return TextAt(p);
}

ContainerRow ContainerRows::operator[](std::size_t row) const {
    ContainerRow result;
    for (std::size_t i = 0; i < cellCount(row); ++i) {
        result.cells.emplace_back(cell(row, i));
    }
    result.text = text(row);
    result.icon = icon(row);
    result.selected = selected(row);
    return result;
}

}  // namespace kelvo
