// Starts an archiver as a child process without a shell. Used by ToolRun.
#pragma once

#include <sys/types.h>

#include "platform/services/command_line.h"
#include "platform/services/error_or.h"
#include "platform/services/unique_fd.h"

namespace kelvo {

struct SpawnedTool {
    pid_t pid = -1;   // also its process group and session
    UniqueFd output;  // the read end of its standard output (and error, when merged)
};

// Starts `line.words[0]`, found on PATH, with `line.words` as its arguments. The child runs in a
// session of its own (no controlling terminal), with standard input /dev/null unless
// `line.stdinFile` names a file, standard error merged into the pipe when `line.mergeStderr`,
// default signal handling, no other inherited descriptors and LC_ALL set to a UTF-8 locale.
// The pipe is made large, so the child rarely waits for its reader.
ErrorOr<SpawnedTool> SpawnTool(const ToolCommand& line);

}  // namespace kelvo
