// The process-wide record that almost every part of the program reads.
#pragma once

#include <array>
#include <atomic>
#include <string>

#include "platform/core/types.h"
#include "resources/resource_ids.h"
#include "shell/shared_text.h"

namespace kelvo {

inline constexpr int kToolButtonCount = button_id::kCount;
inline constexpr USHORT kFirstToolButton = button_id::kFirst;

struct AppGlobalsRecord {
    HAB hab = 0;
    // Handles are written once by their creator and read by other threads.
    std::atomic<HWND> hwndFrame{0};
    std::atomic<HWND> hwndClient{0};
    std::atomic<HWND> hwndContainer{0};
    std::atomic<HWND> hwndHelpInstance{0};
    std::atomic<HWND> hwndListing{0};  // set at start-up, once the listing window exists
    // The current archive in command-line form (in double quotes when it holds a blank);
    // empty when none is open.
    SharedText ArchivePath;
    // The settings folder given with "-i"; empty: the default place.
    std::string szIniDir;
    std::atomic<SHORT> fCommentOpen{0};
    std::atomic<SHORT> cViewers{0};
    SharedText szStatus;
    // Indexed by button id - kFirstToolButton.
    std::array<std::atomic<HWND>, kToolButtonCount> hwndToolButton{};
    PFNWP pfnPrevClientProc = nullptr;  // main thread only
    std::array<std::atomic<HWND>, 2> hwndViewFrame{};
    // A viewer's slot is taken from its View command until its window closes.
    std::array<std::atomic<bool>, 2> viewerSlotTaken{};
    std::atomic<HWND> hwndCommentFrame{0};
    // Raised on the main thread whenever the container is to show something else (a new
    // listing, Close, a new archive); a listing of an older number is read to its end and
    // dropped, and its reports are not shown. The listing thread reads it.
    std::atomic<ULONG> listingGeneration{0};
    // The archive last named by New, in ArchivePath's form: listed while its file does not exist
    // yet, it is shown open and empty.
    SharedText szNewArchive;
};

extern AppGlobalsRecord AppGlobals;

// Every field back to zero or empty, as at the start of a process (a program run in a test
// starts from the same state as a real one).
void ResetAppGlobals();

}  // namespace kelvo
