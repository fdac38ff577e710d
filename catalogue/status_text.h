#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

// The string-table texts the listing's status line is built from; the caller loads them
// (text_id::kBytesArchiveSize, kBytesIn, kFilesEnd) so that the text follows the program's string
// table.
struct StatusStrings {
    std::string bytesArchiveSize;  // kBytesArchiveSize: " bytes archive size; "
    std::string bytesIn;           // kBytesIn: " bytes in "
    std::string filesEnd;          // kFilesEnd: " files(s)."
};

// Every 50 inserted members the status line counts up.
inline constexpr std::size_t kProgressStep = 50;

// True when `inserted` members have just made a progress step (50, 100, 150 ...).
bool IsProgressStep(std::size_t inserted);

// The status line at the end of a listing, e.g.
// "2048 bytes archive size; 3487 bytes in 1 files(s).". The text is not cut: with 64-bit
// numbers it may exceed the 99 characters the old fixed status field held.
std::string ListingStatusText(std::uint64_t archiveBytes, std::uint64_t totalLength,
                              std::uint64_t count, const StatusStrings& strings);

// The status line during a listing, e.g. "150 files inserted ..." with text_id::kFilesInserted as
// `filesInserted`.
std::string ProgressStatusText(std::size_t inserted, std::string_view filesInserted);

}  // namespace kelvo
