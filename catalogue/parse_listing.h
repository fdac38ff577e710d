// Turns the output of the listing command into the container's member records.
#pragma once

#include "catalogue/listing_thread.h"
#include "platform/core/types.h"
#include "settings/settings_record.h"

namespace kelvo {

class ToolPipe;

// Runs on the listing thread: empties the container, inserts one record per member line and
// applies the standard order `sort`, reporting progress and the outcome to links.reportTo
// (listing_messages.h). Reads `pipe` to its end and closes it. A listing whose `number` is no
// longer the newest shows nothing more and takes back what it showed.
void ParseListing(ToolPipe* pipe, const ListingLinks& links, ULONG number, CnrSort sort);

}  // namespace kelvo
