// Buffered reading of a child's output pipe: whole lines, blocks, or fgets-style pieces, all
// from one buffer so they can be mixed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/stop_signal.h"
#include "platform/services/unique_fd.h"

namespace kelvo {

class PipeReader {
  public:
    // Reads nothing: at its end at once.
    PipeReader() = default;
    // Reads `pipe` (made non-blocking here) until its writers are gone or `stop` is raised.
    PipeReader(UniqueFd pipe, std::shared_ptr<const StopSignal> stop);
    // Reads only `text`, then ends.
    static PipeReader Holding(std::string_view text);

    PipeReader(PipeReader&&) noexcept = default;
    PipeReader& operator=(PipeReader&&) noexcept = default;

    // A whole line of any length without its '\n' (and without a '\r' before it). A last line
    // without '\n' is returned too; false at the end with nothing read.
    bool ReadLine(std::string& line);
    // Up to `wanted` bytes; fewer only at the end.
    std::size_t Read(char* out, std::size_t wanted);
    // As fgets: up to size - 1 bytes, stopping after a '\n'; nullptr at the end with nothing read.
    char* Gets(char* out, int size);
    bool AtEnd() const { return eof_ && begin_ == end_; }
    // A whole further line is in the buffer already: the next ReadLine returns without waiting.
    bool LineBuffered() const;

    // Closes the pipe: a child still writing to it then fails (SIGPIPE) instead of blocking.
    void Close();

  private:
    bool Fill();
    bool WaitReadable();

    UniqueFd pipe_;
    std::shared_ptr<const StopSignal> stop_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = true;
    bool lastReadShort_ = false;
};

}  // namespace kelvo
