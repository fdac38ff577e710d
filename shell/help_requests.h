// Asking the help manager for panels.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// Shows help panel `panel` of the program's help library; nothing without a help instance.
void DisplayHelpPanel(USHORT panel);

}  // namespace kelvo
