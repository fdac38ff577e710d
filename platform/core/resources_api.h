// Loading the program's resources.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// Copies string `id` into `buffer`, cut to bufferSize - 1 bytes and zero-terminated, and returns
// the number of bytes copied without the terminator. An unknown id gives 0 and an empty buffer.
// `module` NULLHANDLE names the program's own resources, the only ones there are.
LONG WinLoadString(HAB hab, HMODULE module, ULONG id, LONG bufferSize, PSZ buffer);

}  // namespace kelvo
