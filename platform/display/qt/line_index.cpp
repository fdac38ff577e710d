/*
 * Scans a text once and records where each line starts; lineStart and lineEnd then read that table
 * directly, and lineOf binary-searches it.
 */
#include "platform/display/qt/line_index.h"

#include <algorithm>
#include <cstring>

namespace kelvo {

LineIndex::LineIndex(std::string_view text) : size_(text.size()) {
    std::size_t longestLength = 0;
    std::size_t start = 0;
    const char* data = text.data();
    // memchr finds the line ends far faster than a loop over every byte.
    while (start <= text.size()) {
        const void* found =
            start < text.size() ? std::memchr(data + start, '\n', text.size() - start) : nullptr;
        const std::size_t end =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data)
                             : text.size();
        if (end - start > longestLength) {
            longestLength = end - start;
            // starts_.size() - 1 is the line just measured, because its start was the last one
            // pushed.
            longest_ = starts_.size() - 1;
        }
        if (found == nullptr) {
            break;
        }
        start = end + 1;
        starts_.push_back(start);
    }
}

std::size_t LineIndex::lineStart(std::size_t line) const {
    return starts_[std::min(line, starts_.size() - 1)];
}

std::size_t LineIndex::lineEnd(std::size_t line) const {
    if (line + 1 >= starts_.size()) {
        return size_;
    }
    return starts_[line + 1] - 1;
}

std::size_t LineIndex::lineOf(std::size_t offset) const {
    // The last line start at or before the offset.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

}  // namespace kelvo
