// A small filesystem of its own (a size-limited tmpfs) below a test's folder, for faults that only
// a whole filesystem shows: a full disk, a folder that turns read-only while it is written.
// Mounting needs root; when it is refused, `why()` says so and the test skips.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace kelvo::testing {

class OwnFilesystem {
  public:
    OwnFilesystem(const std::string& path, const std::string& size)
        : path_(path), options_("size=" + size) {
        std::filesystem::create_directories(path);
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options_.c_str()) == 0) {
            mounted_ = true;
        } else {
            why_ = "a tmpfs cannot be mounted here (" + std::string(std::strerror(errno)) +
                   "; it needs root)";
        }
    }
    ~OwnFilesystem() { unmount(); }
    OwnFilesystem(const OwnFilesystem&) = delete;
    OwnFilesystem& operator=(const OwnFilesystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

    // Remounts it read-only; false while a file on it is open for writing (EBUSY), so it turns
    // read-only only between two files.
    bool makeReadOnly() const {
        return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.c_str()) ==
               0;
    }

    void unmount() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
            mounted_ = false;
        }
    }

  private:
    std::string path_;
    std::string options_;
    std::string why_;
    bool mounted_ = false;
};

}  // namespace kelvo::testing
