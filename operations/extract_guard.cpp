/*
 * Finds the members whose place under the extraction target would pass through a folder that is
 * now a symbolic link. PlaceParts maps each name into parts, MembersThroughLinks joins them one
 * part at a time, and LinkCache asks the file system only once for each partial path.
 */
#include "operations/extract_guard.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace kelvo {

namespace {

namespace fs = std::filesystem;

// The parts of a member's place under the target, as unzip maps its name.
std::vector<std::string_view> PlaceParts(std::string_view name, bool junkPaths) {
    // Empty, "." and ".." parts are dropped, not resolved: "/a/./b/../c" gives a, b, c, and with
    // junkPaths only c. The loop also visits the empty part after a trailing slash, which is then
    // dropped.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        const std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != "." && part != "..") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    if (junkPaths && !parts.empty()) {
        parts.erase(parts.begin(), parts.end() - 1);
    }
    return parts;
}

// Answers "is this folder under the target a link?" once per folder: many members share one.
class LinkCache {
  public:
    explicit LinkCache(const std::string& target) : base_(target.empty() ? "." : target) {}

    bool IsLink(const std::string& relative) {
        if (const auto found = known_.find(relative); found != known_.end()) {
            return found->second;
        }
        std::error_code error;
        // With an error code, the status holds no link type, so a missing or unreadable path
        // counts as no link.
        const bool link = fs::is_symlink(fs::symlink_status(base_ / relative, error));
        known_.emplace(relative, link);
        return link;
    }

  private:
    fs::path base_;
    std::unordered_map<std::string, bool> known_;
};

}  // namespace

std::vector<std::string> MembersThroughLinks(const std::string& target,
                                             const std::vector<std::string>& names,
                                             bool junkPaths) {
    std::vector<std::string> through;
    LinkCache cache(target);
    for (const std::string& name : names) {
        const std::vector<std::string_view> parts = PlaceParts(name, junkPaths);
        const bool folder = name.ends_with('/');
        // "a/b/f.txt" and "a/b/" both check "a" and then "a/b", while a junked file keeps one part
        // and checks none. The break lists each name at most once.
        const std::size_t checked = folder ? parts.size() : (parts.empty() ? 0 : parts.size() - 1);
        std::string place;
        for (std::size_t i = 0; i < checked; ++i) {
            if (i > 0) {
                place += '/';
            }
            place += parts[i];
            if (cache.IsLink(place)) {
                through.push_back(name);
                break;
            }
        }
    }
    return through;
}

}  // namespace kelvo
