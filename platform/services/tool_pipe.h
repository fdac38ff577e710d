// The C-style calls through which the program runs an archiver command line and reads its output,
// like a stream opened with the C library's popen. Under them a run is a ToolRun.
#pragma once

#include <cstddef>
#include <string>

#include "platform/services/tool_run.h"

namespace kelvo {

// A running archiver and its output: a handle like FILE*, freed by ToolClose. It can travel in a
// message to the thread that reads it.
class ToolPipe;

// Starts `command`, split as SplitCommandLine does (see ToolRun::Start). `mode` must be "r" or
// "rt". Returns nullptr only for another mode or a command without a program. A program that
// cannot be started, or a `<file` that cannot be opened, gives a stream holding a "kelvo: ..."
// message (when standard error is merged; otherwise the message goes to our standard error) and
// ToolClose then returns 127 (126 when the program cannot be executed).
ToolPipe* ToolOpen(const char* command, const char* mode);

// Hands a run started from argument words to the C-style calls.
ToolPipe* ToolOpenRun(ToolRun run);

// Closes the output, waits for the child and frees the handle. Returns the child's exit status,
// 128 + the signal number when a signal ended it, or -1 for a null handle.
int ToolClose(ToolPipe* pipe);

// Stops a run whose output is not wanted any more (its process group is ended, not waited for
// to finish writing) and frees the handle. Returns the exit status as ToolClose does.
int ToolStop(ToolPipe* pipe);

// Reads a whole line of any length without its '\n' (and without a '\r' before it). A last line
// without '\n' is returned too; false at the end of the stream with nothing read.
bool ReadLine(ToolPipe* pipe, std::string& line);

// As the C library's fread, fgets and feof, reading from the same buffer as ReadLine.
std::size_t ToolRead(void* buffer, std::size_t size, std::size_t count, ToolPipe* pipe);
char* ToolGets(char* buffer, int size, ToolPipe* pipe);
bool ToolEof(ToolPipe* pipe);

}  // namespace kelvo
