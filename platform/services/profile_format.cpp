/*
 * Reads and writes the profile's INI text while keeping every line of the file. Parse splits the
 * text into ProfileLine records, each holding its original text plus, for a section header or an
 * entry, the parsed name and value bytes; Format joins the texts back, so lines it did not
 * understand survive a rewrite unchanged. Lookups walk the lines in order, tracking the most
 * recent header. Edits build new line text through FormatProfileName and FormatProfileValue,
 * written so that ParseProfileLine reads back the same name and bytes.
 */
#include "platform/services/profile_format.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kelvo {

namespace {

// Upper-case digits are used for output; parsing accepts either case through HexValue.
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    // A trailing '\r' is dropped along with blanks, so files with CRLF line ends parse the same;
    // the line's stored text still keeps it.
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Length of the well-formed UTF-8 sequence starting at s[i], 0 when there is none (overlong
// forms, surrogates and truncated sequences are escaped rather than passed through).
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t len = 0;
    std::uint32_t cp = 0;
    // Lead bytes C0, C1 and F5 to FF fall to the else branch: C0 and C1 could only start overlong
    // two-byte forms, and F5 upward would pass U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Worked: E2 82 AC builds cp 0x2, then 0x82, then 0x20AC and gives length 3; E0 80 80 decodes
    // to 0, below 0x800, and is refused as overlong.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
        return 0;
    }
    return len;
}

bool IsTextShaped(const ProfileBytes& value) {
    // Text-shaped means exactly one zero byte, at the end: {'a', 0} and {0} qualify, {'a', 0, 'b',
    // 0} does not.
    return !value.empty() && value.back() == 0 &&
           std::find(value.begin(), value.end() - 1, 0) == value.end() - 1;
}

bool NeedsQuotes(std::string_view name) {
    // A leading ';', '#' or '[' would make the line read as a comment or header, and blanks at
    // either edge would be trimmed away when parsed.
    if (name.empty() || IsBlank(name.front()) || IsBlank(name.back()) || name.front() == ';' ||
        name.front() == '#' || name.front() == '[') {
        return true;
    }
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        // ']' and '=' end a plain name in headers and entries; quote, backslash and control bytes
        // can only be written as escapes.
        if (c == ']' || c == '=' || c == '"' || c == '\\' || c < 0x20 || c == 0x7F) {
            return true;
        }
        if (c >= 0x80) {
            const std::size_t len = Utf8Length(name, i);
            if (len == 0) {
                return true;
            }
            i += len;
        } else {
            ++i;
        }
    }
    return false;
}

template <typename T>
std::optional<ProfileBytes> ParseNumber(std::string_view digits) {
    std::uint64_t n = 0;
    const auto* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, n);
    // Parsing into 64 bits and then comparing with T's maximum rejects u8:256; from_chars refuses
    // a sign, and ptr != end refuses trailing text such as "12x".
    if (digits.empty() || ec != std::errc() || ptr != end || n > std::numeric_limits<T>::max()) {
        return std::nullopt;
    }
    ProfileBytes bytes(sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // Bytes are stored least significant first: u16:258 gives {0x02, 0x01}.
        bytes[i] = static_cast<std::uint8_t>(n >> (8 * i));
    }
    return bytes;
}

// A name at text[pos]: quoted, or plain up to one of the stop characters (trimmed).
std::optional<std::string> ParseName(std::string_view text, std::size_t& pos,
                                     std::string_view stops) {
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    // A quoted name may contain any stop character; the caller then checks that the expected stop
    // follows.
    if (pos < text.size() && text[pos] == '"') {
        auto name = ParseQuotedProfileText(text, pos);
        while (pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
        return name;
    }
    // A plain name runs to the first stop, and without one the line is not of this shape. Example:
    // "[ Main ]" with pos 1 gives "Main", and pos ends on the ']' at index 7.
    const std::size_t end = text.find_first_of(stops, pos);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = Trim(text.substr(pos, end - pos));
    pos = end;
    if (name.empty()) {
        return std::nullopt;
    }
    return std::string(name);
}

}  // namespace

