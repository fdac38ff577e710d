/*
 * Gathers every per-kind table into one ResourceModule and hands it to the window system as module
 * NULLHANDLE.
 */
#include "resources/program_resources.h"

#include "platform/core/resources_api.h"

namespace kelvo {

// Designated initialisers must keep ResourceModule's member order, so a new table goes in its
// declared place.
ResourceModule ProgramResources() {
    return ResourceModule{
        .strings = ProgramStrings(),
        .menus = ProgramMenus(),
        .accelerators = ProgramAccelerators(),
        .dialogs = ProgramDialogs(),
        .images = ProgramImages(),
        .helpTables = ProgramHelpTables(),
        .helpSubtables = ProgramHelpSubtables(),
        .helpLibraries = ProgramHelpLibraries(),
    };
}

void RegisterProgramResources() {
    WinRegisterResources(NULLHANDLE, ProgramResources());
}

}  // namespace kelvo
