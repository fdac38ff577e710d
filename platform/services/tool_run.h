// A started archiver run: a move-only handle that owns the child process and its output stream.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/command_line.h"
#include "platform/services/error_or.h"
#include "platform/services/pipe_reader.h"

namespace kelvo {

// How a run ended.
class ExitStatus {
  public:
    // From waitpid's status; `stopped` when a stop reached the run before it was reaped.
    static ExitStatus FromWait(int waitStatus, bool stopped);

    // A stop ended the run (whatever the child then did: it may exit on its own terms).
    bool Stopped() const { return stopped_; }
    // The child called exit; Code() is its exit code.
    bool Exited() const { return signal_ == 0; }
    int Code() const { return code_; }
    // The signal that ended the child, 0 when it exited.
    int Signal() const { return signal_; }
    // As a shell gives it: the exit code, or 128 + the signal number.
    int ShellCode() const { return signal_ != 0 ? 128 + signal_ : code_; }

  private:
    bool stopped_ = false;
    int code_ = 0;
    int signal_ = 0;
};

struct RunControl;

// Stops a run from another thread than the one that owns and reads it (a progress dialog's
// Cancel). Copyable; outliving the run is harmless.
class RunStopper {
  public:
    RunStopper() = default;
    // Asks the run's process group to terminate and ends the owner's reading at once; returns
    // without waiting. The owner's Finish or Stop then reaps the child, killing the group when it
    // has not ended after a short grace. Nothing once the child is reaped.
    void Stop() const;

  private:
    friend class ToolRun;
    explicit RunStopper(std::shared_ptr<RunControl> control) : control_(std::move(control)) {}
    std::shared_ptr<RunControl> control_;
};

// Owned and read by one thread at a time. Destroying (or assigning over) a run that has not been
// finished stops it and reaps the child.
class ToolRun {
  public:
    // Starts the program `line.words[0]` with exactly those argument words and redirections
    // (see SpawnTool): a word reaches the program as one argument whatever it holds.
    static ErrorOr<ToolRun> Start(const ToolCommand& line);
    // Starts a command line's text, split as SplitCommandLine does.
    static ErrorOr<ToolRun> Start(std::string_view commandText);

    ToolRun(ToolRun&& other) noexcept = default;
    ToolRun& operator=(ToolRun&& other) noexcept;
    ~ToolRun();

    // The output, read as lines, blocks, or fgets-style; it ends early once the run is stopped.
    PipeReader& Output() { return output_; }
    bool ReadLine(std::string& line) { return output_.ReadLine(line); }
    bool LineBuffered() const { return output_.LineBuffered(); }
    std::size_t Read(char* out, std::size_t wanted) { return output_.Read(out, wanted); }

    // Closes the output and waits for the child: one still writing then ends on SIGPIPE.
    ExitStatus Finish();
    // Terminates the child's process group, then reaps the child (killing the group when it has
    // not ended after a short grace). The status says it was stopped.
    ExitStatus Stop();
    RunStopper Stopper() const { return RunStopper(control_); }

    // The child's process id, which is also its process group; -1 for a moved-from run.
    pid_t ProcessId() const;
    // True until Finish or Stop has reaped the child.
    bool Running() const { return control_ && !status_; }

  private:
    ToolRun(std::shared_ptr<RunControl> control, PipeReader output);
    ExitStatus Reap();

    std::shared_ptr<RunControl> control_;  // null once moved from
    PipeReader output_;
    std::optional<ExitStatus> status_;
};

}  // namespace kelvo
