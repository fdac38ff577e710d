// Texts of the program's string table.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace kelvo {

// String `id` of the string table; empty when there is none. Any thread may ask.
std::string LoadText(ULONG id);

}  // namespace kelvo
