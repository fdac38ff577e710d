// Files dropped on the container from the desktop: added to the archive, or a single .zip
// dropped without keys opened in its place.
#pragma once

#include <string_view>

#include "platform/core/drag_api.h"
#include "platform/core/types.h"

namespace kelvo {

// Whether a name ends in ".zip", in any case.
bool IsZipName(std::string_view name);

// CN_DRAGOVER: the reply (indicator, default operation) to a drag over the container.
MRESULT AnswerDragOver(HWND client, const CNRDRAGINFO* drag);

// CN_DROP: the drop's files go to the Add dialog (UM_ADDDROPPED), or the one archive is opened.
void AcceptDrop(HWND client, const CNRDRAGINFO* drag);

}  // namespace kelvo
