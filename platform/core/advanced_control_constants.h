// Styles of the slider, spin button, notebook and container controls. Each family's styles are
// distinct bits in the low word, clear of the WS_* bits in the high word.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// Sliders.
constexpr ULONG SLS_HORIZONTAL = 0x0001;
constexpr ULONG SLS_SNAPTOINCREMENT = 0x0002;
constexpr ULONG SLS_BUTTONSLEFT = 0x0004;

// Spin buttons.
constexpr ULONG SPBS_MASTER = 0x0001;
constexpr ULONG SPBS_ALLCHARACTERS = 0x0002;
constexpr ULONG SPBS_READONLY = 0x0004;
constexpr ULONG SPBS_JUSTCENTER = 0x0008;

// Notebooks.
constexpr ULONG BKS_BACKPAGESBR = 0x0001;
constexpr ULONG BKS_MAJORTABRIGHT = 0x0002;
constexpr ULONG BKS_ROUNDEDTABS = 0x0004;

// Containers.
constexpr ULONG CCS_EXTENDSEL = 0x0001;
constexpr ULONG CCS_AUTOPOSITION = 0x0002;
constexpr ULONG CCS_READONLY = 0x0004;
constexpr ULONG CCS_MINIRECORDCORE = 0x0008;

}  // namespace kelvo
