/*
 * Keeps open profiles in a process-wide handle table and serves the Prf calls from one in-memory
 * ProfileDocument per handle. Opening reads and parses the file once; queries read the document
 * under the profile's own mutex, and every write goes through Modify, which edits a copy, rewrites
 * the whole file through a temporary file and a rename, and adopts the copy only after the rename.
 * The table mutex guards only the map, while each handle's shared_ptr keeps its profile alive for
 * calls already under way when PrfCloseProfile removes it.
 */
#include "platform/services/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/services/profile_format.h"

namespace kelvo {

namespace {

namespace fs = std::filesystem;

struct Profile {
    std::mutex mutex;  // serialises every call on one handle
    std::string path;
    ProfileDocument doc;
};

struct HandleTable {
    std::mutex mutex;
    std::map<HINI, std::shared_ptr<Profile>> profiles;
    // The next handle to try; handles are handed out in rising order and 0 is never given, since 0
    // is the failure result of PrfOpenProfile.
    HINI next = 1;
};

HandleTable& Table() {
    // A function-local static is built on first use, so the table exists before any Prf call
    // whatever the order of static initialisation.
    static HandleTable table;
    return table;
}

// Shared so that a close on another thread cannot free a profile still in use.
std::shared_ptr<Profile> Lookup(HINI hini) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto it = table.profiles.find(hini);
    return it == table.profiles.end() ? nullptr : it->second;
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // fd_ is cleared before closing so the destructor does not close the same descriptor again;
    // true when there was nothing to close.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// A profile is a few kilobytes; a larger file is not one, and reading it would only cost memory.
constexpr off_t kLargestProfile = 1 << 20;

std::optional<std::string> ReadFile(const std::string& path, bool& missing) {
    missing = false;
    // Non-blocking, so that a pipe planted at the name cannot hold the program up.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        // Only a missing name (ENOENT) lets PrfOpenProfile start an empty profile; any other
        // error, such as denied permission, fails the open.
        missing = errno == ENOENT;
        return std::nullopt;
    }
    struct stat st {};
    // The fstat size check refuses a large file before any reading, and anything that is not a
    // regular file (a FIFO, a device) is refused here as well.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestProfile) {
        return std::nullopt;
    }
    std::string text;
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        // A read interrupted by a signal is retried rather than taken as a failure.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return text;
        }
        text.append(chunk, static_cast<std::size_t>(n));
        if (text.size() > static_cast<std::size_t>(kLargestProfile)) {
            return std::nullopt;  // grew while it was read
        }
    }
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes would loop forever, so it counts as a failure along with every
        // error other than EINTR.
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Temporary file in the same folder, synced, renamed over the target, folder synced: the target
// is always either the old or the new complete file. `replaced` tells whether the rename happened,
// since a failed folder sync comes after it.
bool ReplaceFile(const std::string& path, const std::string& text, bool& replaced) {
    replaced = false;
    std::error_code ec;
    fs::path target(path);
    // With the error_code form a missing target simply is not a link, and the path is then used as
    // given.
    if (fs::is_symlink(target, ec)) {
        // Replace the file the link names, not the link.
        target = fs::weakly_canonical(target, ec);
        if (ec) {
            return false;
        }
    }
    const std::string folder = target.parent_path().string();
    // The temporary file sits in the target's own folder because rename replaces atomically only
    // within one file system: for /etc/app.ini it is /etc/.app.ini.XXXXXX, the X's filled in by
    // mkostemp.
    std::string temp = folder + "/." + target.filename().string() + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return false;
    }
    struct stat st {};
    // When the target exists its permission bits are copied to the temporary file, otherwise it
    // keeps the mode mkostemp gave it. Closing before the rename makes a failing close count as a
    // failed write, and on any failure the temporary file is removed.
    const bool ok =
        (::stat(target.c_str(), &st) != 0 || ::fchmod(fd.get(), st.st_mode & 07777) == 0) &&
        WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0 && fd.Close() &&
        ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    replaced = true;
    // The rename is durable only once the folder entry is synced; a failure here returns false
    // with replaced already true.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

// A byte list of zero-terminated names ended by one more zero.
ProfileBytes NameList(const std::vector<std::string>& names) {
    ProfileBytes bytes;
    for (const std::string& name : names) {
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
    }
    // Example: {"A", "B"} gives A\0B\0\0, and an empty list gives a single zero byte.
    bytes.push_back(0);
    return bytes;
}

std::optional<ProfileBytes> QueryValue(HINI hini, PCSZ app, PCSZ key) {
    const auto profile = Lookup(hini);
    if (!profile) {
        return std::nullopt;
    }
    std::lock_guard lock(profile->mutex);
    // A null app always yields a value, even an empty list; a null key yields nothing when the
    // application has no keys, so the size and data calls report it as missing.
    if (app == nullptr) {
        return NameList(profile->doc.Applications());
    }
    if (key == nullptr) {
        const auto keys = profile->doc.Keys(app);
        return keys.empty() ? std::nullopt : std::optional(NameList(keys));
    }
    const ProfileBytes* value = profile->doc.Find(app, key);
    return value ? std::optional(*value) : std::nullopt;
}

