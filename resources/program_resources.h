// The program's resources: the string table (every text shown to the user that does not come
// from a menu or a dialog template), menus, accelerators, dialog templates, images (pointers:
// 32x32 with a transparent background; toolbar bitmaps: 26x26, at most 16 colours; drawn by
// scripts/draw-images.py), help tables and help panels.
#pragma once

#include <span>

#include "platform/core/resource_types.h"

namespace kelvo {

std::span<const StringResource> ProgramStrings();  // in id order
std::span<const MenuResource> ProgramMenus();
std::span<const AcceleratorTableResource> ProgramAccelerators();
std::span<const DialogTemplate> ProgramDialogs();
std::span<const ImageResource> ProgramImages();  // in id order
std::span<const HelpTableResource> ProgramHelpTables();
std::span<const HelpSubtableResource> ProgramHelpSubtables();
std::span<const HelpLibraryResource> ProgramHelpLibraries();

// Every table above.
ResourceModule ProgramResources();

// Registers the program's tables with the window system as module NULLHANDLE, the module the
// program's WinLoad* calls name.
void RegisterProgramResources();

}  // namespace kelvo
