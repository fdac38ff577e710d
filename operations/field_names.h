// Names typed into a dialog's "Files:" field: the user's own text, split into names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// Blanks outside double quotes separate names; double quotes group and are removed, so
// `"my file.txt" b.txt` is two names. Nothing else is special, and empty names (`""`) are left
// out. This is how the field shows names with blanks, so chosen names read back as themselves.
std::vector<std::string> SplitFieldNames(std::string_view text);

}  // namespace kelvo
