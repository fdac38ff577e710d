// The help manager. A help instance shows the panels of a help library in a help window of its
// own. Associated with a frame, it answers that frame's help commands: F1 on a highlighted item
// of the frame's menus shows the item's panel, and the system commands of the Help menu show the
// help index, the extended help and the keys help, all found through the instance's help table.
// A request to help instance 0 (none could be made) does nothing. A panel's text may link to
// other panels (help_links.h); following a link shows its panel in the same window.
#pragma once

#include "platform/core/window_system.h"

namespace kelvo {

struct HELPINIT {
    ULONG cb = 0;            // sizeof(HELPINIT)
    ULONG ulReturnCode = 0;  // out: 0, or the HMERR_* why no instance was made
    PCSZ pszTutorialName = nullptr;
    // The help table: a resource id in the low word with 0xFFFF in the high word; 0 for none.
    ULONG phtHelpTable = 0;
    HMODULE hmodHelpTableModule = 0;
    HMODULE hmodAccelActionBarModule = 0;
    ULONG idAccelTable = 0;
    ULONG idActionBar = 0;
    PCSZ pszHelpWindowTitle = nullptr;  // nullptr: "Help"
    ULONG fShowPanelId = 0;             // CMIC_*
    PCSZ pszHelpLibraryName = nullptr;  // the library's file name, such as "KELVO.HLP"
};

// fShowPanelId: whether a panel's title shows its id.
constexpr ULONG CMIC_HIDE_PANEL_ID = 0;
constexpr ULONG CMIC_SHOW_PANEL_ID = 1;

// Messages to a help instance. Each returns 0 when it showed (or took away) a panel, else an
// HMERR_* code.
constexpr ULONG HM_DISPLAY_HELP = 0x0500;    // mp1: the panel id (0: how to use help); mp2: HM_*
constexpr ULONG HM_EXT_HELP = 0x0501;        // the extended help of the active window
constexpr ULONG HM_HELP_INDEX = 0x0502;      // the help index of the active window's menu
constexpr ULONG HM_KEYS_HELP = 0x0503;       // the keys help of an associated frame's client
constexpr ULONG HM_DISMISS_WINDOW = 0x0504;  // takes the help window away
// Sent by a help instance to the client of an associated frame when keys help is asked for:
// the client returns the id of its keys-help panel.
constexpr ULONG HM_QUERY_KEYS_HELP = 0x0505;

// HM_DISPLAY_HELP mp2: how mp1 names the panel.
constexpr ULONG HM_RESOURCEID = 0;
constexpr ULONG HM_PANELNAME = 1;  // not supported: panels have ids only

// Why a help instance could not be made or a request could not be carried out.
constexpr ULONG HMERR_INVALID_INIT = 0x1001;   // no HELPINIT, or cb is not its size
constexpr ULONG HMERR_NO_QUEUE = 0x1002;       // the calling thread has no message queue
constexpr ULONG HMERR_OPEN_LIB = 0x1003;       // no help library of that name
constexpr ULONG HMERR_LOAD_TABLE = 0x1004;     // no help table of that id
constexpr ULONG HMERR_NO_PANEL = 0x1005;       // the library has no such panel
constexpr ULONG HMERR_NO_HELP_TABLE = 0x1006;  // no help table row for the window
constexpr ULONG HMERR_NOT_SUPPORTED = 0x1007;  // a request this help manager does not know

// Makes a help instance on the calling thread, which must have a message queue; 0 when it cannot
// (init->ulReturnCode says why).
HWND WinCreateHelpInstance(HAB hab, HELPINIT* init);
// Associates the instance with a frame (instance 0: ends the frame's association).
BOOL WinAssociateHelpInstance(HWND helpInstance, HWND frame);
// The instance associated with `window`'s frame: the first window with one on the way up its
// owners (else its parents), as a dialog owned by a main window's client finds the main frame's.
// 0 when there is none.
HWND WinQueryHelpInstance(HWND window);
// Takes the help window away, ends the instance's associations and destroys it.
BOOL WinDestroyHelpInstance(HWND helpInstance);

}  // namespace kelvo
