/*
 * Measures a comment text against zip's limits: it finds the first line that is a lone ".", and it
 * counts the stored size.
 */
#include "comment/comment_rules.h"

#include <algorithm>

namespace kelvo {

std::optional<std::size_t> CommentDotLine(std::string_view text) {
    std::size_t line = 1;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         start = end + 1, end = text.find('\n', start), ++line) {
        if (text.substr(start, end - start) == ".") {
            return line;
        }
    }
    return std::nullopt;
}

std::size_t StoredCommentSize(std::string_view text) {
    // For "a\nb", the 3 bytes plus 1 line end give 4.
    return text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace kelvo
