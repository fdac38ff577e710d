// Links in a help library's panel texts. A panel's text names another panel as "[[5101|New
// archive]]": the link's text between the bar and the closing brackets, the panel's id before
// the bar. The text shown has the link's text alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display.h"

namespace kelvo {

struct LinkedText {
    std::string text;
    std::vector<HelpLink> links;
};

// Markup that is not a well-formed link stays in the text as it is written.
LinkedText TakeHelpLinks(std::string_view marked);

}  // namespace kelvo
