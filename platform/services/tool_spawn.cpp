#include "platform/services/tool_spawn.h"

#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace kelvo {

namespace {

// With a large pipe the reader wakes rarely (see PipeReader).
constexpr int kPipeSize = 1 << 20;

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

// Worded as a shell would: a program looked up on PATH is "not found".
Error StartError(const ToolCommand& line, const std::string& what, int error) {
    const bool searched = what == line.words.front() && what.find('/') == std::string::npos;
    const std::string reason = error == ENOENT && searched ? "not found" : DescribeError(error);
    return Error(error, what + ": " + reason);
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

// Once for the process: a write to a pipe whose reader is gone fails with EPIPE instead of ending
// the writer.
void IgnoreBrokenPipes() {
    static const bool ignored = [] { return ::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
    (void)ignored;
}

}  // namespace

ErrorOr<SpawnedTool> SpawnTool(const ToolCommand& line) {
    if (line.words.empty()) {
        return Error(EINVAL, "no program to run");
    }
    const std::string& inputName = line.stdinFile.empty() ? "/dev/null" : line.stdinFile;
    UniqueFd input(::open(inputName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!input.Valid()) {
        return StartError(line, inputName, errno);
    }

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return StartError(line, line.words.front(), errno);
    }
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    ::fcntl(readEnd.Get(), F_SETPIPE_SZ, kPipeSize);  // a smaller pipe still works

    // Everything the child needs is prepared here: nothing is allocated between fork and exec.
    std::vector<std::string> words = line.words;
    std::vector<char*> argv = PointersTo(words);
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

    // A session of its own: no controlling terminal to ask for a password on, and a process
    // group that a stop can end as a whole.
    SpawnAttributes attributes;
    sigset_t all;
    sigfillset(&all);
    if (line.outliveReader) {
        // An ignored signal stays ignored across exec: the child inherits ours.
        IgnoreBrokenPipes();
        sigdelset(&all, SIGPIPE);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(attributes.Get(), &all);
    posix_spawnattr_setsigmask(attributes.Get(), &none);
    posix_spawnattr_setflags(attributes.Get(),
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    SpawnedTool spawned;
    const int error = posix_spawnp(&spawned.pid, argv[0], actions.Get(), attributes.Get(),
                                   argv.data(), envp.data());
    if (error != 0) {
        return StartError(line, line.words.front(), error);
    }
    writeEnd.Reset();  // the child holds the only write end, so its exit ends the stream
    spawned.output = std::move(readEnd);
    return spawned;
}

}  // namespace kelvo
