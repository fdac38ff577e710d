// The messages of the listing: the requests the listing window takes, and the reports the
// listing thread sends to the window it works for (the main window), which alone updates title,
// toolbar and status line from them.
#pragma once

#include "catalogue/listing_parser.h"
#include "platform/core/constants.h"
#include "platform/core/types.h"
#include "settings/settings_record.h"

namespace kelvo {

// To the listing window, posted by StartListingCommand only: mp1 the listing's output and request,
// which the receiver reads to its end and closes.
inline constexpr ULONG UM_LISTOUTPUT = WM_USER + 0;

// The reports, sent by the listing thread while it waits; mp1 is always the listing's number,
// so that the receiver can drop the reports of a listing abandoned since.
// mp2: the members inserted so far, a multiple of the progress step; 0 when the listing begins
// (the container has just been emptied).
inline constexpr ULONG UM_LISTINGPROGRESS = WM_USER + 10;
// mp2: const ListingReport*, valid while the message is handled. The members are all in the
// container, in the listing's standard order.
inline constexpr ULONG UM_LISTINGDONE = WM_USER + 11;
// mp2: 0. An abandoned listing has emptied the container again.
inline constexpr ULONG UM_LISTINGWITHDRAWN = WM_USER + 12;

// How a listing ended.
struct ListingReport {
    // Kept or given up, the totals (tableFound), the archiver's text to show (showMessage).
    ListingResult result;
    // The standard order the listing applied, as its request asked.
    CnrSort sort = CnrSort::kNone;
};

}  // namespace kelvo
