/*
 * Turns "file:" URIs written by drop targets back into local paths. The scheme is matched without
 * case, any query or fragment is cut, and an authority is accepted only when it is empty,
 * "localhost" or the given host name. The remaining path is percent-decoded; FolderOfFileUri then
 * cuts it back to the folder that holds it.
 */
#include "platform/display/qt/file_uri.h"

#include <algorithm>
#include <cctype>

namespace kelvo::qt {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The value of one hexadecimal digit, or -1 for any other character.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A '%' needs two more characters: "ab%4" at its end fails here.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        // "%00" is refused along with broken escapes, so a decoded name never holds a NUL.
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace

std::optional<std::string> LocalPathOfFileUri(std::string_view uri, std::string_view localHost) {
    constexpr std::string_view scheme = "file:";
    if (uri.size() < scheme.size() || !EqualIgnoringCase(uri.substr(0, scheme.size()), scheme))
        return std::nullopt;
    std::string_view rest = uri.substr(scheme.size());
    // A query or fragment is no part of a file's name (targets encode '?' and '#' in names).
    rest = rest.substr(0, std::min(rest.find('?'), rest.find('#')));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !EqualIgnoringCase(host, "localhost") &&
            !(!localHost.empty() && EqualIgnoringCase(host, localHost)))
            return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/'))
        return std::nullopt;
    return PercentDecoded(rest);
}

std::optional<std::string> FolderOfFileUri(std::string_view uri, std::string_view localHost) {
    std::optional<std::string> path = LocalPathOfFileUri(uri, localHost);
    if (!path)
        return std::nullopt;
    // The path always starts with '/', so a slash is always found. "/home/a/x.zip" gives
    // "/home/a"; "/x.zip" has its slash at 0 and gives "/".
    const std::size_t slash = path->find_last_of('/');
    path->resize(slash == 0 ? 1 : slash);
    return path;
}

}  // namespace kelvo::qt
