// The container's two pop-up menus: one over the background, one over a record.
#pragma once

#include "platform/core/container_api.h"

namespace kelvo {

// Opens the pop-up menu for a context-menu request over `record` (nullptr: the background).
// A record under the pointer is marked first; marks already made stay.
void ShowContainerPopup(PRECORDCORE record);

}  // namespace kelvo
