// The program's settings: one in-memory record with built-in defaults, kept in a profile file
// under the application "Kelvo", one key per field.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelvo {

// A window's rectangle as the profile keeps it: lower-left corner and size, desktop pixels.
struct WindowPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

namespace option_bits {

constexpr unsigned Get(unsigned word, unsigned shift, unsigned width) {
    return (word >> shift) & ((1u << width) - 1u);
}

// Values wider than the field are cut to it, so they never spill into the next field.
constexpr unsigned Put(unsigned word, unsigned shift, unsigned width, unsigned value) {
    const unsigned mask = ((1u << width) - 1u) << shift;
    return (word & ~mask) | ((value << shift) & mask);
}

}  // namespace option_bits

enum class AddAction : std::uint8_t { kAll = 0, kChanged = 1, kChangedOrNew = 2 };
enum class EolConversion : std::uint8_t { kNone = 0, kCrLfToLf = 1, kLfToCrLf = 2 };

// The Add option word; the Add dialog keeps its own word in the same layout. Accessors return
// the stored bits as they are, even values no control offers (a hand-edited profile).
struct AddOptions {
    std::uint16_t word = 0x4400;

    constexpr AddAction action() const { return AddAction(option_bits::Get(word, 0, 4)); }
    constexpr bool move() const { return option_bits::Get(word, 4, 1) != 0; }
    constexpr bool pkzipCompatible() const { return option_bits::Get(word, 5, 1) != 0; }
    constexpr bool recurse() const { return option_bits::Get(word, 6, 1) != 0; }
    constexpr bool junkPaths() const { return option_bits::Get(word, 7, 1) != 0; }
    constexpr EolConversion eolConversion() const {
        return EolConversion(option_bits::Get(word, 8, 2));
    }
    // The compression setting 1 to 3; the word holds it minus 1.
    constexpr int compression() const {
        return static_cast<int>(option_bits::Get(word, 10, 4)) + 1;
    }
    // Dropped files open the Add dialog instead of being added at once.
    constexpr bool showDialog() const { return option_bits::Get(word, 14, 1) != 0; }

    constexpr void setAction(AddAction v) { put(0, 4, static_cast<unsigned>(v)); }
    constexpr void setMove(bool v) { put(4, 1, v); }
    constexpr void setPkzipCompatible(bool v) { put(5, 1, v); }
    constexpr void setRecurse(bool v) { put(6, 1, v); }
    constexpr void setJunkPaths(bool v) { put(7, 1, v); }
    constexpr void setEolConversion(EolConversion v) { put(8, 2, static_cast<unsigned>(v)); }
    constexpr void setCompression(int setting) { put(10, 4, static_cast<unsigned>(setting - 1)); }
    constexpr void setShowDialog(bool v) { put(14, 1, v); }

    friend bool operator==(const AddOptions&, const AddOptions&) = default;

  private:
    constexpr void put(unsigned shift, unsigned width, unsigned value) {
        word = static_cast<std::uint16_t>(option_bits::Put(word, shift, width, value));
    }
};

// The Extract option byte; the Extract dialog keeps its own byte in the same layout.
struct ExtractOptions {
    std::uint8_t word = 0x20;

    constexpr bool createDirectory() const { return option_bits::Get(word, 0, 1) != 0; }
    constexpr bool changed() const { return option_bits::Get(word, 1, 1) != 0; }
    constexpr bool changedOrNew() const { return option_bits::Get(word, 2, 1) != 0; }
    // True: always overwrite; false: never.
    constexpr bool overwrite() const { return option_bits::Get(word, 3, 1) != 0; }
    constexpr bool junkPaths() const { return option_bits::Get(word, 4, 1) != 0; }
    // Members dragged out and dropped open the Extract dialog instead of being extracted at once.
    constexpr bool showDialog() const { return option_bits::Get(word, 5, 1) != 0; }

    constexpr void setCreateDirectory(bool v) { put(0, v); }
    constexpr void setChanged(bool v) { put(1, v); }
    constexpr void setChangedOrNew(bool v) { put(2, v); }
    constexpr void setOverwrite(bool v) { put(3, v); }
    constexpr void setJunkPaths(bool v) { put(4, v); }
    constexpr void setShowDialog(bool v) { put(5, v); }

    friend bool operator==(const ExtractOptions&, const ExtractOptions&) = default;

  private:
    constexpr void put(unsigned shift, bool value) {
        word = static_cast<std::uint8_t>(option_bits::Put(word, shift, 1, value));
    }
};

enum class CnrView : std::uint8_t { kDetails = 0, kIcon = 1, kName = 2, kText = 3 };
enum class CnrSort : std::uint8_t { kNone = 0, kName = 1, kLength = 2, kDateTime = 3 };

// The container's view, icons and sorting.
struct ContainerOptions {
    std::uint16_t word = 0x0009;

