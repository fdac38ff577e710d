// The order in which Tab visits a dialog's controls: as a user reads the dialog, line by line
// from the top, and within a line from the left.
#pragma once

#include <vector>

#include "platform/core/types.h"

namespace kelvo {

// A control that can take the focus, with its rectangle in its dialog (origin lower left).
struct TabStop {
    HWND hwnd = 0;
    LONG x = 0, y = 0, cx = 0, cy = 0;
};

// The stops in reading order. Controls whose vertical middles fall within the height of a line's
// first (highest) control share its line, so a label, its entry field and a taller button beside
// it read as one line. Stops at the same place keep their given order.
std::vector<HWND> ReadingOrder(std::vector<TabStop> stops);

}  // namespace kelvo
