/*
 * Hands each beep to the current display and always reports success.
 */
#include "platform/services/beep.h"

#include "platform/display/display.h"

namespace kelvo {

APIRET DosBeep(ULONG frequency, ULONG milliseconds) {
    CurrentDisplay().beep(frequency, milliseconds);
    return 0;
}

}  // namespace kelvo
