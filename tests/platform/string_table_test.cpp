// The string table and WinLoadString: every string the program shows, exactly as written, and the
// cutting and terminating rules of the load call.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/resource_registry.h"
#include "platform/core/resources_api.h"
#include "resources/program_resources.h"

namespace kelvo {
namespace {

// Pairs a string id with the exact text the table must give for it.
struct ExpectedString {
    ULONG id;
    std::string_view text;
};

// Written out independently of the table so a wrong or missing text shows up here.
constexpr std::array<ExpectedString, 65> kExpected = {{
    {3001, "Kelvo"},
    {3002, "*"},
    {3003, "KELVO.HLP"},
    {3004, "Open"},
    {3005, "Kelvo Help Window"},
    {3006, "Error !"},
    {3007, "Attention !"},
    {3008, "Are you sure that you want to delete the marked files?"},
    {3009, "Are you sure that you want to delete the actual archive?"},
    {3010, "*.zip"},
    {3011,
     "You have marked more files than they could be put into the entry field. The last "
     "files couldn't be put into the entry field!"},
    {3012, "Create new archive"},
    {3013, "Mark choice"},
    {3014, "Unmark choice"},
    {3015, "Name:"},
    {3016, "Search:"},
    {3017, "Select"},
    {3018, "Select Files"},
    {3019, "A file with this name already exists. Should it be overwritten?"},
    {3020, ".zip"},
    {3021, "Couldn't access the given path!"},
    {3022, "Action failed!"},
    {3023, "Not enough memory! Action canceled!"},
    {3024, "Disk full or write-protected or drive not ready!"},
    {3025, " bytes in "},
    {3026, " files(s)."},
    {3027, " marked file(s)"},
    {3028, " bytes archive size; "},
    {3029, "View "},
    {3030, "Edit Comment - "},
    {3031, "~Add"},
    {3032, "~Extract"},
    {3033, "~Drag & Drop"},
    {3034, "~Setup"},
    {3035, "Help"},
    {3036, "Kelvo - Add files"},
    {3037, "Kelvo - Extract files"},
    {3038, "Kelvo - Delete Files"},
    {3039, "~Container"},
    {3040, "Icon"},
    {3041, "Name"},
    {3042, "Length"},
    {3043, "Date"},
    {3044, "Time"},
    {3045, "The comment was changed! Save?"},
    {3046, "Ratio"},
    {3047, "Size"},
    {3048, " files inserted ..."},
    {3049, "Cancel"},
    {3050, "The command could not be started: "},
    {3051, "The archiver failed with exit status "},
    {3052, "The archiver was ended by signal "},
    {3053, "What it wrote last:"},
    {3054, "... and "},
    {3055, " more lines"},
    {3056,
     "zip reads one name per line, so a name holding a line break cannot be added. Nothing was "
     "added. The name: "},
    {3057, "The comment was not saved: zip would end it at line "},
    {3058, ", which holds only a period. Change that line and save again."},
    {3059, "The comment was not saved: stored with its line ends it takes "},
    {3060, " bytes, and an archive comment holds at most 65535. Shorten it and save again."},
    {3061, "The comment was not saved:"},
    {3062, "The target folder cannot be created or written: "},
    {3063,
     "Not extracted, because a folder on the way is a symbolic link that could lead outside the "
     "target:"},
    {3064, "Only files and folders can be dropped on Kelvo. This is not a file: "},
    {3065,
     "Drop on a folder window to extract there (too many or too large members to hand over as "
     "files)."},
}};

constexpr LONG kLoadedStringSize = 200;  // the program's buffer for loaded strings

// Each id is checked twice: the raw look-up must give the text, and WinLoadString must copy all of
// it, since every expected text is shorter than kLoadedStringSize.
TEST(StringTable, EveryStringHasItsExactText) {
    for (const auto& [id, text] : kExpected) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FindStringResource(NULLHANDLE, id), text);

        char buffer[kLoadedStringSize];
        // Filling with 'x' first means a missing terminator would let string_view read past the
        // text and fail the comparison.
        std::memset(buffer, 'x', sizeof buffer);
        const LONG copied = WinLoadString(0, 0, id, kLoadedStringSize, buffer);
        // The count excludes the terminator, e.g. 5 for Kelvo.
        EXPECT_EQ(copied, static_cast<LONG>(text.size()));
        EXPECT_EQ(std::string_view(buffer), text);
    }
}

TEST(StringTable, IdsOutsideTheTableAreUnknown) {
    // 0 and 0xFFFFFFFF are the extremes; 3000 and 3066 are the neighbours just outside 3001 to
    // 3065.
    for (const ULONG id : {0u, 1u, 3000u, 3066u, 4000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(FindStringResource(NULLHANDLE, id).empty());
    }
}

struct LoadCase {
    const char* name;
    ULONG id;
    // bufferSize counts the terminator and expectedCount does not. A size of 11 for the 11-byte
    // Attention ! keeps 10 bytes plus the NUL.
    LONG bufferSize;
    LONG expectedCount;
    std::string_view expectedText;
};

// "Attention !" is 11 bytes long, "Kelvo" 5.
constexpr std::array<LoadCase, 9> kLoadCases = {{
    {"fits with room to spare", 3007, 200, 11, "Attention !"},
    {"fits exactly with terminator", 3007, 12, 11, "Attention !"},
    {"cut by one for the terminator", 3007, 11, 10, "Attention "},
    {"cut short", 3001, 4, 3, "Kel"},
    {"blanks kept at the ends", 3025, 200, 10, " bytes in "},
    {"buffer of one byte", 3001, 1, 0, ""},
    {"unknown id", 3066, 200, 0, ""},
    {"id 0", 0, 200, 0, ""},
    {"unknown id in a one-byte buffer", 3000, 1, 0, ""},
}};

TEST(WinLoadString, CopiesCutsAndTerminates) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        // 256 bytes exceed every bufferSize, which leaves a tail the call must not touch.
        std::array<char, 256> buffer;
        buffer.fill('x');
        const LONG count = WinLoadString(0, 0, c.id, c.bufferSize, buffer.data());
        EXPECT_EQ(count, c.expectedCount);
        // An unknown id still writes an empty string when there is room for the terminator, since
        // the buffer started as 'x'.
        EXPECT_EQ(std::string_view(buffer.data()), c.expectedText);
        // Nothing may be written past the given size.
        const std::string untouched(buffer.size() - c.bufferSize, 'x');
        EXPECT_EQ(std::string_view(buffer.data() + c.bufferSize, untouched.size()), untouched);
    }
}

TEST(WinLoadString, WritesNothingWithoutRoomOrBuffer) {
    // A size of 0 or below leaves no room even for the terminator, so the buffer keeps all four
    // 'x' bytes.
    for (const LONG size : {0, -1}) {
        SCOPED_TRACE(size);
        char buffer[4] = {'x', 'x', 'x', 'x'};
        EXPECT_EQ(WinLoadString(0, 0, 3001, size, buffer), 0);
        EXPECT_EQ(std::string_view(buffer, 4), "xxxx");
    }
    // A null buffer gives a count of 0 even with a size of 200.
    EXPECT_EQ(WinLoadString(0, 0, 3001, 200, nullptr), 0);
}

}  // namespace
}  // namespace kelvo
