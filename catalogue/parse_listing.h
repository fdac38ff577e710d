// Turns the output of the listing command into the container's member records.
#pragma once

#include <functional>
#include <string>

#include "catalogue/listing_thread.h"
#include "platform/core/types.h"
#include "settings/settings_record.h"

namespace kelvo {

class ToolPipe;

// Runs on the listing thread: empties the container, inserts one record per member line and
// applies the standard order `sort`, reporting progress and the outcome to links.reportTo
// (listing_messages.h). Reads `pipe` to its end and closes it. A listing whose `number` is no
// longer the newest shows nothing more and takes back what it showed.
// `unchanged`, asked once the output has ended, says whether the archive is still the one that
// was listed; when not, what was shown is taken back and false is returned, so that the
// listing can be asked for again.
bool ParseListing(ToolPipe* pipe, const ListingLinks& links, ULONG number, CnrSort sort,
                  const std::function<bool()>& unchanged = {});

// Runs on the listing thread instead of ParseListing when no command was run: empties the
// container and reports the listing given up with `message` to be shown.
void RefuseListing(const ListingLinks& links, ULONG number, const std::string& message);

}  // namespace kelvo
