// The program's string table: every text shown to the user that does not come from a menu or a
// dialog template.
#pragma once

#include <string_view>

#include "platform/core/types.h"

namespace kelvo {

struct StringResource {
    ULONG id;
    std::string_view text;
};

// The text of string `id`, or an empty view when the table has no such string.
std::string_view FindStringResource(ULONG id);

}  // namespace kelvo
