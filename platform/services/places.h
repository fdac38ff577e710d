// Where the program may keep its files on Linux: folder tests and the per-user folders.
#pragma once

#include <string>

namespace kelvo {

// The folder of a program's full file name ("/" for a program at the root); empty when the name
// holds no folder.
std::string ProgramDirectory(const std::string& programPath);

// A program's file name without its folder and without its last ".suffix" (a leading dot is part
// of the name): "/opt/kelvo/kelvo.bin" gives "kelvo"; "kelvo" when the name is empty.
std::string ProgramFileStem(const std::string& programPath);

// This process's id.
int CurrentProcessId();

// True when `path` is a directory this process may create files in.
bool IsWritableDirectory(const std::string& path);

// True when `path` is a directory this process may create files in and that no one else may
// change: owned by this user, and neither group- nor other-writable.
bool IsPrivateWritableDirectory(const std::string& path);

// Makes `path` a new, empty regular file that only this user may read and write (mode 0600),
// replacing whatever had the name; never through a symbolic link (a link there is removed, not
// followed). False when it cannot be made.
bool CreatePrivateFile(const std::string& path);

// Creates `path` and any missing folders on the way; new folders get `mode` (less the umask).
// True when `path` is a directory afterwards, whether or not it was created now.
bool MakeDirectories(const std::string& path, unsigned mode);

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; empty when neither is known.
std::string UserConfigDirectory();

// A directory only this user can enter: $XDG_RUNTIME_DIR when it is an absolute path to a
// directory we own and may write, else /tmp/kelvo-<uid>, created with mode 0700 and accepted only
// when it is a real directory (not a symbolic link) owned by us; its mode is then set to 0700.
// Empty when neither can be had.
std::string UserRuntimeDirectory();

}  // namespace kelvo
