/*
 * Defines the one AppGlobals record and puts each of its fields back to its start state (zero
 * handles, empty texts, free viewer slots, no previous client procedure), so a run in a test
 * begins as a fresh process does.
 */
#include "shell/app_globals.h"

namespace kelvo {

AppGlobalsRecord AppGlobals;

void ResetAppGlobals() {
    AppGlobalsRecord& g = AppGlobals;
    g.hab = 0;
    g.hwndFrame = 0;
    g.hwndClient = 0;
    g.hwndContainer = 0;
    g.hwndHelpInstance = 0;
    g.hwndListing = 0;
    g.ArchivePath.clear();
    g.szIniDir.clear();
    g.fCommentOpen = 0;
    g.cViewers = 0;
    g.szStatus.clear();
    for (auto& button : g.hwndToolButton) {
        button = 0;
    }
    g.pfnPrevClientProc = nullptr;
    for (auto& frame : g.hwndViewFrame) {
        frame = 0;
    }
    for (auto& taken : g.viewerSlotTaken) {
        taken = false;
    }
    g.hwndCommentFrame = 0;
    g.listingGeneration = 0;
    g.szNewArchive.clear();
}

}  // namespace kelvo