std::string EscapeProfileText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Valid multi-byte UTF-8 is copied unchanged so readable text stays readable; a stray byte
        // such as 0xFF falls through and becomes \xFF.
        if (c >= 0x80) {
            if (const std::size_t len = Utf8Length(bytes, i); len != 0) {
                out.append(bytes.substr(i, len));
                i += len;
                continue;
            }
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // Remaining control bytes, DEL and every byte of a broken UTF-8 sequence are
                // written as two upper-case hex digits.
                if (c < 0x20 || c >= 0x7F) {
                    out += "\\x";
                    out += kHexDigits[c >> 4];
                    out += kHexDigits[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    return out;
}

std::optional<std::string> ParseQuotedProfileText(std::string_view text, std::size_t& pos) {
    if (pos >= text.size() || text[pos] != '"') {
        return std::nullopt;
    }
    std::string out;
    // pos moves only on success, to just past the closing quote; an unterminated string or an
    // unknown escape returns nothing and leaves pos where it was.
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
            case '"':
            case '\\':
                out += text[i];
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                // Exactly two hex digits must follow \x, in either case; \x4 followed by a quote
                // fails.
                const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
                const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    return std::nullopt;
                }
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string FormatProfileName(std::string_view name) {
    if (!NeedsQuotes(name)) {
        return std::string(name);
    }
    return '"' + EscapeProfileText(name) + '"';
}

std::string FormatProfileValue(const ProfileBytes& value, bool writtenAsText) {
    // Values of 1, 2 or 4 bytes can be written as a number; text-shaped values of those sizes are
    // quoted only when written as text.
    const bool number = value.size() == 1 || value.size() == 2 || value.size() == 4;
    if (IsTextShaped(value) && (writtenAsText || !number)) {
        const std::string_view text(reinterpret_cast<const char*>(value.data()), value.size() - 1);
        // The final zero is left out of the quoted text, and ParseProfileValue adds it back.
        return '"' + EscapeProfileText(text) + '"';
    }
    if (number) {
        std::uint32_t n = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Bytes are read least significant first, matching ParseNumber: {'a', 'b', 'c', 0}
            // written as data gives u32:6513249.
            n |= static_cast<std::uint32_t>(value[i]) << (8 * i);
        }
        const char* prefix = value.size() == 4 ? "u32:" : value.size() == 2 ? "u16:" : "u8:";
        return prefix + std::to_string(n);
    }
    // Everything else, the empty value included, becomes hex digits; an empty value gives "hex:",
    // which parses back to no bytes.
    std::string out = "hex:";
    for (const std::uint8_t b : value) {
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 0xF];
    }
    return out;
}

std::optional<ProfileBytes> ParseProfileValue(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('"')) {
        std::size_t pos = 0;
        const auto body = ParseQuotedProfileText(text, pos);
        // Nothing may follow the closing quote except the blanks Trim has already removed.
        if (!body || pos != text.size()) {
            return std::nullopt;
        }
        ProfileBytes bytes(body->begin(), body->end());
        bytes.push_back(0);
        return bytes;
    }
    if (text.starts_with("u32:")) {
        return ParseNumber<std::uint32_t>(text.substr(4));
    }
    if (text.starts_with("u16:")) {
        return ParseNumber<std::uint16_t>(text.substr(4));
    }
    if (text.starts_with("u8:")) {
        return ParseNumber<std::uint8_t>(text.substr(3));
    }
    if (text.starts_with("hex:")) {
        const std::string_view digits = text.substr(4);
        if (digits.size() % 2 != 0) {
            return std::nullopt;
        }
        ProfileBytes bytes;
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            const int hi = HexValue(digits[i]);
            const int lo = HexValue(digits[i + 1]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        }
        return bytes;
    }
    // An unknown form makes the entry unreadable, and its line is then kept only as text.
    return std::nullopt;
}

