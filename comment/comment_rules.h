// What zip can store as an archive comment. `zip -z` reads the comment from its standard input
// up to a line that holds only "." (the rest is lost), stores each line end as CR LF, and wraps
// the stored length past 65535 bytes (the comment is then corrupt): a text that hits either is
// refused, never cut.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kelvo {

inline constexpr std::size_t kMaxStoredComment = 65535;

// The number (from 1) of the first line that holds only "." and ends with a line end; nothing
// when there is none. A last "." without a line end is stored as it is.
std::optional<std::size_t> CommentDotLine(std::string_view text);

// The comment's size as zip stores it: its bytes, and one more for each line end (LF to CR LF).
std::size_t StoredCommentSize(std::string_view text);

}  // namespace kelvo
