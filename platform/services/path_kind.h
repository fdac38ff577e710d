// What a path names, so that a caller can keep a program off what it cannot read as a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

enum class PathKind {
    Missing,  // nothing there, or not reachable
    File,     // an ordinary file
    Folder,
    Special,  // a device, a named pipe or a socket
};

// Symbolic links followed.
PathKind QueryPathKind(const std::string& path);

// Enough to tell that a file was changed or replaced since.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// Symbolic links followed; nothing when the path names nothing reachable.
std::optional<FileStamp> QueryFileStamp(const std::string& path);

}  // namespace kelvo
