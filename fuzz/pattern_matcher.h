// A matcher of our own for the wildcard rules the archivers apply to member names: `*` any run
// of characters (a "/" too), `?` any one character, `[...]` one of a set with ranges and a
// leading `!` or `^` to negate (a "[" never closed matches nothing), and a backslash that makes
// the next character plain.
#pragma once

#include <cstddef>
#include <string_view>

namespace kelvo::fuzz {

namespace detail {

// At `p` just after a "[": whether `c` is in the set, and where the set ends (after its "]").
// A set without its "]" matches nothing.
inline bool InSet(std::string_view pattern, std::size_t& p, char c, bool& isSet) {
    std::size_t i = p;
    bool negate = false;
    if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
        negate = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    while (i < pattern.size() && (pattern[i] != ']' || first)) {
        first = false;
        char low = pattern[i];
        if (low == '\\' && i + 1 < pattern.size()) {
            low = pattern[++i];
        }
        char high = low;
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            i += 2;
            high = pattern[i];
            if (high == '\\' && i + 1 < pattern.size()) {
                high = pattern[++i];
            }
        }
        const auto u = static_cast<unsigned char>(c);
        found = found ||
                (static_cast<unsigned char>(low) <= u && u <= static_cast<unsigned char>(high));
        ++i;
    }
    if (i >= pattern.size()) {
        isSet = false;
        return false;
    }
    isSet = true;
    p = i + 1;
    return found != negate;
}

}  // namespace detail

inline bool Matches(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::string_view::npos;  // the last "*" seen, to try longer runs
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size()) {
            const char c = pattern[p];
            if (c == '*') {
                starP = ++p;
                starN = n;
                continue;
            }
            if (c == '?') {
                ++p;
                ++n;
                continue;
            }
            if (c == '[') {
                std::size_t after = p + 1;
                bool isSet = false;
                const bool in = detail::InSet(pattern, after, name[n], isSet);
                if (!isSet) {
                    return false;
                }
                if (in) {
                    p = after;
                    ++n;
                    continue;
                }
            } else {
                std::size_t at = p;
                if (c == '\\' && p + 1 < pattern.size()) {
                    at = p + 1;
                }
                if (pattern[at] == name[n]) {
                    p = at + 1;
                    ++n;
                    continue;
                }
            }
        }
        if (starP == std::string_view::npos) {
            return false;
        }
        p = starP;
        n = ++starN;
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace kelvo::fuzz
