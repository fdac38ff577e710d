// The words of the main window's parts that show none: the toolbar buttons' tooltips, and the
// accessible names and descriptions of the buttons, the container and the status line.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/window_hints.h"
#include "shell/command_table.h"

namespace kelvo {

// A function key's name as the menus show it ("F4"); empty for no key.
std::string KeyName(USHORT key);

// A toolbar button's: the command's name with its key ("New (F4)") as the tooltip, the name
// as the accessible name, and the title of the command's help panel as the longer text a screen
// reader offers after the name.
WindowHints ToolButtonHints(const Command& command);

// The container's.
WindowHints ContainerHints();

// The client's, which paints the status line: the program's name, and the status text.
WindowHints StatusLineHints(std::string_view status);

}  // namespace kelvo
