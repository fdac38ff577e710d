// The registered resource tables, looked up by module and id. Each lookup gives nullptr (an
// empty text for strings) when the module has nothing registered or no entry with that id.
// Any thread may look up.
#pragma once

#include <string_view>

#include "platform/core/resource_types.h"

namespace kelvo {

std::string_view FindStringResource(HMODULE module, ULONG id);
const MenuResource* FindMenuResource(HMODULE module, ULONG id);
const AcceleratorTableResource* FindAcceleratorResource(HMODULE module, ULONG id);
const DialogTemplate* FindDialogTemplate(HMODULE module, ULONG id);
const ImageResource* FindImageResource(HMODULE module, ULONG id);
const HelpTableResource* FindHelpTable(HMODULE module, ULONG id);
const HelpSubtableResource* FindHelpSubtable(HMODULE module, ULONG id);
// A help library is a file of its own, named by its file name rather than by module: the first
// registered library with this name (compared without regard to case), in module order.
const HelpLibraryResource* FindHelpLibrary(std::string_view fileName);

}  // namespace kelvo
