/*
 * Holds every program text as a fixed table of id and text pairs and hands it out whole as a
 * read-only span. The table lives in static storage, so the span stays valid for the whole run.
 * Compile-time checks tie the table to its first and last id. The ids must rise strictly, start at
 * the first, end at the last, and the entry count must equal the range of ids, which together
 * force every id from 3001 to 3065 to appear exactly once.
 */
#include "resources/program_resources.h"

#include <algorithm>
#include <array>

namespace kelvo {

namespace {

// The lowest and highest ids, inclusive. A text added past 3065 needs kLastStringId raised with
// it, or the last-id check below stops the build.
constexpr ULONG kFirstStringId = 3001;
constexpr ULONG kLastStringId = 3065;

// Leading and trailing blanks are part of the texts: callers concatenate them with numbers.
constexpr std::array kStringTable = {
    StringResource{3001, "Kelvo"},
    StringResource{3002, "*"},
    StringResource{3003, "KELVO.HLP"},
    StringResource{3004, "Open"},
    StringResource{3005, "Kelvo Help Window"},
    StringResource{3006, "Error !"},
    StringResource{3007, "Attention !"},
    StringResource{3008, "Are you sure that you want to delete the marked files?"},
    StringResource{3009, "Are you sure that you want to delete the actual archive?"},
    StringResource{3010, "*.zip"},
    StringResource{3011,
                   "You have marked more files than they could be put into the entry field. The "
                   "last files couldn't be put into the entry field!"},
    StringResource{3012, "Create new archive"},
    StringResource{3013, "Mark choice"},
    StringResource{3014, "Unmark choice"},
    StringResource{3015, "Name:"},
    StringResource{3016, "Search:"},
    StringResource{3017, "Select"},
    StringResource{3018, "Select Files"},
    StringResource{3019, "A file with this name already exists. Should it be overwritten?"},
    StringResource{3020, ".zip"},
    StringResource{3021, "Couldn't access the given path!"},
    // No caller loads 3022; it keeps the table without gaps.
    StringResource{3022, "Action failed!"},
    StringResource{3023, "Not enough memory! Action canceled!"},
    StringResource{3024, "Disk full or write-protected or drive not ready!"},
    StringResource{3025, " bytes in "},
    StringResource{3026, " files(s)."},
    StringResource{3027, " marked file(s)"},
    StringResource{3028, " bytes archive size; "},
    StringResource{3029, "View "},
    StringResource{3030, "Edit Comment - "},
    StringResource{3031, "~Add"},
    StringResource{3032, "~Extract"},
    StringResource{3033, "~Drag & Drop"},
    StringResource{3034, "~Setup"},
    StringResource{3035, "Help"},
    StringResource{3036, "Kelvo - Add files"},
    StringResource{3037, "Kelvo - Extract files"},
    StringResource{3038, "Kelvo - Delete Files"},
    StringResource{3039, "~Container"},
    StringResource{3040, "Icon"},
    StringResource{3041, "Name"},
    StringResource{3042, "Length"},
    StringResource{3043, "Date"},
    StringResource{3044, "Time"},
    StringResource{3045, "The comment was changed! Save?"},
    StringResource{3046, "Ratio"},
    StringResource{3047, "Size"},
    StringResource{3048, " files inserted ..."},
    StringResource{3049, "Cancel"},
    StringResource{3050, "The command could not be started: "},
    StringResource{3051, "The archiver failed with exit status "},
    StringResource{3052, "The archiver was ended by signal "},
    StringResource{3053, "What it wrote last:"},
    StringResource{3054, "... and "},
    StringResource{3055, " more lines"},
    StringResource{3056,
                   "zip reads one name per line, so a name holding a line break cannot be added. "
                   "Nothing was added. The name: "},
    StringResource{3057, "The comment was not saved: zip would end it at line "},
    StringResource{3058, ", which holds only a period. Change that line and save again."},
    StringResource{3059, "The comment was not saved: stored with its line ends it takes "},
    StringResource{3060,
                   " bytes, and an archive comment holds at most 65535. Shorten it and save "
                   "again."},
    StringResource{3061, "The comment was not saved:"},
    StringResource{3062, "The target folder cannot be created or written: "},
    StringResource{3063,
                   "Not extracted, because a folder on the way is a symbolic link that could "
                   "lead outside the target:"},
    StringResource{3064, "Only files and folders can be dropped on Kelvo. This is not a file: "},
    StringResource{3065,
                   "Drop on a folder window to extract there (too many or too large members to "
                   "hand over as files)."},
};

// Strictly increasing ids from the first to the last, one entry each, means no id is missing.
constexpr bool IdsStrictlyIncreasing() {
    // Starting at 1 compares each neighbouring pair, so a one-entry table passes.
    for (std::size_t i = 1; i < kStringTable.size(); ++i) {
        // Equal neighbours fail too, which catches a duplicated id as well as one out of order.
        if (kStringTable[i - 1].id >= kStringTable[i].id) {
            return false;
        }
    }
    return true;
}
// The function is constexpr, so this runs at compile time and any failure stops the build instead
// of showing at run time.
static_assert(IdsStrictlyIncreasing());
static_assert(kStringTable.front().id == kFirstStringId);
static_assert(kStringTable.back().id == kLastStringId);
// With 3001 and 3065 fixed as the ends, 65 strictly rising ids can only be 3001, 3002 and so on up
// to 3065. Dropping the entry for 3022 would leave 64 entries and fail here. Renumbering it to
// 3066 would instead fail the rising-order check.
static_assert(kStringTable.size() == kLastStringId - kFirstStringId + 1);

}  // namespace

// Returns a view of the whole table in id order, not a copy.
std::span<const StringResource> ProgramStrings() {
    return kStringTable;
}

}  // namespace kelvo