ProfileLine ParseProfileLine(std::string_view line) {
    ProfileLine result;
    // The raw line is kept in every result, so Format can write it back exactly as it was read.
    result.text = std::string(line);
    const std::string_view body = Trim(line);
    if (body.empty() || body.front() == ';' || body.front() == '#') {
        return result;
    }
    std::size_t pos = 0;
    if (body.front() == '[') {
        pos = 1;
        auto name = ParseName(body, pos, "]");
        // The ']' must be the last character of the trimmed line: "[Main] x" is not a header.
        if (name && pos + 1 == body.size() && body[pos] == ']') {
            result.kind = ProfileLineKind::kApplication;
            result.name = std::move(*name);
        }
        return result;
    }
    auto key = ParseName(body, pos, "=");
    // A line with no '=' after its key, or whose value does not parse, stays unreadable rather
    // than being guessed at.
    if (!key || pos >= body.size() || body[pos] != '=') {
        return result;
    }
    auto value = ParseProfileValue(body.substr(pos + 1));
    if (!value) {
        return result;
    }
    result.kind = ProfileLineKind::kEntry;
    result.name = std::move(*key);
    result.value = std::move(*value);
    return result;
}

ProfileDocument ProfileDocument::Parse(std::string_view text) {
    ProfileDocument doc;
    bool inApplication = false;
    while (!text.empty()) {
        // Lines are split on '\n' only; a final '\n' adds no empty line, and Format ends every
        // line with '\n', so "a\nb" comes back as "a\nb\n".
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ProfileLine parsed = ParseProfileLine(line);
        // Once any header is seen every later entry counts, since each lookup assigns entries to
        // the most recent header.
        if (parsed.kind == ProfileLineKind::kApplication) {
            inApplication = true;
        } else if (parsed.kind == ProfileLineKind::kEntry && !inApplication) {
            // A key before any application belongs to none: keep it as text only.
            parsed.kind = ProfileLineKind::kOther;
        }
        doc.lines_.push_back(std::move(parsed));
    }
    return doc;
}

std::size_t ProfileDocument::UnreadableLines() const {
    std::size_t count = 0;
    for (const ProfileLine& line : lines_) {
        const std::string_view body = Trim(line.text);
        // Blank lines and comments are kOther as well, so they are left out here; what remains are
        // lines that failed to parse, such as a key before any section or a value of unknown form.
        count += line.kind == ProfileLineKind::kOther && !body.empty() && body.front() != ';' &&
                 body.front() != '#';
    }
    return count;
}

std::string ProfileDocument::Format() const {
    std::string out;
    for (const ProfileLine& line : lines_) {
        out += line.text;
        out += '\n';
    }
    return out;
}

const ProfileBytes* ProfileDocument::Find(std::string_view app, std::string_view key) const {
    const std::string* current = nullptr;
    for (const ProfileLine& line : lines_) {
        if (line.kind == ProfileLineKind::kApplication) {
            // An application name may head several sections; Find returns the first matching entry
            // in any of them.
            current = &line.name;
        } else if (line.kind == ProfileLineKind::kEntry && current != nullptr && *current == app &&
                   line.name == key) {
            return &line.value;
        }
    }
    return nullptr;
}

std::vector<std::string> ProfileDocument::Applications() const {
    std::vector<std::string> apps;
    const std::string* current = nullptr;
    for (const ProfileLine& line : lines_) {
        if (line.kind == ProfileLineKind::kApplication) {
            current = &line.name;
        } else if (line.kind == ProfileLineKind::kEntry && current != nullptr &&
                   std::find(apps.begin(), apps.end(), *current) == apps.end()) {
            apps.push_back(*current);
        }
    }
    return apps;
}

std::vector<std::string> ProfileDocument::Keys(std::string_view app) const {
    std::vector<std::string> keys;
    const std::string* current = nullptr;
    for (const ProfileLine& line : lines_) {
        if (line.kind == ProfileLineKind::kApplication) {
            current = &line.name;
        } else if (line.kind == ProfileLineKind::kEntry && current != nullptr && *current == app &&
                   std::find(keys.begin(), keys.end(), line.name) == keys.end()) {
            keys.push_back(line.name);
        }
    }
    return keys;
}

