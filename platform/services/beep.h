// The speaker: a beep of the given pitch and length, sounded by the display.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

APIRET DosBeep(ULONG frequency, ULONG milliseconds);

}  // namespace kelvo
