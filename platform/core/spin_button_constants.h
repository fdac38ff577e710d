// The spin button's messages and notifications (its styles are SPBS_* in
// advanced_control_constants.h). A spin button holds a number within limits; the user steps it
// with the arrows (Up, Down) or types it, unless it is read-only.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// mp1 = the upper limit, mp2 = the lower limit (LONG each). The current value is moved inside.
// Returns TRUE, FALSE when the upper limit lies below the lower one.
constexpr ULONG SPBM_SETLIMITS = 0x0380;
// mp1 = the value (LONG), moved inside the limits. Returns TRUE.
constexpr ULONG SPBM_SETCURRENTVALUE = 0x0381;
// mp2 = MPFROM2SHORT(buffer size, SPBQ_*). With a size: mp1 = the buffer, which receives the
// value as text (cut to the buffer, always zero-terminated); without one (0): mp1 = a LONG*
// that receives the value. Returns TRUE, FALSE for a null mp1.
constexpr ULONG SPBM_QUERYVALUE = 0x0382;
// mp1 = a LONG* for the upper limit, mp2 = a LONG* for the lower one (either may be null).
constexpr ULONG SPBM_QUERYLIMITS = 0x0383;

// Update modes of SPBM_QUERYVALUE. Typed text is taken or refused as it is typed, so the value
// is always current and the three modes answer alike.
constexpr USHORT SPBQ_UPDATEIFVALID = 0;
constexpr USHORT SPBQ_ALWAYSUPDATE = 1;
constexpr USHORT SPBQ_DONOTUPDATE = 3;

// Notification (WM_CONTROL) when the user changed the value; mp2 = the spin button.
constexpr USHORT SPBN_CHANGE = 0x020D;

}  // namespace kelvo
