// The sort orders of the sort commands; each is ascending and handed to CM_SORTRECORD.
#pragma once

#include <string_view>

#include "platform/core/container_api.h"
#include "settings/settings_record.h"

namespace kelvo {

// Names byte by byte as unsigned values: upper case before lower case, "/" before letters
// and digits.
SHORT CompareByName(PRECORDCORE a, PRECORDCORE b, PVOID);
// Uncompressed lengths, unsigned.
SHORT CompareByLength(PRECORDCORE a, PRECORDCORE b, PVOID);
// Date as year (four digits), month, day; then the time of day.
SHORT CompareByDateTime(PRECORDCORE a, PRECORDCORE b, PVOID);

// The comparator of a standard sort order; nullptr for the archiver's own order.
PFNCNRSORT ComparatorFor(CnrSort sort);

// The same orders as keys for CM_SORTRECORDBYKEY: two records' keys order as the comparator
// orders the records, and are equal exactly when it finds them equal.
std::string_view SortKeyByName(PRECORDCORE record, char* room);
std::string_view SortKeyByLength(PRECORDCORE record, char* room);
std::string_view SortKeyByDateTime(PRECORDCORE record, char* room);

// Sorts the records of `container` in a standard order, by its keys (a million records sort in
// a fraction of the time a comparator takes); false for the archiver's own order, which only a
// new listing restores.
bool SortMembers(HWND container, CnrSort sort);

}  // namespace kelvo
