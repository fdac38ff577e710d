// Turns the output of the listing command into the container's member records.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

class ToolPipe;

// Runs on the listing thread: empties the container, inserts one record per member line, shows
// progress and then the totals on the status line, and applies the standard sort. An output
// without a member table gives the archive up (unless the archiver only warned) and shows the
// archiver's text. Reads `pipe` to its end and closes it. A listing whose `generation` is no
// longer AppGlobals.listingGeneration shows nothing more and takes back what it showed.
void ParseListing(ToolPipe* pipe, ULONG generation);

// The container, status line and toolbar show no members. Any thread.
void ShowNothingListed();

}  // namespace kelvo
