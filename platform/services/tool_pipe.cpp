#include "platform/services/tool_pipe.h"

#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/command_line.h"

extern char** environ;

namespace kelvo {

namespace {

// `unzip -qv` writes three times per member: a large pipe and large reads let the reader wake
// rarely, so reading a listing costs little beside the archiver's own run.
constexpr int kPipeSize = 1 << 20;
constexpr std::size_t kReadBlock = 64 * 1024;
// A reader faster than the child would wake for each of its small writes, and those wake-ups cost
// more than the child's own run. After a short read the reader lets output gather for a moment
// (far below what a person notices) before it asks again.
constexpr std::size_t kShortRead = kReadBlock / 4;
constexpr auto kGatherPause = std::chrono::microseconds(200);

constexpr int kStatusNotFound = 127;
constexpr int kStatusNotExecutable = 126;

class UniqueFd {
  public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }

  private:
    int fd_;
};

class SpawnActions {
  public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* Get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
  public:
    SpawnAttributes() { posix_spawnattr_init(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    posix_spawnattr_t* Get() { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

// Either variant of strerror_r: the GNU one returns the text, the POSIX one fills the buffer.
[[maybe_unused]] const char* ErrorText(const char* text, const char*) {
    return text;
}
[[maybe_unused]] const char* ErrorText(int rc, const char* buffer) {
    return rc == 0 ? buffer : "Unknown error";
}

std::string DescribeError(int error) {
    char buffer[256] = {};
    return ErrorText(strerror_r(error, buffer, sizeof buffer), buffer);
}

// zip stores and matches UTF-8 names only under a UTF-8 locale; en_US.UTF-8 is the one it knows.
const char* Utf8LocaleName() {
    static const char* const name = [] {
        if (locale_t probe = newlocale(LC_ALL_MASK, "en_US.UTF-8", locale_t{})) {
            freelocale(probe);
            return "en_US.UTF-8";
        }
        return "C.UTF-8";
    }();
    return name;
}

std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with("LC_ALL=")) {
            entries.emplace_back(*entry);
        }
    }
    entries.push_back(std::string("LC_ALL=") + Utf8LocaleName());
    return entries;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

int DecodeWaitStatus(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

}  // namespace

class ToolPipe {
  public:
    // A child that runs, its output on `fd`.
    ToolPipe(int fd, pid_t pid) : fd_(fd), pid_(pid), buffer_(kReadBlock) {}

    // A child that could not be started: the stream holds only `text`.
    ToolPipe(std::string_view text, int status)
        : failedStatus_(status), buffer_(text.begin(), text.end()), end_(text.size()), eof_(true) {}

    ToolPipe(const ToolPipe&) = delete;
    ToolPipe& operator=(const ToolPipe&) = delete;

    int Close() {
        fd_.Reset();  // a child still writing now ends on SIGPIPE instead of blocking
        if (pid_ <= 0) {
            return failedStatus_;
        }
        int status = 0;
        pid_t waited;
        do {
            waited = ::waitpid(pid_, &status, 0);
        } while (waited < 0 && errno == EINTR);
        return waited == pid_ ? DecodeWaitStatus(status) : -1;
    }

    // Makes buffered data available; false at the end of the stream.
    bool Fill() {
        if (begin_ < end_) {
            return true;
        }
        if (eof_) {
            return false;
        }
        if (lastReadShort_) {
            std::this_thread::sleep_for(kGatherPause);
        }
        ssize_t n;
        do {
            n = ::read(fd_.Get(), buffer_.data(), buffer_.size());
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            eof_ = true;
            return false;
        }
        begin_ = 0;
        end_ = static_cast<std::size_t>(n);
        lastReadShort_ = end_ < kShortRead;
        return true;
    }

    bool ReadLine(std::string& line) {
        line.clear();
        bool any = false;
        while (Fill()) {
            any = true;
            const char* data = buffer_.data() + begin_;
            const std::size_t available = end_ - begin_;
            const void* newline = std::memchr(data, '\n', available);
            if (newline != nullptr) {
                const std::size_t length = static_cast<const char*>(newline) - data;
                line.append(data, length);
                begin_ += length + 1;
                break;
            }
            line.append(data, available);
            begin_ = end_;
        }
        if (any && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return any;
    }

    std::size_t Read(char* out, std::size_t wanted) {
        std::size_t done = 0;
        while (done < wanted && Fill()) {
            const std::size_t n = std::min(wanted - done, end_ - begin_);
            std::memcpy(out + done, buffer_.data() + begin_, n);
            begin_ += n;
            done += n;
        }
        return done;
    }

    char* Gets(char* out, int size) {
        if (size <= 0) {
            return nullptr;
        }
        std::size_t room = static_cast<std::size_t>(size) - 1;
        std::size_t done = 0;
        bool any = room == 0;
        while (done < room && Fill()) {
            any = true;
            const char* data = buffer_.data() + begin_;
            std::size_t n = std::min(room - done, end_ - begin_);
            if (const void* newline = std::memchr(data, '\n', n)) {
                n = static_cast<const char*>(newline) - data + 1;
                room = done + n;  // stop after the newline
            }
            std::memcpy(out + done, data, n);
            begin_ += n;
            done += n;
        }
        if (!any) {
            return nullptr;
        }
        out[done] = '\0';
        return out;
    }

    bool AtEnd() const { return eof_ && begin_ == end_; }

  private:
    UniqueFd fd_;
    pid_t pid_ = -1;
    int failedStatus_ = 0;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool lastReadShort_ = false;
};

namespace {

// A child that could not be started reads like a shell's complaint, and never hangs the reader.
ToolPipe* FailedPipe(const CommandLine& line, const std::string& what, int error, int status) {
    std::string text = "kelvo: " + what + ": ";
    if (error == ENOENT && what == line.words.front() && what.find('/') == std::string::npos) {
        text += "not found";
    } else {
        text += DescribeError(error);
    }
    text += '\n';
    if (line.mergeStderr) {
        return std::make_unique<ToolPipe>(text, status).release();
    }
    [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    return std::make_unique<ToolPipe>(std::string_view(), status).release();
}

}  // namespace

ToolPipe* popen(const char* command, const char* mode) {
    if (command == nullptr || mode == nullptr ||
        (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rt") != 0)) {
        return nullptr;
    }
    CommandLine line = SplitCommandLine(command);
    if (line.words.empty()) {
        return nullptr;
    }

    const std::string& inputName = line.stdinFile.empty() ? "/dev/null" : line.stdinFile;
    UniqueFd input(::open(inputName.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.Get() < 0) {
        return FailedPipe(line, inputName, errno, kStatusNotFound);
    }

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return FailedPipe(line, line.words.front(), errno, kStatusNotExecutable);
    }
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    ::fcntl(readEnd.Get(), F_SETPIPE_SZ, kPipeSize);  // a smaller pipe still works

    // Everything the child needs is prepared here: nothing is allocated between fork and exec.
    std::vector<char*> argv = PointersTo(line.words);
    std::vector<std::string> environment = ChildEnvironment();
    std::vector<char*> envp = PointersTo(environment);

    SpawnActions actions;
    posix_spawn_file_actions_adddup2(actions.Get(), input.Get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), STDOUT_FILENO);
    if (line.mergeStderr) {
        posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), STDERR_FILENO);
    }
    // Descriptors opened elsewhere without O_CLOEXEC must not keep another reader's pipe open.
    posix_spawn_file_actions_addclosefrom_np(actions.Get(), STDERR_FILENO + 1);

    // A session of its own: no controlling terminal to ask for a password on.
    SpawnAttributes attributes;
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(attributes.Get(), &all);
    posix_spawnattr_setsigmask(attributes.Get(), &none);
    posix_spawnattr_setflags(attributes.Get(),
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int error =
        posix_spawnp(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), envp.data());
    if (error != 0) {
        const int status =
            (error == ENOENT || error == ENOTDIR) ? kStatusNotFound : kStatusNotExecutable;
        return FailedPipe(line, line.words.front(), error, status);
    }
    writeEnd.Reset();  // the child holds the only write end, so its exit ends the stream
    return std::make_unique<ToolPipe>(readEnd.Release(), pid).release();
}

int pclose(ToolPipe* pipe) {
    if (pipe == nullptr) {
        return -1;
    }
    std::unique_ptr<ToolPipe> owned(pipe);
    return owned->Close();
}

bool ReadLine(ToolPipe* pipe, std::string& line) {
    if (pipe == nullptr) {
        line.clear();
        return false;
    }
    return pipe->ReadLine(line);
}

std::size_t fread(void* buffer, std::size_t size, std::size_t count, ToolPipe* pipe) {
    if (pipe == nullptr || size == 0 || count == 0) {
        return 0;
    }
    return pipe->Read(static_cast<char*>(buffer), size * count) / size;
}

char* fgets(char* buffer, int size, ToolPipe* pipe) {
    return pipe == nullptr ? nullptr : pipe->Gets(buffer, size);
}

bool feof(ToolPipe* pipe) {
    return pipe == nullptr || pipe->AtEnd();
}

}  // namespace kelvo
