/*
 * Walks the text once, flipping a quoted flag at each double quote and cutting at blanks outside
 * quotes, so `a "b c"d` gives a and `b cd`.
 */
#include "operations/field_names.h"

namespace kelvo {

std::vector<std::string> SplitFieldNames(std::string_view text) {
    std::vector<std::string> names;
    std::string name;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            if (!name.empty()) {
                names.push_back(std::move(name));
                name.clear();
            }
        } else {
            name += c;
        }
    }
    if (!name.empty()) {
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace kelvo
