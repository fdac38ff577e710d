#include "platform/services/shown_text.h"

#include <array>
#include <cstddef>

namespace kelvo {

namespace {

// Code page 437, bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCodePage437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

void AppendUtf8(std::string& out, char16_t code) {
    if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
}

// A byte that begins no valid character stands for itself in code page 437.
void AppendByte(std::string& out, unsigned char byte) {
    AppendUtf8(out, kCodePage437[byte - 0x80]);
}

// The length of the valid UTF-8 character at `s[at]` (a lead byte of 0x80 or more): 0 when it is
// not one, or -1 when the bytes so far begin one but `s` ends before its end.
int CharacterLength(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (at + i >= s.size()) {
            return -1;
        }
        const auto c = static_cast<unsigned char>(s[at + i]);
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (c < min || c > max) {
            return 0;
        }
    }
    return length;
}

// Converts `s`; with `more`, a piece at its end that the next block may complete is left in
// `rest`.
std::string Convert(std::string_view s, bool more, std::string& rest) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\r') {
            if (i + 1 == s.size() && more) {
                break;
            }
            if (i + 1 < s.size() && s[i + 1] == '\n') {
                ++i;  // the LF follows alone
                continue;
            }
            out += '\r';
            ++i;
        } else if (c < 0x80) {
            // Runs of plain ASCII are the common case: copy them at once.
            std::size_t end = i + 1;
            while (end < s.size() && static_cast<unsigned char>(s[end]) < 0x80 && s[end] != '\r') {
                ++end;
            }
            out.append(s.substr(i, end - i));
            i = end;
        } else {
            const int length = CharacterLength(s, i);
            if (length < 0 && more) {
                break;
            }
            if (length > 0) {
                out.append(s.substr(i, static_cast<std::size_t>(length)));
                i += static_cast<std::size_t>(length);
            } else {
                AppendByte(out, c);
                ++i;
            }
        }
    }
    rest.assign(s.substr(i));
    return out;
}

}  // namespace

std::string ShownText::Take(std::string_view block) {
    if (pending_.empty()) {
        return Convert(block, true, pending_);
    }
    std::string joined = pending_ + std::string(block);
    return Convert(joined, true, pending_);
}

std::string ShownText::Finish() {
    std::string rest;
    std::string out = Convert(pending_, false, rest);
    pending_.clear();
    return out;
}

std::string ToShownText(std::string_view bytes) {
    ShownText shown;
    std::string out = shown.Take(bytes);
    out += shown.Finish();
    return out;
}

}  // namespace kelvo
