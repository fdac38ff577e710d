// Loading resources. A program registers its tables at start-up, keyed by module handle; the
// WinLoad* calls and the windows made from resources look them up by module and id. Module
// NULLHANDLE is the program's own.
#pragma once

#include "platform/core/resource_types.h"
#include "platform/core/types.h"

namespace kelvo {

// Makes `tables` the resources of `module`, in place of any registered before. The tables are
// kept by reference, not copied. Register before the windows that use them are made: a lookup
// gives pointers into the tables registered at that moment.
BOOL WinRegisterResources(HMODULE module, const ResourceModule& tables);
// Forgets the resources of `module`; FALSE when it had none.
BOOL WinDeregisterResources(HMODULE module);

// Copies string `id` into `buffer`, cut to bufferSize - 1 bytes and zero-terminated, and returns
// the number of bytes copied without the terminator. An unknown module or id gives 0 and an
// empty buffer.
LONG WinLoadString(HAB hab, HMODULE module, ULONG id, LONG bufferSize, PSZ buffer);

}  // namespace kelvo
