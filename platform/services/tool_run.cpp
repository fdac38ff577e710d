#include "platform/services/tool_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/services/stop_signal.h"
#include "platform/services/tool_spawn.h"

namespace kelvo {

namespace {

using Clock = std::chrono::steady_clock;

// How long a stopped archiver may take to clean up (zip removes its temporary file) before its
// process group is killed.
constexpr auto kStopGrace = std::chrono::seconds(2);
// Without a process descriptor, how often the child is looked at while waiting.
constexpr auto kExitPoll = std::chrono::milliseconds(5);

// A descriptor that becomes readable when the child ends; invalid where the system has none.
UniqueFd OpenProcessFd(pid_t pid) {
    return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

}  // namespace

// What the owner of a run and its stoppers share. The process id is signalled only while the
// child is not reaped, so a stop never reaches a process that reused the id.
struct RunControl {
    RunControl(pid_t childPid, UniqueFd childFd)
        : pid(childPid), pidFd(std::move(childFd)), stop(std::make_shared<StopSignal>()) {}

    // Sends `signal` to the child's process group unless the child is reaped.
    void SignalGroup(int signal) {
        std::lock_guard lock(mutex);
        if (!reaped) {
            ::kill(-pid, signal);
        }
    }

    void RequestStop() {
        {
            std::lock_guard lock(mutex);
            if (reaped) {
                return;
            }
            stopRequested = true;
            ::kill(-pid, SIGTERM);
        }
        stop->Raise();
    }

    // True once the child has ended, leaving it unreaped; waits up to `timeout` (forever when
    // negative), and less when `watchStop` and a stop comes.
    bool WaitExited(std::chrono::milliseconds timeout, bool watchStop) const {
        if (pidFd.Valid()) {
            pollfd fds[2] = {{pidFd.Get(), POLLIN, 0}, {stop->WaitFd(), POLLIN, 0}};
            const nfds_t count = watchStop && stop->WaitFd() >= 0 ? 2 : 1;
            const int rc = ::poll(fds, count, static_cast<int>(timeout.count()));
            return rc > 0 && (fds[0].revents & POLLIN) != 0;
        }
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | WNOHANG) == 0 &&
            info.si_pid == pid) {
            return true;
        }
        std::this_thread::sleep_for(timeout.count() < 0 ? kExitPoll : std::min(timeout, kExitPoll));
        return false;
    }

    // Waits until the child has ended (unreaped); once a stop is asked for, kills the group when
    // the child outlives the grace.
    void AwaitExit() const {
        std::optional<Clock::time_point> killAt;
        bool killed = false;
        while (true) {
            if (!killAt && stop->Raised()) {
                killAt = Clock::now() + kStopGrace;
            }
            std::chrono::milliseconds timeout(-1);
            if (killAt && !killed) {
                const auto left = *killAt - Clock::now();
                if (left <= Clock::duration::zero()) {
                    ::kill(-pid, SIGKILL);  // not reaped yet: the id is still ours
                    killed = true;
                } else {
                    timeout = std::chrono::ceil<std::chrono::milliseconds>(left);
                }
            }
            if (WaitExited(timeout, !killAt)) {
                return;
            }
        }
    }

    const pid_t pid;
    const UniqueFd pidFd;  // invalid when the system gave none
    const std::shared_ptr<StopSignal> stop;
    std::mutex mutex;
    bool reaped = false;         // guarded by mutex
    bool stopRequested = false;  // guarded by mutex
};

ExitStatus ExitStatus::FromWait(int waitStatus, bool stopped) {
    ExitStatus status;
    status.stopped_ = stopped;
    if (WIFEXITED(waitStatus)) {
        status.code_ = WEXITSTATUS(waitStatus);
    } else if (WIFSIGNALED(waitStatus)) {
        status.signal_ = WTERMSIG(waitStatus);
    } else {
        status.code_ = -1;
    }
    return status;
}

void RunStopper::Stop() const {
    if (control_) {
        control_->RequestStop();
    }
}

ErrorOr<ToolRun> ToolRun::Start(const ToolCommand& line) {
    ErrorOr<SpawnedTool> spawned = SpawnTool(line);
    if (!spawned) {
        return spawned.GetError();
    }
    const pid_t pid = spawned->pid;
    auto control = std::make_shared<RunControl>(pid, OpenProcessFd(pid));
    PipeReader output(std::move(spawned->output), control->stop);
    return ToolRun(std::move(control), std::move(output));
}

ErrorOr<ToolRun> ToolRun::Start(std::string_view commandText) {
    return Start(SplitCommandLine(commandText));
}

ToolRun::ToolRun(std::shared_ptr<RunControl> control, PipeReader output)
    : control_(std::move(control)), output_(std::move(output)) {}

ToolRun& ToolRun::operator=(ToolRun&& other) noexcept {
    if (this != &other) {
        if (Running()) {
            Stop();
        }
        control_ = std::move(other.control_);
        output_ = std::move(other.output_);
        status_ = std::move(other.status_);
    }
    return *this;
}

ToolRun::~ToolRun() {
    if (Running()) {
        Stop();
    }
}

pid_t ToolRun::ProcessId() const {
    return control_ ? control_->pid : -1;
}

ExitStatus ToolRun::Finish() {
    if (!Running()) {
        return status_.value_or(ExitStatus());
    }
    return Reap();
}

ExitStatus ToolRun::Stop() {
    if (!Running()) {
        return status_.value_or(ExitStatus());
    }
    control_->RequestStop();
    return Reap();
}

ExitStatus ToolRun::Reap() {
    RunControl& control = *control_;
    output_.Close();  // a child blocked on a full pipe now fails instead of waiting for us
    control.AwaitExit();
    bool stopped;
    {
        std::lock_guard lock(control.mutex);
        stopped = control.stopRequested;
        if (stopped) {
            // The ended leader still holds the group's id: finish off what it left running.
            ::kill(-control.pid, SIGKILL);
        }
        control.reaped = true;
    }
    int waitStatus = 0;
    pid_t waited;
    do {
        waited = ::waitpid(control.pid, &waitStatus, 0);
    } while (waited < 0 && errno == EINTR);
    status_ = waited == control.pid ? ExitStatus::FromWait(waitStatus, stopped)
                                    : ExitStatus::FromWait(-1, stopped);
    return *status_;
}

}  // namespace kelvo
