// The sort orders of the sort commands; each is ascending and handed to CM_SORTRECORD.
#pragma once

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

}  // namespace kelvo
