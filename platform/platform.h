// Everything the program's own code may call: the window system and the system services.
#pragma once

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/file_dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/resources_api.h"
#include "platform/core/types.h"
#include "platform/core/window_system.h"
#include "platform/services/beep.h"
#include "platform/services/dos.h"
#include "platform/services/profile.h"
#include "platform/services/tool_pipe.h"
