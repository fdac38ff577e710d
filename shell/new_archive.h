// Choosing the current archive: a new one by name (it is written by the first Add).
#pragma once

#include <string>

#include "platform/core/types.h"

namespace kelvo {

// The name dialog (template dialog_id::kNameEntry) for a new archive; ends with 1 when a name was
// taken, 0 on Cancel.
MRESULT NewArchiveDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// A typed name with ".zip" appended unless it already ends so, in any case.
std::string WithZipSuffix(const std::string& name);

}  // namespace kelvo
