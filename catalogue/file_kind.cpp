/*
 * Maps a member name to one of the icon slots. A trailing "/" marks a directory. Otherwise the
 * name's end is compared, with ASCII letters folded to upper case, against the extensions in
 * kEndings, taken in table order. A name that matches none gives Other.
 */
#include "catalogue/file_kind.h"

#include <array>
#include <cstddef>

namespace kelvo {
namespace {

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only `name` is folded, so `upperEnding` must already be upper case. For "a.Zip" against ".ZIP",
// start is 5 - 4 = 1 and ".Zip" folds to ".ZIP", which matches.
bool EndsWithUpper(std::string_view name, std::string_view upperEnding) {
    if (name.size() < upperEnding.size()) {
        return false;
    }
    const std::size_t start = name.size() - upperEnding.size();
    for (std::size_t i = 0; i < upperEnding.size(); ++i) {
        if (UpperAscii(name[start + i]) != upperEnding[i]) {
            return false;
        }
    }
    return true;
}

// An extension in upper case, and the icon slot it selects.
struct Ending {
    std::string_view upper;
    FileKind kind;
};

// Tried in this order; the first ending that matches decides.
constexpr std::array<Ending, 17> kEndings{{
    {".ZIP", FileKind::Archive},
    {".INF", FileKind::Inf},
    {".CMD", FileKind::Cmd},
    {".EXE", FileKind::Exe},
    {".MET", FileKind::Image},
    {".BMP", FileKind::Image},
    {".GIF", FileKind::Image},
    {".PCX", FileKind::Image},
    {".WMF", FileKind::Image},
    {".TIF", FileKind::Image},
    {".JPG", FileKind::Image},
    {".PIC", FileKind::Image},
    {".TGA", FileKind::Image},
    {".ICO", FileKind::Icon},
    {".HTM", FileKind::Html},
    {".HTML", FileKind::Html},
    {".TXT", FileKind::Text},
}};

}  // namespace

// An empty name is neither a directory nor long enough for any ending, so it gives Other.
FileKind FileKindOf(std::string_view name) {
    if (!name.empty() && name.back() == '/') {
        return FileKind::Directory;
    }
    for (const Ending& ending : kEndings) {
        if (EndsWithUpper(name, ending.upper)) {
            return ending.kind;
        }
    }
    return FileKind::Other;
}

}  // namespace kelvo