// Applies the edit to a copy and keeps it only once the file holds it, so memory and file agree
// after a failed write. An edit that changes nothing leaves the file alone.
BOOL Modify(HINI hini, PCSZ app, const std::function<bool(ProfileDocument&)>& edit) {
    const auto profile = Lookup(hini);
    if (!profile || app == nullptr || *app == '\0') {
        return FALSE;
    }
    std::lock_guard lock(profile->mutex);
    // Editing a copy leaves profile->doc unchanged if the edit or the file write fails part way.
    ProfileDocument doc = profile->doc;
    if (!edit(doc)) {
        // An edit that reports no change, such as deleting what is absent, succeeds without
        // writing.
        return TRUE;
    }
    bool replaced = false;
    const bool ok = ReplaceFile(profile->path, doc.Format(), replaced);
    // replaced, not ok, decides: once the rename happened the file holds the new text even if the
    // folder sync failed, so memory follows the file while FALSE is returned.
    if (replaced) {
        profile->doc = std::move(doc);
    }
    return ok ? TRUE : FALSE;
}

}  // namespace

HINI PrfOpenProfile(HAB, PCSZ fileName) {
    if (fileName == nullptr || *fileName == '\0') {
        return 0;
    }
    std::error_code ec;
    // The name is made absolute here, so later writes reach the same file even if the current
    // directory changes.
    const fs::path path = fs::absolute(fileName, ec);
    if (ec || !path.has_filename()) {
        return 0;
    }
    auto profile = std::make_shared<Profile>();
    profile->path = path.string();
    bool missing = false;
    if (const auto text = ReadFile(profile->path, missing)) {
        profile->doc = ProfileDocument::Parse(*text);
    } else if (!missing || !fs::is_directory(path.parent_path(), ec)) {
        return 0;
    }
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    HINI hini = table.next;
    // Skips 0 and handles still open, which matters once next has wrapped around the 32-bit range.
    while (hini == 0 || table.profiles.contains(hini)) {
        ++hini;
    }
    table.next = hini + 1;
    table.profiles.emplace(hini, std::move(profile));
    return hini;
}

ULONG PrfQueryUnreadableLines(HINI hini) {
    const std::shared_ptr<Profile> profile = Lookup(hini);
    if (!profile) {
        return 0;
    }
    std::lock_guard lock(profile->mutex);
    return static_cast<ULONG>(profile->doc.UnreadableLines());
}

BOOL PrfCloseProfile(HINI hini) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.profiles.erase(hini) == 1 ? TRUE : FALSE;
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ app, PCSZ key, ULONG* size) {
    if (size == nullptr) {
        return FALSE;
    }
    const auto value = QueryValue(hini, app, key);
    *size = value ? static_cast<ULONG>(value->size()) : 0;
    return value ? TRUE : FALSE;
}

BOOL PrfQueryProfileData(HINI hini, PCSZ app, PCSZ key, PVOID buffer, ULONG* size) {
    if (size == nullptr) {
        return FALSE;
    }
    const auto value = QueryValue(hini, app, key);
    // A null buffer is accepted only together with a size of 0.
    if (!value || (buffer == nullptr && *size != 0)) {
        *size = 0;
        return FALSE;
    }
    // Copies what fits: a 10-byte value into a 4-byte buffer copies 4 bytes, sets *size to 4 and
    // returns FALSE.
    const std::size_t copied = std::min<std::size_t>(*size, value->size());
    if (copied != 0) {
        std::memcpy(buffer, value->data(), copied);
    }
    *size = static_cast<ULONG>(copied);
    return copied == value->size() ? TRUE : FALSE;
}

ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ defaultText, PVOID buffer,
                            ULONG size) {
    if (buffer == nullptr || size == 0 || app == nullptr || key == nullptr) {
        return 0;
    }
    const auto value = QueryValue(hini, app, key);
    std::string text;
    if (value) {
        // The text ends at the first zero byte, or at the value's end when it holds none, as a hex
        // value may.
        const auto end = std::find(value->begin(), value->end(), 0);
        text.assign(value->begin(), end);
    } else if (defaultText != nullptr) {
        text = defaultText;
    } else {
        return 0;
    }
    // size is at least 1 here, so size - 1 leaves room for the terminator: "hello" with size 4
    // writes "hel" and returns 4.
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    auto* out = static_cast<char*>(buffer);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<ULONG>(n + 1);
}

BOOL PrfWriteProfileData(HINI hini, PCSZ app, PCSZ key, const void* data, ULONG size) {
    if (key != nullptr && *key == '\0') {
        return FALSE;
    }
    return Modify(hini, app, [&](ProfileDocument& doc) {
        if (key == nullptr) {
            return doc.DeleteApplication(app);
        }
        if (data == nullptr) {
            return doc.DeleteKey(app, key);
        }
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        // writtenAsText is false, so data of 1, 2 or 4 bytes is written as a number even when it
        // looks like text.
        doc.Set(app, key, ProfileBytes(bytes, bytes + size), false);
        return true;
    });
}

BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ text) {
    if (key == nullptr) {
        return PrfWriteProfileData(hini, app, nullptr, nullptr, 0);
    }
    if (*key == '\0') {
        return FALSE;
    }
    return Modify(hini, app, [&](ProfileDocument& doc) {
        if (text == nullptr) {
            return doc.DeleteKey(app, key);
        }
        // The terminating zero is stored, and writtenAsText true keeps short text such as "1" (two
        // bytes) quoted rather than written as u16.
        doc.Set(app, key, ProfileBytes(text, text + std::strlen(text) + 1), true);
        return true;
    });
}

}  // namespace kelvo
