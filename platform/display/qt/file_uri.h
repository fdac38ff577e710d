// Local file URIs as drop targets write them, turned back into paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo::qt {

// The path of a "file:" URI, percent-decoded to the file name's own bytes. A URI of another
// scheme, of another host than empty, "localhost" or `localHost`, or with a broken escape or an
// encoded NUL gives nothing.
std::optional<std::string> LocalPathOfFileUri(std::string_view uri, std::string_view localHost);

// The folder that holds the file a "file:" URI names ("/" for a file at the root).
std::optional<std::string> FolderOfFileUri(std::string_view uri, std::string_view localHost);

}  // namespace kelvo::qt
