// The listing thread: reads and parses the archive's listings one after another, in the order
// they were asked for, so that the main window keeps answering while a large archive is read.
#pragma once

#include <array>
#include <atomic>
#include <string>

#include "catalogue/file_kind.h"
#include "platform/core/types.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"

namespace kelvo {

// The ten file-type icons, loaded when the listing window is created (slot = FileKind value).
// Written on the listing thread before its first listing; read by that thread only.
struct FileTypeIconTable {
    std::array<HPOINTER, 10> handles{};
    HPOINTER of(FileKind kind) const { return handles[static_cast<int>(kind) - 1]; }
};
const FileTypeIconTable& FileTypeIcons();

// The pointer resources of the slots 1 to 10.
inline constexpr std::array<ULONG, 10> kFileTypeIconIds{
    image_id::kProgramIcon,  image_id::kDocumentIcon, image_id::kFolderIcon,
    image_id::kInfoBookIcon, image_id::kScriptIcon,   image_id::kExecutableIcon,
    image_id::kPictureIcon,  image_id::kIconFileIcon, image_id::kWebPageIcon,
    image_id::kTextIcon};

// What the listing thread works on, fixed when it starts.
struct ListingLinks {
    HWND container = 0;  // the container the members go into
    HWND reportTo = 0;   // receives the listing's reports (listing_messages.h)
    // The number of the newest listing asked for, raised by its owner whenever the container is
    // to show something else; a listing of an older number is abandoned. Lives as long as the
    // listing thread.
    const std::atomic<ULONG>* newest = nullptr;
};

// Starts the one listing thread and returns once its window exists, with that window; 0 when
// it could not be made.
HWND StartListingThread(const ListingLinks& links);

// One listing asked for.
struct ListingRequest {
    std::string archive;            // in command-line form: in double quotes when it holds a blank
    ULONG number = 0;               // the newest number when it was asked for
    CnrSort sort = CnrSort::kNone;  // the standard order, applied once the members are in
    // Not empty: no command is run, and the listing is given up with this text.
    std::string refusal;
};

// Starts "unzip -qv ARCHIVE 2>&1" and hands its output to `listingWindow`, which reads it after
// the listings asked for before; returns at once. False when nothing was handed over (no
// archive, or the command could not be started).
bool StartListingCommand(HWND listingWindow, const ListingRequest& request);

// The listing window's procedure.
MRESULT ListingWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace kelvo
