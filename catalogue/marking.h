// Marking members all at once, or those whose names contain a text.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// Marks (true) or unmarks (false) every record, then rewrites the status line.
void MarkAll(bool mark);

// The mark-choice dialog (template dialog_id::kNameEntry); its creation parameter points to a
// 32-bit mode: 0 marks the matches, 1 unmarks them. Always ends with 1.
MRESULT MarkChoiceDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Marks or unmarks every record whose name holds `text` (a plain substring, anywhere in the
// name, with or without case), then rewrites the status line.
void MarkMatches(const char* text, bool caseSensitive, bool mark);

}  // namespace kelvo
