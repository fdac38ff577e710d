// Marked members extracted before a drag starts, for drop targets that take only ready files
// and name no folder. Only small drags are staged: the extraction runs before the drag can start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// At most this many members, and this many bytes in all (uncompressed), are staged: unzip
// writes that in well under a tenth of a second on any disk of today.
inline constexpr std::size_t kStagedMembersLimit = 200;
inline constexpr std::uint64_t kStagedBytesLimit = std::uint64_t{16} << 20;

struct MarkedMember {
    std::string name;
    std::uint64_t length = 0;  // uncompressed
};

// Whether the members are few and small enough to stage.
bool FitsForStaging(const std::vector<MarkedMember>& members);

// Extracts the members of `archive` (in ArchivePath's form) into a new staging folder under
// `parent`; returns the full names of the files and folders made at the top of it, sorted.
// Empty when no folder could be made or nothing was extracted.
std::vector<std::string> StageMembers(std::string_view archive,
                                      const std::vector<MarkedMember>& members,
                                      const std::string& parent);

}  // namespace kelvo