    // May hold 4 to 7 from a hand-edited profile; the readers decide what those show.
    constexpr CnrView view() const { return CnrView(option_bits::Get(word, 0, 3)); }
    // The details view shows the Icon column.
    constexpr bool showIcons() const { return option_bits::Get(word, 3, 1) != 0; }
    // Icon width and height in pixels; 0 is the system's standard size.
    constexpr int iconSize() const { return static_cast<int>(option_bits::Get(word, 4, 7)); }
    constexpr CnrSort sort() const { return CnrSort(option_bits::Get(word, 11, 3)); }

    constexpr void setView(CnrView v) { put(0, 3, static_cast<unsigned>(v)); }
    constexpr void setShowIcons(bool v) { put(3, 1, v); }
    constexpr void setIconSize(int pixels) { put(4, 7, static_cast<unsigned>(pixels)); }
    constexpr void setSort(CnrSort v) { put(11, 3, static_cast<unsigned>(v)); }

    friend bool operator==(const ContainerOptions&, const ContainerOptions&) = default;

  private:
    constexpr void put(unsigned shift, unsigned width, unsigned value) {
        word = static_cast<std::uint16_t>(option_bits::Put(word, shift, width, value));
    }
};

// Field names follow the profile keys (Main_x is main.x, szWork is work, Add is add ...).
struct SettingsRecord {
    WindowPlace main{30, 100, 550, 300};
    WindowPlace view1{0, 240, 320, 240};
    WindowPlace view2{320, 240, 320, 240};
    WindowPlace comment{320, 0, 320, 240};

    // Presentation font names: point size, ".", face name.
    std::string statuslineFont = "8.Helv";
    std::string listboxFont = "8.Helv";
    std::string viewer1TextFont = "10.System Monospaced";
    std::string viewer1ListboxFont = "8.Courier";
    std::string viewer2TextFont = "10.System Monospaced";
    std::string viewer2ListboxFont = "8.Courier";
    std::string commentTextFont = "10.System Monospaced";

    std::string work;    // "Default Load Path": the Open dialog's first folder
    std::string source;  // "Default Add Path": the Add dialog's first folder
    std::string target;  // the extraction target the Extract dialog offers

    AddOptions add;
    ExtractOptions extract;
    ContainerOptions container;

    friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

// The one record the whole program reads; set up by LoadSettings at the main window's creation.
// Unlocked by design: the main thread writes it, other threads only read single fields.
SettingsRecord& ProgramSettings();

// The application name under which every key is kept.
inline constexpr const char* kSettingsApplication = "Kelvo";

// The profile's name. With an "-i" folder: that folder as given + "/kelvo.ini" (not tested or
// completed here; SaveSettings makes the folder when it is missing). Otherwise <stem>.INI, where
// <stem> is the program's file name without its last
// ".suffix": beside the program when its folder is writable, else in the user's configuration
// folder + "/kelvo/", which is created (0700) when missing.
std::string SettingsFilePath(const std::string& iniDir);
// The same for a given program path (QueryExecutablePath() in the program).
std::string SettingsFilePath(const std::string& iniDir, const std::string& programPath);

// Reads every key present into `record`; a missing key leaves its field as it was. A numeric
// key's stored bytes replace the field's bytes from the lowest up (a shorter value replaces only
// the low bytes, a longer one is cut to the field's width); values are not range-checked. False,
// with `record` untouched, when the file does not exist or cannot be opened.
bool LoadSettings(SettingsRecord& record, const std::string& iniPath);

// The window groups SaveSettings writes; paths and option words are always written.
struct SaveGroups {
    bool main = false;
    bool viewer1 = false;
    bool viewer2 = false;
    bool comment = false;
    static constexpr SaveGroups all() { return {true, true, true, true}; }
};

// Writes the flagged groups and the paths and option words. The profile's folder is made (with
// its parents, mode 0700) when it is missing. While the profile cannot be opened or a write
// fails, asks `askRetry` (true: try again); false when the user gave up. A failed write leaves
// the file as the last good write made it.
bool SaveSettings(const SettingsRecord& record, const std::string& iniPath, SaveGroups groups,
                  const std::function<bool()>& askRetry);

// How the start-up found the profile.
enum class SettingsStart {
    kRead,
    kReadInPart,  // some lines of the file could not be read: their settings keep the defaults
    kCreated,     // there was none: one was written with every key (or the user gave up)
    kUnreadable,  // a file is there but cannot be read: defaults, and the file is left alone
};

// The start-up sequence: LoadSettings, and when there is no profile, SaveSettings of every
// group, which creates the file with every key.
SettingsStart LoadOrCreateSettings(SettingsRecord& record, const std::string& iniPath,
                                   const std::function<bool()>& askRetry);

}  // namespace kelvo
