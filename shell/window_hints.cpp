/*
 * Builds the WindowHints (tooltip, accessible name and accessible description) for the toolbar
 * buttons, the container and the status line. A button's description is the title of its command's
 * help panel, found in the help library named by a loaded text. The container's words are fixed,
 * and the status line's description is whatever status text the caller passes.
 */
#include "shell/window_hints.h"

#include <algorithm>

#include "platform/core/constants.h"
#include "platform/core/resource_registry.h"
#include "resources/resource_ids.h"
#include "shell/load_text.h"

namespace kelvo {

namespace {

constexpr std::string_view kContainerName = "Archive members";
constexpr std::string_view kContainerDescription =
    "The members of the open archive; the marked members are selected";

// The title of a panel of the program's help library; empty when there is none.
std::string HelpPanelTitle(USHORT panel) {
    // The library is looked up again on every call; when none is found, every button's description
    // is empty.
    const HelpLibraryResource* library = FindHelpLibrary(LoadText(text_id::kHelpLibrary));
    if (library == nullptr) {
        return {};
    }
    const auto found = std::find_if(library->panels.begin(), library->panels.end(),
                                    [panel](const HelpPanelResource& p) { return p.id == panel; });
    // The first panel with a matching id wins, and no match gives an empty title.
    return found != library->panels.end() ? std::string(found->title) : std::string();
}

}  // namespace

std::string KeyName(USHORT key) {
    // Only F1 to F12 get a name, counted from VK_F1, so VK_F1 + 3 gives "F4". Every other key, 0
    // included, gives an empty string.
    if (key >= VK_F1 && key <= VK_F12) {
        return "F" + std::to_string(key - VK_F1 + 1);
    }
    return {};
}

WindowHints ToolButtonHints(const Command& command) {
    WindowHints hints;
    hints.toolTip = std::string(command.name);
    // A command without a named key keeps its bare name as the tooltip.
    if (std::string key = KeyName(command.key); !key.empty()) {
        hints.toolTip += " (" + key + ")";
    }
    hints.accessibleName = std::string(command.name);
    hints.accessibleDescription = HelpPanelTitle(command.panel);
    return hints;
}

WindowHints ContainerHints() {
    // The container has no tooltip, so the first member stays empty.
    return WindowHints{{}, std::string(kContainerName), std::string(kContainerDescription)};
}

WindowHints StatusLineHints(std::string_view status) {
    return WindowHints{{}, LoadText(text_id::kProgramName), std::string(status)};
}

}  // namespace kelvo
