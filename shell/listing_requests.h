// The main window's side of the listing: asking for listings of the current archive, and
// turning the listing's reports into status line, toolbar and title.
#pragma once

#include "platform/core/types.h"
#include "settings/settings_record.h"

namespace kelvo {

// Lists ArchivePath again and sorts it in `standardOrder` once the members are in; a listing
// still being read is abandoned. Nothing when no archive is open. An archive named by New whose
// file does not exist yet is shown open and empty, without a command. Main thread.
void StartListing(CnrSort standardOrder);
// The same in the standard order of the settings.
void StartListing();

// Main thread, before the container is emptied or the archive changes: listings asked for so far
// are read to their end and dropped, and take back what they showed. Returns the new number.
ULONG AbandonListings();

// The main window's UM_LISTINGPROGRESS, UM_LISTINGDONE and UM_LISTINGWITHDRAWN.
void HandleListingReport(ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace kelvo
