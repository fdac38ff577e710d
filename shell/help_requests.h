// The help instance and the panels the program asks for.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// Creates the help instance over the program's help library and associates it with the main
// frame; the program runs on without help when it cannot be created.
void CreateHelp();

// Shows help panel `panel` (0: how to use help); nothing without a help instance.
void DisplayHelpPanel(USHORT panel);

}  // namespace kelvo
