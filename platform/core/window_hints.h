// What a window tells beyond its text: the tooltip shown while the pointer rests on it, and the
// name and description that assistive technology reads out. A button that shows only a picture
// has no other words.
#pragma once

#include <string>

namespace kelvo {

struct WindowHints {
    std::string toolTip;  // empty: none
    std::string accessibleName;
    std::string accessibleDescription;
    bool operator==(const WindowHints&) const = default;
};

}  // namespace kelvo
