/*
 * Copies a parsed member into a container record allocated with room for its name, and points the
 * record's name and icon fields at that copy.
 */
#include "catalogue/member_record.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace kelvo {

// AsMember reinterprets a container record pointer as a MemberRecord, which holds only while the
// record core sits at offset 0.
static_assert(offsetof(MemberRecord, core) == 0, "the record core comes first");

void FillMemberRecord(MemberRecord& record, const ListedMember& member, HPOINTER fileTypeIcon) {
    char* name = record.szName();
    std::memcpy(name, member.name.data(), member.name.size());
    name[member.name.size()] = '\0';
    record.pszName = name;
    record.core.pszIcon = name;

    record.cbLength = member.length;
    record.cbSize = member.size;
    // snprintf keeps the ratio within szRatio, terminator included.
    std::snprintf(record.szRatio, sizeof record.szRatio, "%s", member.ratioText.c_str());
    record.pszRatio = record.szRatio;

    record.cdateFile.day = static_cast<BYTE>(member.day);
    record.cdateFile.month = static_cast<BYTE>(member.month);
    record.cdateFile.year = static_cast<USHORT>(member.year);
    record.ctimeFile.hours = static_cast<BYTE>(member.hours);
    record.ctimeFile.minutes = static_cast<BYTE>(member.minutes);
    record.ctimeFile.seconds = 0;

    record.hptrFileType = fileTypeIcon;
    record.core.hptrIcon = fileTypeIcon;
}

}  // namespace kelvo
