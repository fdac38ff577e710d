// Runs an archiver command line as a child process and reads its output, without a shell.
#pragma once

#include <cstddef>
#include <string>

namespace kelvo {

// An open child process with its output pipe; a handle like FILE*, freed by pclose.
class ToolPipe;

// Splits `command` as SplitCommandLine does and starts the program found on PATH. The child runs
// in a session of its own (no controlling terminal), with standard input /dev/null unless `<file`
// redirects it, standard error merged into the pipe when `2>&1` is given, default signal handling,
// no other inherited descriptors and LC_ALL set to a UTF-8 locale. `mode` must be "r" or "rt".
// Returns nullptr only for another mode or a command without a program. A program that cannot be
// started, or a `<file` that cannot be opened, gives a stream holding a "kelvo: ..." message
// (when standard error is merged; otherwise the message goes to our standard error) and pclose
// then returns 127 (126 when the program is not executable).
ToolPipe* popen(const char* command, const char* mode);

// Closes the output pipe, waits for the child and frees the handle. Returns the child's exit
// status, 128 + the signal number when a signal ended it, or -1 for a null handle.
int pclose(ToolPipe* pipe);

// Reads a whole line of any length without its '\n' (and without a '\r' before it). A last line
// without '\n' is returned too; false at the end of the stream with nothing read.
bool ReadLine(ToolPipe* pipe, std::string& line);

// The C stream calls, reading from the same buffer as ReadLine.
std::size_t fread(void* buffer, std::size_t size, std::size_t count, ToolPipe* pipe);
char* fgets(char* buffer, int size, ToolPipe* pipe);
bool feof(ToolPipe* pipe);

}  // namespace kelvo
