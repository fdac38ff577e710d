// Marking members all at once, or those whose names contain a text.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// Marks (true) or unmarks (false) every record of `container`. The caller rewrites the status
// line.
void MarkAll(HWND container, bool mark);

// The mark-choice dialog (template dialog_id::kNameEntry), owned by the window that holds the
// container as its FID_CLIENT child; its creation parameter points to a 32-bit mode: 0 marks the
// matches, 1 unmarks them. Always ends with 1; the caller rewrites the status line.
MRESULT MarkChoiceDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Marks or unmarks every record of `container` whose name holds `text` (a plain substring,
// anywhere in the name, with or without case).
void MarkMatches(HWND container, const char* text, bool caseSensitive, bool mark);

}  // namespace kelvo
