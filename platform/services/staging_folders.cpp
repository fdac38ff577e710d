/*
 * Creates, names and removes per-process staging folders under a parent directory. Each folder's
 * name carries the creating process id and a counter, so OwnerOf can read the owner back from a
 * listing. RemoveWhere walks the parent and removes real folders whose owner passes a predicate;
 * the own-folder and stale-folder removals supply that predicate.
 */
#include "platform/services/staging_folders.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace kelvo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "kelvo-staging-";

// The process id in a staging folder's name, or 0 when the name is not one of ours.
pid_t OwnerOf(std::string_view name) {
    // Zero is returned for any name that does not match the pattern.
    if (name.substr(0, kPrefix.size()) != kPrefix)
        return 0;
    name.remove_prefix(kPrefix.size());
    pid_t pid = 0;
    // from_chars accepts a leading minus for the signed pid_t, so the pid <= 0 test is needed. For
    // example "kelvo-staging-123-4" gives 123, "kelvo-staging-123" gives 0 because no '-' follows,
    // and "kelvo-staging--4-1" parses -4 and gives 0.
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc{} || end == name.data() || end == name.data() + name.size() ||
        *end != '-' || pid <= 0) {
        return 0;
    }
    return pid;
}

bool IsRunning(pid_t pid) {
    // Signal 0 only checks that the process exists. EPERM means it exists but belongs to another
    // user, so it still counts as running.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

template <typename Predicate>
void RemoveWhere(const std::string& parent, Predicate removable) {
    std::error_code error;
    // When the parent cannot be listed, the error form yields an empty range and nothing is
    // removed.
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
        const pid_t owner = OwnerOf(entry.path().filename().native());
        // Never follow a link planted under our name: only real folders are ours.
        if (owner == 0 || !entry.is_directory(error) || entry.is_symlink(error))
            continue;
        if (removable(owner))
            fs::remove_all(entry.path(), error);
    }
}

}  // namespace

std::string NewStagingFolder(const std::string& parent) {
    // The counter is shared by every thread, so two calls in one process never try the same name
    // first.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = parent + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-" +
                           std::to_string(++counter);
        // EEXIST moves on to the next counter value, and any other error gives up at once. After
        // 100 names that are taken, the result is empty.
        if (::mkdir(path.c_str(), 0700) == 0)
            return path;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

void RemoveOwnStagingFolders(const std::string& parent) {
    const pid_t self = ::getpid();
    RemoveWhere(parent, [self](pid_t owner) { return owner == self; });
}

void RemoveStaleStagingFolders(const std::string& parent) {
    const pid_t self = ::getpid();
    // A folder whose id now belongs to another running process is kept until that process ends.
    RemoveWhere(parent, [self](pid_t owner) { return owner != self && !IsRunning(owner); });
}

}  // namespace kelvo
