// The listing thread: reads and parses the archive's listings one after another, in the order
// they were asked for, so that the main window keeps answering while a large archive is read.
#pragma once

#include <array>

#include "catalogue/file_kind.h"
#include "platform/core/types.h"
#include "resources/resource_ids.h"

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

// Starts the one listing thread and returns at once; it stores its window in
// AppGlobals.hwndListing.
void StartListingThread();

// Lists ArchivePath again: starts "unzip -qv ARCHIVE 2>&1" and hands its output to the listing
// thread; a listing still being read is abandoned. Nothing when no archive is open. An archive
// named by New whose file does not exist yet is shown open and empty, without a command.
void StartListing();

// Main thread, before the container is emptied or the archive changes: listings asked for so far
// are read to their end and dropped, and take back what they showed. Returns the new number.
ULONG AbandonListings();

// The listing window's procedure.
MRESULT ListingWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace kelvo
