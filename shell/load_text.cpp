#include "shell/load_text.h"

#include "platform/core/resources_api.h"
#include "shell/app_globals.h"

namespace kelvo {

std::string LoadText(ULONG id) {
    char buffer[200] = "";  // the longest text of the table fits
    WinLoadString(AppGlobals.hab, 0, id, sizeof buffer, buffer);
    return buffer;
}

}  // namespace kelvo
