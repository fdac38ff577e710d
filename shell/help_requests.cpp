#include "shell/help_requests.h"

#include "shell/app_globals.h"

namespace kelvo {

void DisplayHelpPanel(USHORT) {
    // The help manager arrives with the help instance.
}

}  // namespace kelvo
