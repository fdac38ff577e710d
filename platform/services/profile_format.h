// The text form of a profile: a readable INI file whose values keep their exact bytes, and the
// edits on it that leave every line the reader did not write untouched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

using ProfileBytes = std::vector<std::uint8_t>;

enum class ProfileLineKind { kOther, kApplication, kEntry };

struct ProfileLine {
    ProfileLineKind kind = ProfileLineKind::kOther;
    std::string text;    // written back as is, so untouched lines keep their exact form
    std::string name;    // application name (kApplication) or key (kEntry)
    ProfileBytes value;  // kEntry only
};

// Escapes bytes into the quoted form's body: \" \\ \n \t \r and \xHH for control bytes and
// bytes that are not valid UTF-8; valid UTF-8 stays as is.
std::string EscapeProfileText(std::string_view bytes);

// Parses a quoted string starting at text[pos] == '"'; on success pos is just past the closing
// quote.
std::optional<std::string> ParseQuotedProfileText(std::string_view text, std::size_t& pos);

std::string FormatProfileName(std::string_view name);
// Text-shaped values (one trailing zero, no other) become "text" when writtenAsText or when they
// are not 1, 2 or 4 bytes long; 1, 2, 4 byte values become u8/u16/u32; the rest hex.
std::string FormatProfileValue(const ProfileBytes& value, bool writtenAsText);
std::optional<ProfileBytes> ParseProfileValue(std::string_view text);

ProfileLine ParseProfileLine(std::string_view line);

class ProfileDocument {
  public:
    static ProfileDocument Parse(std::string_view text);
    std::string Format() const;

    const ProfileBytes* Find(std::string_view app, std::string_view key) const;
    std::vector<std::string> Applications() const;
    std::vector<std::string> Keys(std::string_view app) const;

    void Set(std::string_view app, std::string_view key, const ProfileBytes& value,
             bool writtenAsText);
    // Both return false when there was nothing to delete.
    bool DeleteKey(std::string_view app, std::string_view key);
    bool DeleteApplication(std::string_view app);

    const std::vector<ProfileLine>& Lines() const { return lines_; }

    // Lines that are neither blank, a comment, an application nor an entry within one.
    std::size_t UnreadableLines() const;

  private:
    std::vector<ProfileLine> lines_;
};

}  // namespace kelvo
