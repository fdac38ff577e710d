// The program's own messages; a number means something only to its receiver's class.
#pragma once

#include "catalogue/listing_messages.h"
#include "platform/core/constants.h"

namespace kelvo {

// To the main window (addressed to the frame, handled by the client).
inline constexpr ULONG UM_RELIST = WM_USER + 0;
inline constexpr ULONG UM_VIEWMEMBER = WM_USER + 1;
inline constexpr ULONG UM_READCOMMENT = WM_USER + 2;
inline constexpr ULONG UM_WRITECOMMENT = WM_USER + 3;
inline constexpr ULONG UM_EXTRACTTO = WM_USER + 8;
inline constexpr ULONG UM_ADDDROPPED = WM_USER + 9;
// WM_USER + 10 to + 12: the listing's reports (catalogue/listing_messages.h).
static_assert(UM_LISTINGPROGRESS > UM_ADDDROPPED && UM_LISTINGDONE > UM_ADDDROPPED &&
              UM_LISTINGWITHDRAWN > UM_ADDDROPPED);
// To an operation monitor's window: mp1 the run's ToolPipe, mp2 its progress dialog.
inline constexpr ULONG UM_WATCHRUN = WM_USER + 0;
// To a settings page: store the page's controls in the settings.
inline constexpr ULONG UM_APPLYPAGE = WM_USER + 0;
inline constexpr ULONG UM_INITRADIO = WM_USER + 1;
// To a viewer or comment frame: copy its rectangle and fonts into the settings.
inline constexpr ULONG UM_SAVESTATE = WM_USER + 4;
// To a progress dialog.
inline constexpr ULONG UM_RUNSTARTED = WM_USER + 5;
inline constexpr ULONG UM_RUNENDED = WM_USER + 6;
inline constexpr ULONG UM_RUNSAMEARCHIVE = WM_USER + 7;
// To a progress dialog, sent by a starter on the main thread: a run of the operation is started
// (or failed to start) and counted now, before its monitor announces it; mp1 its RunStopper
// (const RunStopper*, copied), 0 for none.
inline constexpr ULONG UM_RUNCOUNTED = WM_USER + 13;
// To a progress dialog, sent by a starter: the operation has started all its runs; a dialog with
// none under way closes.
inline constexpr ULONG UM_RUNSALLSTARTED = WM_USER + 14;
static_assert(UM_RUNCOUNTED > UM_LISTINGWITHDRAWN);
// To the main window, posted while it is made: tell the user how the settings file was read
// (mp1 a SettingsStart), once the window is on the screen.
inline constexpr ULONG UM_SETTINGSREAD = WM_USER + 15;

}  // namespace kelvo
