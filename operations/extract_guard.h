// Keeps extracted members inside their target across runs: unzip never writes outside the target
// within one run, but follows a symbolic link that an earlier run (or an earlier extraction) left
// under the target.
#pragma once

#include <string>
#include <vector>

namespace kelvo {

// The members among `names` whose place under `target` passes through a folder that is now a
// symbolic link; `target` empty is the current directory. A member's place is its name as unzip
// maps it: without leading "/", without "." and ".." parts, and with `junkPaths` its last part
// only. Every part but the last must be no link; a folder entry's last part too, as unzip makes it
// and sets its times. A link in the last part of a file is replaced or left by unzip itself.
std::vector<std::string> MembersThroughLinks(const std::string& target,
                                             const std::vector<std::string>& names, bool junkPaths);

}  // namespace kelvo
