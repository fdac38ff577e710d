#include "catalogue/listing_thread.h"

#include <string>

#include "catalogue/parse_listing.h"
#include "platform/core/window_system.h"
#include "platform/services/dos.h"
#include "platform/services/threads.h"
#include "platform/services/tool_pipe.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/program_entry.h"

namespace kelvo {

namespace {

constexpr PCSZ kListingClass = "Kelvo_Update";

FileTypeIconTable icons;

bool FileExists(const std::string& archive) {
    FILESTATUS3 status;
    return DosQueryPathInfo(WithoutEnclosingQuotes(archive).c_str(), FIL_STANDARD, &status,
                            sizeof status) == NO_ERROR;
}

void ListingThread() {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, kListingClass, ListingWndProc, 0, 0);
    HWND hwnd = WinCreateWindow(HWND_OBJECT, kListingClass, "", 0, 0, 0, 0, 0, HWND_OBJECT,
                                HWND_TOP, 0, nullptr, nullptr);
    AppGlobals.hwndListing = hwnd;
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
        WinDispatchMsg(hab, &qmsg);
    }
    WinDestroyWindow(hwnd);
    // Listings asked for but not read any more: their commands are stopped and reaped.
    while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) {
        if (qmsg.hwnd == hwnd && qmsg.msg == UM_LISTOUTPUT) {
            ToolStop(static_cast<ToolPipe*>(PVOIDFROMMP(qmsg.mp1)));
        }
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

}  // namespace

const FileTypeIconTable& FileTypeIcons() {
    return icons;
}

void StartListingThread() {
    StartThread(ListingThread);
}

ULONG AbandonListings() {
    return ++AppGlobals.listingGeneration;
}

void StartListing() {
    std::string archive = AppGlobals.ArchivePath.get();
    if (archive.empty()) {
        return;
    }
    const ULONG generation = AbandonListings();
    if (archive == AppGlobals.szNewArchive.get() && !FileExists(archive)) {
        // Named by New and not written yet: the archiver would not find it.
        ShowNothingListed();
        return;
    }
    // The archive is already in command-line form: quoted when it holds a blank.
    std::string command = "unzip -qv " + archive + " 2>&1";
    ToolPipe* pipe = ToolOpen(command.c_str(), "rt");
    if (pipe == nullptr) {
        return;
    }
    if (!WinPostMsg(AppGlobals.hwndListing, UM_LISTOUTPUT, MPFROMP(pipe), MPFROMLONG(generation))) {
        ToolClose(pipe);  // no listing window to read it
    }
}

MRESULT ListingWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            for (std::size_t i = 0; i < kFileTypeIconIds.size(); ++i) {
                icons.handles[i] = WinLoadPointer(HWND_DESKTOP, 0, kFileTypeIconIds[i]);
            }
            return nullptr;
        case UM_LISTOUTPUT:
            ParseListing(static_cast<ToolPipe*>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2));
            return nullptr;
        case WM_CLOSE:
            for (HPOINTER& pointer : icons.handles) {
                WinDestroyPointer(pointer);
                pointer = 0;
            }
            WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
