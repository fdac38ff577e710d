// A folder the archiver cannot write in, for tests that run as root too: a read-only mount, or
// an immutable folder (root may write anywhere else). It holds a copy of a file, an archive as
// "a.zip" unless named otherwise.
#pragma once

#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelvo::testing {

class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const std::string& path, const std::string& archive,
                            const std::string& name = "a.zip")
        : path_(path) {
        std::filesystem::create_directories(path);
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=4m") == 0) {
            mounted_ = true;
            std::filesystem::copy_file(archive, path + "/" + name);
            if (::mount("tmpfs", path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m") == 0) {
                how_ = "read-only mount";
                return;
            }
            return;
        }
        std::filesystem::copy_file(archive, path + "/" + name);
        if (std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) == 0) {
            immutable_ = true;
            how_ = "immutable folder";
        }
    }
    ~ReadOnlyFolder() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
        if (immutable_) {
            std::system(("chattr -i '" + path_ + "'").c_str());
        }
    }
    const std::string& how() const { return how_; }

  private:
    std::string path_;
    std::string how_;
    bool mounted_ = false;
    bool immutable_ = false;
};

}  // namespace kelvo::testing
