// One archive member in the main window's container. A record lives only in the container:
// the program keeps no other list of members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/listing_parser.h"
#include "platform/core/container_api.h"

namespace kelvo {

struct MemberRecord {
    // pszIcon points to the name, hptrIcon is the file-type icon; flRecordAttr holds the marked
    // state (CRA_SELECTED).
    MINIRECORDCORE core;
    HPOINTER hptrFileType = 0;
    PSZ pszName = nullptr;
    std::uint64_t cbLength = 0;  // uncompressed; 64-bit for members beyond 4 GiB
    CDATE cdateFile;             // year as the archiver printed it
    CTIME ctimeFile;             // seconds always 0
    std::uint64_t cbSize = 0;    // compressed
    PSZ pszRatio = nullptr;
    char szRatio[12] = "";  // the ratio in decimal, then " %"

    // The member's name with its path, as listed, whole: it is kept in the record's own
    // storage right behind these fields (behind szRatio, not behind the struct's padding).
    char* szName();
    const char* szName() const;
};

inline constexpr std::size_t kMemberNameOffset =
    offsetof(MemberRecord, szRatio) + sizeof(MemberRecord::szRatio);

inline char* MemberRecord::szName() {
    return reinterpret_cast<char*>(this) + kMemberNameOffset;
}
inline const char* MemberRecord::szName() const {
    return reinterpret_cast<const char*>(this) + kMemberNameOffset;
}

// The own-data bytes to ask the container for, for a member whose name has `nameLength` bytes
// (for a group of records: the longest name's).
constexpr ULONG MemberRecordExtraBytes(std::size_t nameLength) {
    const std::size_t bytes = kMemberNameOffset + nameLength + 1;
    return static_cast<ULONG>((bytes > sizeof(MemberRecord) ? bytes : sizeof(MemberRecord)) -
                              sizeof(MINIRECORDCORE));
}

// Fills every own field of a record allocated for `member.name`; `fileTypeIcon` is the icon
// handle of the member's kind.
void FillMemberRecord(MemberRecord& record, const ListedMember& member, HPOINTER fileTypeIcon);

inline MemberRecord* AsMember(PRECORDCORE record) {
    return reinterpret_cast<MemberRecord*>(record);
}
inline const MemberRecord* AsMember(const MINIRECORDCORE* record) {
    return reinterpret_cast<const MemberRecord*>(record);
}

}  // namespace kelvo
