// The one table of the profile's keys: each key's name, the record field it holds and the group
// that decides when it is written. Loading, saving and the settings pages all read it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "settings/settings_record.h"

namespace kelvo {

// Window groups are written only when asked for; the paths and option words always are.
enum class SettingsGroup : std::uint8_t { kMain, kViewer1, kViewer2, kComment, kAlways };

// A key's field, by the field's type: the stored form follows from it (numbers as their
// little-endian bytes, texts as zero-terminated strings).
using SettingsField =
    std::variant<std::int32_t& (*)(SettingsRecord&), std::uint16_t& (*)(SettingsRecord&),
                 std::uint8_t& (*)(SettingsRecord&), std::string& (*)(SettingsRecord&)>;

struct SettingsKey {
    const char* name;
    SettingsGroup group;
    SettingsField field;
};

// Every key, in the order a full save writes them.
std::span<const SettingsKey> SettingsKeys();

// True when `groups` asks for the keys of `group`.
bool GroupIsSaved(SettingsGroup group, const SaveGroups& groups);

}  // namespace kelvo
