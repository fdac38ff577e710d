// The member viewer: up to two top-level windows, each on a thread of its own, that list the
// members marked when it opened and show the text of the one selected.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"

namespace kelvo {

inline constexpr int kViewerSlots = 2;

// The View command (menu, pop-up, toolbar, F8, and Enter or a double click on a record): opens a
// viewer in the first free slot for the marked members of the archive shown. Nothing while both
// slots are taken. Main thread; returns at once.
void StartViewer(HWND client);

// At the program's end: the viewers' threads leave their loops and end.
void EndViewers();

// Window procedure of the viewer's client (class Kelvo_View).
MRESULT ViewerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The viewer's per-window record, in the client's window word.
struct ViewerRecord {
    HWND hwndMLE = 0;
    HWND hwndList = 0;
    HWND hwndClipboard = 0;
    HWND hwndHelp = 0;
    int slot = 1;                      // 1 or 2
    std::string archive;               // fixed when the viewer opens, in ArchivePath's form
    std::vector<std::string> members;  // the list's names, in its order
};

}  // namespace kelvo