void ProfileDocument::Set(std::string_view app, std::string_view key, const ProfileBytes& value,
                          bool writtenAsText) {
    ProfileLine entry;
    entry.kind = ProfileLineKind::kEntry;
    entry.name = std::string(key);
    entry.value = value;
    entry.text = FormatProfileName(key) + " = " + FormatProfileValue(value, writtenAsText);

    // Replace the first entry in place; else add after the last entry of the application's first
    // section; else start a new section at the end.
    const std::string* current = nullptr;
    std::size_t section = lines_.size();
    std::size_t insertAt = lines_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        ProfileLine& line = lines_[i];
        if (line.kind == ProfileLineKind::kApplication) {
            current = &line.name;
            // Only the first section with this name receives new keys; later sections with the
            // same name can still have entries replaced above.
            if (section == lines_.size() && line.name == app) {
                section = i;
                insertAt = i + 1;
            }
        } else if (line.kind == ProfileLineKind::kEntry && current != nullptr && *current == app) {
            if (line.name == key) {
                line = std::move(entry);
                return;
            }
            // Comparing addresses tells the first section apart from a later one of the same name;
            // new keys go after that section's last entry, or just after its header when it has
            // none.
            if (section != lines_.size() && current == &lines_[section].name) {
                insertAt = i + 1;
            }
        }
    }
    if (section != lines_.size()) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
        return;
    }
    // A blank line separates the new section from what came before, unless the file already ends
    // with a blank line.
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) {
        lines_.push_back(ProfileLine{});
    }
    ProfileLine header;
    header.kind = ProfileLineKind::kApplication;
    header.name = std::string(app);
    header.text = '[' + FormatProfileName(app) + ']';
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(entry));
}

bool ProfileDocument::DeleteKey(std::string_view app, std::string_view key) {
    bool deleted = false;
    const std::string* current = nullptr;
    // Every entry with this key in every section of the name is removed, so a duplicate cannot
    // resurface after the delete.
    for (std::size_t i = 0; i < lines_.size();) {
        const ProfileLine& line = lines_[i];
        if (line.kind == ProfileLineKind::kApplication) {
            current = &line.name;
        } else if (line.kind == ProfileLineKind::kEntry && current != nullptr && *current == app &&
                   line.name == key) {
            // Erasing at i leaves earlier elements in place, so current, which points at an
            // earlier header, stays valid; i is not advanced because the next line has moved into
            // slot i.
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            deleted = true;
            continue;
        }
        ++i;
    }
    // An application without keys is gone; its header would only mislead a reader.
    if (deleted && Keys(app).empty()) {
        DeleteApplication(app);
    }
    return deleted;
}

bool ProfileDocument::DeleteApplication(std::string_view app) {
    bool hadKeys = false;
    for (;;) {
        auto isHeader = [&](const ProfileLine& l) {
            return l.kind == ProfileLineKind::kApplication && l.name == app;
        };
        const auto header = std::find_if(lines_.begin(), lines_.end(), isHeader);
        if (header == lines_.end()) {
            // Returns whether any entry was removed; sections holding only a header are erased too
            // but count as no change.
            return hadKeys;
        }
        // Lines after the section's last key (comments, blanks) usually introduce what follows,
        // so they stay.
        auto end = header + 1;
        // Scanning stops at the next header of any name; comments between the header and its last
        // entry go with the section.
        for (auto it = header + 1; it != lines_.end() && it->kind != ProfileLineKind::kApplication;
             ++it) {
            if (it->kind == ProfileLineKind::kEntry) {
                end = it + 1;
                hadKeys = true;
            }
        }
        // The outer loop repeats until no header of this name is left, removing each of its
        // sections in turn.
        lines_.erase(header, end);
    }
}

}  // namespace kelvo
