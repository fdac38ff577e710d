// Help table 4000: the program's windows with their extended-help panels, and subtable 4000, the
// panels of the main menu's items (menu 4000).
#include <array>

#include "platform/core/control_constants.h"
#include "resources/program_resources.h"

namespace kelvo {

namespace {

constexpr std::array kMainMenuHelp = {
    HelpSubtableEntry{1110, 5100},  // File
    HelpSubtableEntry{1111, 5101},  // New
    HelpSubtableEntry{1112, 5102},  // Open
    HelpSubtableEntry{1113, 5103},  // Close
    HelpSubtableEntry{1114, 5104},  // Delete (the archive)
    HelpSubtableEntry{1115, 5105},  // Settings
    HelpSubtableEntry{1120, 5200},  // Edit
    HelpSubtableEntry{1121, 5201},  // Add
    HelpSubtableEntry{1122, 5202},  // Extract
    HelpSubtableEntry{1123, 5203},  // Delete (members)
    HelpSubtableEntry{1124, 5204},  // View
    HelpSubtableEntry{1125, 5205},  // Edit Comment
    HelpSubtableEntry{1116, 5300},  // Options
    HelpSubtableEntry{1130, 5310},  // Mark
    HelpSubtableEntry{1131, 5311},  // Mark all
    HelpSubtableEntry{1132, 5312},  // Mark choice
    HelpSubtableEntry{1133, 5313},  // Unmark all
    HelpSubtableEntry{1134, 5304},  // Unmark choice
    HelpSubtableEntry{1320, 5320},  // View (the views)
    HelpSubtableEntry{1321, 5320},
    HelpSubtableEntry{1322, 5320},
    HelpSubtableEntry{1323, 5320},
    HelpSubtableEntry{1324, 5320},
    HelpSubtableEntry{1330, 5330},  // Sort
    HelpSubtableEntry{1331, 5330},
    HelpSubtableEntry{1332, 5330},
    HelpSubtableEntry{1333, 5330},
    HelpSubtableEntry{1334, 5330},
    HelpSubtableEntry{1140, 5400},             // Help
    HelpSubtableEntry{SC_HELPINDEX, 5401},     // Help index
    HelpSubtableEntry{SC_HELPEXTENDED, 5402},  // General help
    HelpSubtableEntry{SC_HELPKEYS, 5403},      // Keys help
    HelpSubtableEntry{1144, 5404},             // Using help
    HelpSubtableEntry{1145, 5405},             // Product information
};

// Only the main window has a subtable; the dialogs' rows name their own id for one.
constexpr std::array kWindows = {
    HelpTableEntry{4000, 4000, 5001},  // the main window
    HelpTableEntry{2500, 2500, 5105},  // the settings notebook
    HelpTableEntry{2200, 2200, 5201},  // Add
    HelpTableEntry{2100, 2100, 5202},  // Extract
};

constexpr std::array kSubtables = {
    HelpSubtableResource{4000, kMainMenuHelp},
};

constexpr std::array kTables = {
    HelpTableResource{4000, kWindows},
};

// An item has one panel.
constexpr bool UniqueItems() {
    for (std::size_t i = 0; i < kMainMenuHelp.size(); ++i) {
        for (std::size_t j = i + 1; j < kMainMenuHelp.size(); ++j) {
            if (kMainMenuHelp[i].item == kMainMenuHelp[j].item) {
                return false;
            }
        }
    }
    return true;
}
static_assert(UniqueItems());

}  // namespace

std::span<const HelpTableResource> ProgramHelpTables() {
    return kTables;
}

std::span<const HelpSubtableResource> ProgramHelpSubtables() {
    return kSubtables;
}

}  // namespace kelvo
