/*
 * Answers where the program may keep files on Linux: it splits a program's path into folder and
 * stem, tests folders for write access and private ownership, creates private files and chains of
 * folders, and picks the per-user configuration and runtime folders. The per-user lookups read the
 * environment first, then fall back to the password database or to a folder under /tmp that is
 * created and then checked with lstat, so a name placed there by another user is refused.
 */
#include "platform/services/places.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace kelvo {

namespace {

std::string AbsoluteEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // Relative values are ignored: they would depend on the current directory.
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return value;
}

// Compares with the effective user id, so a folder counts as owned only by the identity the
// process currently runs as.
bool IsOwnedDirectory(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

std::string ProgramDirectory(const std::string& programPath) {
    const auto slash = programPath.find_last_of('/');
    if (slash == std::string::npos) {
        return {};
    }
    // A slash at index 0 means the program sits at the root: "/kelvo" gives "/", while "bin/kelvo"
    // gives "bin".
    return slash == 0 ? "/" : programPath.substr(0, slash);
}

std::string ProgramFileStem(const std::string& programPath) {
    const auto slash = programPath.find_last_of('/');
    std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    // dot > 0 keeps a leading dot as part of the name: ".kelvo" stays whole, while "a.tar.gz"
    // becomes "a.tar".
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    return name.empty() ? "kelvo" : name;
}

bool IsWritableDirectory(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return false;
    }
    // Creating a file needs both write and search permission on the folder.
    return ::access(path.c_str(), W_OK | X_OK) == 0;
}

int CurrentProcessId() {
    return static_cast<int>(::getpid());
}

bool IsPrivateWritableDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && IsOwnedDirectory(st) &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && IsWritableDirectory(path);
}

bool CreatePrivateFile(const std::string& path) {
    // The old name is removed first so that O_EXCL below can succeed; a name that is already
    // missing (ENOENT) is not an error.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return false;
    }
    // O_EXCL with O_NOFOLLOW: a name someone placed again after the unlink makes this fail
    // instead of writing where it points.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool MakeDirectories(const std::string& path, unsigned mode) {
    if (path.empty()) {
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode);
    }
    std::size_t at = 0;
    while (true) {
        // Each pass creates one more prefix ending before the next slash, and searching from at +
        // 1 skips a leading slash: for "/a/b" the parts are "/a" and then "/a/b". EEXIST from a
        // part already there is accepted.
        at = path.find('/', at + 1);
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            return false;
        }
        if (at == std::string::npos) {
            break;
        }
    }
    // A part that exists as a plain file also gives EEXIST, so this final stat decides whether the
    // result really is a directory.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string UserConfigDirectory() {
    if (std::string config = AbsoluteEnvironment("XDG_CONFIG_HOME"); !config.empty()) {
        return config;
    }
    std::string home = AbsoluteEnvironment("HOME");
    if (home.empty()) {
        // No HOME (a service or a stripped environment): the password database knows it.
        const struct passwd* entry = ::getpwuid(::geteuid());
        if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') {
            return {};
        }
        home = entry->pw_dir;
    }
    // A trailing slash is dropped so "/home/u/" gives "/home/u/.config"; a bare "/" is kept and
    // gives "//.config".
    if (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    return home + "/.config";
}

std::string UserRuntimeDirectory() {
    if (std::string runtime = AbsoluteEnvironment("XDG_RUNTIME_DIR"); !runtime.empty()) {
        struct stat st {};
        if (::stat(runtime.c_str(), &st) == 0 && IsOwnedDirectory(st) &&
            IsWritableDirectory(runtime)) {
            return runtime;
        }
    }
    const std::string own = "/tmp/kelvo-" + std::to_string(::geteuid());
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // Someone else may have made the name first, as a folder or a link: never use theirs.
    struct stat st {};
    if (::lstat(own.c_str(), &st) != 0 || !IsOwnedDirectory(st)) {
        return {};
    }
    // mkdir's 0700 is reduced by the umask, and a folder that already existed keeps whatever mode
    // it had, so the mode is checked and forced back to 0700.
    if ((st.st_mode & 07777) != 0700 && ::chmod(own.c_str(), 0700) != 0) {
        return {};
    }
    return own;
}

}  // namespace kelvo
