/*
 * Creates the help instance from the help library and window title in the string table, stores its
 * handle in AppGlobals and associates it with the main frame. DisplayHelpPanel sends its request
 * to that stored handle, so it relies on CreateHelp having run.
 */
#include "shell/help_requests.h"

#include "platform/core/help_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/load_text.h"

namespace kelvo {

namespace {

constexpr ULONG kHelpTable = kMainHelpTable;
constexpr ULONG kLibraryName = text_id::kHelpLibrary;
constexpr ULONG kWindowTitle = text_id::kHelpWindowTitle;

}  // namespace

void CreateHelp() {
    const std::string library = LoadText(kLibraryName);
    const std::string title = LoadText(kWindowTitle);
    HELPINIT init{};
    init.cb = sizeof init;
    init.pszTutorialName = nullptr;
    // The high word 0xFFFF marks the low word as a help table resource id rather than a pointer. A
    // module handle of 0 takes that table from the program's own resources.
    init.phtHelpTable = 0xFFFF0000u | kHelpTable;
    init.hmodHelpTableModule = 0;
    init.hmodAccelActionBarModule = 0;
    init.idAccelTable = 0;
    init.idActionBar = 0;
    // Both strings are locals that outlive the WinCreateHelpInstance call, which is the only place
    // the pointers are handed over.
    init.pszHelpWindowTitle = title.c_str();
    init.fShowPanelId = CMIC_HIDE_PANEL_ID;
    init.pszHelpLibraryName = library.c_str();
    HWND instance = WinCreateHelpInstance(AppGlobals.hab, &init);
    AppGlobals.hwndHelpInstance = instance;
    WinAssociateHelpInstance(instance, AppGlobals.hwndFrame);
}

void DisplayHelpPanel(USHORT panel) {
    // HM_RESOURCEID makes the help instance read `panel` as a panel resource id, not as a panel
    // name.
    WinSendMsg(AppGlobals.hwndHelpInstance, HM_DISPLAY_HELP, MPFROMSHORT(panel),
               MPFROMSHORT(HM_RESOURCEID));
}

}  // namespace kelvo
