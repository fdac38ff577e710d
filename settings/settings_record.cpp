#include "settings/settings_record.h"

#include <array>
#include <cstddef>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/platform.h"
#include "platform/services/places.h"
#include "settings/settings_keys.h"

namespace kelvo {

namespace {

// Little-endian bytes, the form every numeric key is stored in.
template <typename T>
std::array<std::uint8_t, sizeof(T)> ToBytes(T value) {
    std::array<std::uint8_t, sizeof(T)> bytes{};
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(bits & 0xFF);
        bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
    }
    return bytes;
}

template <typename T>
T FromBytes(const std::array<std::uint8_t, sizeof(T)>& bytes) {
    std::make_unsigned_t<T> bits = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        bits = static_cast<std::make_unsigned_t<T>>((bits << 8) | bytes[i]);
    }
    return static_cast<T>(bits);
}

// The stored bytes go over the field's own, so a missing key, or a shorter value's high bytes,
// keep what the field held.
template <typename T>
void ReadNumber(HINI hini, const char* key, T& field) {
    auto bytes = ToBytes(field);
    ULONG size = static_cast<ULONG>(bytes.size());
    PrfQueryProfileData(hini, kSettingsApplication, key, bytes.data(), &size);
    field = FromBytes<T>(bytes);
}

void ReadText(HINI hini, const char* key, std::string& field) {
    ULONG size = 0;
    if (!PrfQueryProfileSize(hini, kSettingsApplication, key, &size)) {
        return;
    }
    // Room for the whole value: names and paths are never cut.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    const ULONG written = PrfQueryProfileString(hini, kSettingsApplication, key, nullptr,
                                                buffer.data(), static_cast<ULONG>(buffer.size()));
    if (written > 0) {
        field.assign(buffer.data());
    }
}

template <typename T>
bool WriteNumber(HINI hini, const char* key, T value) {
    const auto bytes = ToBytes(value);
    return PrfWriteProfileData(hini, kSettingsApplication, key, bytes.data(),
                               static_cast<ULONG>(bytes.size())) != FALSE;
}

bool WriteText(HINI hini, const char* key, const std::string& text) {
    return PrfWriteProfileString(hini, kSettingsApplication, key, text.c_str()) != FALSE;
}

void ReadKey(HINI hini, const SettingsKey& key, SettingsRecord& record) {
    std::visit(
        [&](auto field) {
            auto& value = field(record);
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                ReadText(hini, key.name, value);
            } else {
                ReadNumber(hini, key.name, value);
            }
        },
        key.field);
}

bool WriteKey(HINI hini, const SettingsKey& key, SettingsRecord& record) {
    return std::visit(
        [&](auto field) {
            const auto& value = field(record);
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                return WriteText(hini, key.name, value);
            } else {
                return WriteNumber(hini, key.name, value);
            }
        },
        key.field);
}

// Every key of the groups asked for; false at the first write that failed (each write replaces
// the file whole or not at all, so the file is never left broken).
bool WriteGroups(HINI hini, const SettingsRecord& record, const SaveGroups& groups) {
    // The table's accessors reach into a changeable record: they read a copy.
    SettingsRecord values = record;
    for (const SettingsKey& key : SettingsKeys()) {
        if (GroupIsSaved(key.group, groups) && !WriteKey(hini, key, values)) {
            return false;
        }
    }
    return true;
}

bool FileExists(const std::string& path) {
    FILESTATUS3 info;
    return DosQueryPathInfo(path.c_str(), FIL_STANDARD, &info, sizeof info) == NO_ERROR;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

}  // namespace

SettingsRecord& ProgramSettings() {
    static SettingsRecord record;
    return record;
}

std::string SettingsFilePath(const std::string& iniDir) {
    return SettingsFilePath(iniDir, QueryExecutablePath());
}

std::string SettingsFilePath(const std::string& iniDir, const std::string& programPath) {
    if (!iniDir.empty()) {
        return iniDir + "/kelvo.ini";
    }
    const std::string name = ProgramFileStem(programPath) + ".INI";
    const std::string programDir = ProgramDirectory(programPath);
    if (IsWritableDirectory(programDir)) {
        return JoinPath(programDir, name);
    }
    const std::string userDir = UserConfigDirectory();
    if (userDir.empty()) {
        // Nowhere else to go; the failed open for writing then asks the user.
        return JoinPath(programDir, name);
    }
    // A failed creation shows later, when the profile cannot be opened for writing.
    const std::string configDir = JoinPath(userDir, "kelvo");
    MakeDirectories(configDir, 0700);
    return JoinPath(configDir, name);
}

namespace {

// LoadSettings, telling also how many lines of the file could not be read.
bool ReadSettings(SettingsRecord& record, const std::string& iniPath, ULONG& unreadableLines) {
    unreadableLines = 0;
    if (!FileExists(iniPath)) {
        return false;
    }
    const HINI hini = PrfOpenProfile(NULLHANDLE, iniPath.c_str());
    if (hini == NULLHANDLE) {
        return false;
    }
    for (const SettingsKey& key : SettingsKeys()) {
        ReadKey(hini, key, record);
    }
    unreadableLines = PrfQueryUnreadableLines(hini);
    PrfCloseProfile(hini);
    DosError(FERR_ENABLEHARDERR);
    return true;
}

}  // namespace

bool LoadSettings(SettingsRecord& record, const std::string& iniPath) {
    ULONG unreadableLines = 0;
    return ReadSettings(record, iniPath, unreadableLines);
}

bool SaveSettings(const SettingsRecord& record, const std::string& iniPath, SaveGroups groups,
                  const std::function<bool()>& askRetry) {
    DosError(FERR_DISABLEHARDERR);
    // A missing folder is made first, private to the user, as desktop programs make their
    // configuration folders; the user is asked only when it cannot be made or written.
    auto open = [&iniPath] {
        if (const std::size_t slash = iniPath.rfind('/'); slash != std::string::npos && slash > 0) {
            MakeDirectories(iniPath.substr(0, slash), 0700);
        }
        return PrfOpenProfile(NULLHANDLE, iniPath.c_str());
    };
    // The profile cannot be opened, or a write failed: the user may try again.
    for (;;) {
        const HINI hini = open();
        if (hini != NULLHANDLE) {
            const bool written = WriteGroups(hini, record, groups);
            PrfCloseProfile(hini);
            if (written) {
                DosError(FERR_ENABLEHARDERR);
                return true;
            }
        }
        if (!askRetry || !askRetry()) {
            DosError(FERR_ENABLEHARDERR);
            return false;
        }
    }
}

SettingsStart LoadOrCreateSettings(SettingsRecord& record, const std::string& iniPath,
                                   const std::function<bool()>& askRetry) {
    ULONG unreadableLines = 0;
    if (ReadSettings(record, iniPath, unreadableLines)) {
        return unreadableLines == 0 ? SettingsStart::kRead : SettingsStart::kReadInPart;
    }
    if (FileExists(iniPath)) {
        return SettingsStart::kUnreadable;  // a file we cannot read is never written over
    }
    SaveSettings(record, iniPath, SaveGroups::all(), askRetry);
    return SettingsStart::kCreated;
}

}  // namespace kelvo
