// Private folders that hold members extracted for a drag, for drop targets that only take a list
// of files. A file manager may still be copying from one after the drag has ended, so a folder is
// removed only when the program exits, and those left by a program that died at the next start.
#pragma once

#include <string>

namespace kelvo {

// A new, empty folder that only this user may enter, under `parent`: "kelvo-staging-<pid>-<n>".
// Empty when it cannot be made.
std::string NewStagingFolder(const std::string& parent);

// Removes the staging folders under `parent` that this process made.
void RemoveOwnStagingFolders(const std::string& parent);

// Removes the staging folders under `parent` whose process is no longer running.
void RemoveStaleStagingFolders(const std::string& parent);

}  // namespace kelvo
