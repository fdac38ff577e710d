// unzip lists a control character in a member's name in caret form ("^J" for a line feed, "^I"
// for a tab), so a listed name holding "^" and a letter may stand for itself or for a name with
// control characters; an archive may even hold both. Before acting on a member, its listed name
// is turned back into the one name it stands for, or the member is left alone.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// More caret pairs than this in one name are not tried one by one (2^n names).
inline constexpr std::size_t kMostCaretReadings = 4;

// True when `shown` holds "^" followed by a character that unzip writes for a control character.
bool HoldsCaretForm(std::string_view shown);

// Every name that unzip would list as `shown`, the name itself first; empty when there are more
// than kMostCaretReadings caret pairs.
std::vector<std::string> NameReadings(std::string_view shown);

// Whether the archive holds a member named exactly `name`.
using MemberExists = std::function<bool(const std::string& name)>;

// The name of the one member listed as `shown`. `listedOnce` says that no other member of the
// archive is listed under the same name. Empty when it cannot be told: the listing shows the name
// more than once, or no reading of it is a member (the archive changed since it was listed).
std::optional<std::string> MemberNameOf(std::string_view shown, bool listedOnce,
                                        const MemberExists& exists);

// Asks unzip whether `archive` (a path, never quoted) holds a member named exactly `name`.
bool ArchiveHoldsMember(const std::string& archive, const std::string& name);

// The names of a set of listed members, made exact, and the listed names that could not be.
struct ExactMemberNames {
    std::vector<std::string> names;
    std::vector<std::string> unclear;
};

// Every listed name of the archive; asked for only when a name acted on holds a caret form.
using ListedNames = std::function<std::vector<std::string>()>;

// `shown`: the listed names acted on, in order.
ExactMemberNames ExactNamesOf(const std::vector<std::string>& shown, const ListedNames& listing,
                              const MemberExists& exists);

}  // namespace kelvo
