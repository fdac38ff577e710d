// Where each line of a text begins, so that a view finds any line without reading the text
// before it. Lines end at LF, which belongs to the line before it; a text that ends with LF has an
// empty last line after it, where a cursor can stand.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kelvo {

class LineIndex {
  public:
    // An empty text: one empty line.
    LineIndex() = default;
    explicit LineIndex(std::string_view text);

    std::size_t lineCount() const { return starts_.size(); }
    // A line's first byte, and the end of its text (its LF not counted). Lines past the last
    // are the last.
    std::size_t lineStart(std::size_t line) const;
    std::size_t lineEnd(std::size_t line) const;
    // The line that holds the byte at `offset` (an offset on a LF is its line's end).
    std::size_t lineOf(std::size_t offset) const;
    // The line with the most bytes (the first of equals): the widest, as a rule.
    std::size_t longestLine() const { return longest_; }

  private:
    std::vector<std::size_t> starts_{0};
    std::size_t size_ = 0;
    std::size_t longest_ = 0;
};

}  // namespace kelvo
