// The client's three zones: the toolbar band at the top, the status line at the bottom, and the
// container between them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/types.h"

namespace kelvo {

inline constexpr LONG kToolbarBandHeight = 40;

// The status text with its marked part rebuilt: cut at the first "," (else at the first "."),
// then ", TOTAL bytes in COUNT marked file(s)" when COUNT is not 0, then ".".
std::string WithMarkedPart(std::string_view status, std::uint64_t markedLength,
                           std::uint64_t markedCount, std::string_view bytesIn,
                           std::string_view markedFiles);

// Adds the marked members' totals to the status text and repaints the status line; nothing
// while the text is empty.
void UpdateStatusText();

// Shows `hint` in the status line in place of the status text, until a call with an empty one.
void SetStatusHint(HWND client, std::string hint);

// Repaints the status line (and the lowest rows of the container above it).
void InvalidateStatusLine();

// The client's WM_PAINT: band, status line, and the container placed between them.
void PaintMainClient(HWND client);

}  // namespace kelvo
