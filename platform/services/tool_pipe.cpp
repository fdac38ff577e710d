/*
 * Implements the popen-like handle over a ToolRun. ToolOpen splits the command and starts it. When
 * the start fails, the handle wraps a reader holding only an error message, plus a shell-style
 * status. Every read call goes through Output(), whichever form the handle has. ToolClose and
 * ToolStop take ownership and delete the handle, so it must not be used after either.
 */
#include "platform/services/tool_pipe.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/services/command_line.h"

namespace kelvo {

namespace {

constexpr int kStatusNotFound = 127;
constexpr int kStatusNotExecutable = 126;

}  // namespace

class ToolPipe {
  public:
    explicit ToolPipe(ToolRun run) : run_(std::move(run)) {}

    // A command that could not be started: the stream holds only `text`.
    ToolPipe(std::string_view text, int status)
        : failedOutput_(PipeReader::Holding(text)), failedStatus_(status) {}

    PipeReader& Output() { return run_ ? run_->Output() : failedOutput_; }
    int Close() { return run_ ? run_->Finish().ShellCode() : failedStatus_; }
    int Stop() { return run_ ? run_->Stop().ShellCode() : failedStatus_; }

  private:
    std::optional<ToolRun> run_;
    PipeReader failedOutput_;
    int failedStatus_ = 0;
};

ToolPipe* ToolOpen(const char* command, const char* mode) {
    if (command == nullptr || mode == nullptr ||
        (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rt") != 0)) {
        // Only read modes are accepted, since the handle has no way to write to the child.
        return nullptr;
    }
    const ToolCommand line = SplitCommandLine(command);
    if (line.words.empty()) {
        return nullptr;
    }
    ErrorOr<ToolRun> run = ToolRun::Start(line);
    if (run) {
        return ToolOpenRun(std::move(run).Value());
    }
    // Reads like a shell's complaint, and never hangs the reader.
    const Error& error = run.GetError();
    const int status =
        error.Code() == ENOENT || error.Code() == ENOTDIR ? kStatusNotFound : kStatusNotExecutable;
    const std::string text = "kelvo: " + error.Text() + "\n";
    if (line.mergeStderr) {
        return std::make_unique<ToolPipe>(text, status).release();
    }
    [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    // An empty reader makes the first read report the end at once.
    return std::make_unique<ToolPipe>(std::string_view(), status).release();
}

ToolPipe* ToolOpenRun(ToolRun run) {
    return std::make_unique<ToolPipe>(std::move(run)).release();
}

int ToolClose(ToolPipe* pipe) {
    if (pipe == nullptr) {
        return -1;
    }
    // The handle is deleted even when closing fails.
    std::unique_ptr<ToolPipe> owned(pipe);
    return owned->Close();
}

int ToolStop(ToolPipe* pipe) {
    if (pipe == nullptr) {
        return -1;
    }
    std::unique_ptr<ToolPipe> owned(pipe);
    return owned->Stop();
}

bool ReadLine(ToolPipe* pipe, std::string& line) {
    if (pipe == nullptr) {
        line.clear();
        return false;
    }
    return pipe->Output().ReadLine(line);
}

std::size_t ToolRead(void* buffer, std::size_t size, std::size_t count, ToolPipe* pipe) {
    if (pipe == nullptr || size == 0 || count == 0) {
        return 0;
    }
    // Read counts bytes, and dividing by size drops a partial item. With size 4, count 3 and 10
    // bytes read, this returns 2, and the 2 extra bytes are consumed but not counted.
    return pipe->Output().Read(static_cast<char*>(buffer), size * count) / size;
}

char* ToolGets(char* buffer, int size, ToolPipe* pipe) {
    return pipe == nullptr ? nullptr : pipe->Output().Gets(buffer, size);
}

bool ToolEof(ToolPipe* pipe) {
    return pipe == nullptr || pipe->Output().AtEnd();
}

}  // namespace kelvo
