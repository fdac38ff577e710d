// The product-information dialog with its blinking program icon.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// Template dialog_id::kProductInfo; closes only through OK.
MRESULT ProductInfoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace kelvo
