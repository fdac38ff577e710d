/*
 * Tells what a path names by calling stat with links followed, and takes a stamp of device, inode,
 * size and modification time for telling later whether a file changed.
 */
#include "platform/services/path_kind.h"

#include <sys/stat.h>

namespace kelvo {

PathKind QueryPathKind(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        return PathKind::Missing;
    }
    if (S_ISREG(st.st_mode)) {
        return PathKind::File;
    }
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Special;
}

std::optional<FileStamp> QueryFileStamp(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    // Modification time in nanoseconds: 2 seconds and 5 nanoseconds give 2000000005.
    return FileStamp{
        static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::uint64_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace kelvo
