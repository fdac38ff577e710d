#include "platform/services/pipe_reader.h"

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace kelvo {

namespace {

// `unzip -qv` writes three times per member: large reads let the reader wake rarely, so reading
// a listing costs little beside the archiver's own run.
constexpr std::size_t kReadBlock = 64 * 1024;
// A reader faster than the child would wake for each of its small writes, and those wake-ups cost
// more than the child's own run: unzip extracting 100,000 small files writes a line for each and
// took half as long again while read at 200 microseconds' pause. After a short read the reader
// lets output gather for a moment (below what a person notices) before it asks again.
constexpr std::size_t kShortRead = kReadBlock / 4;
constexpr auto kGatherPause = std::chrono::milliseconds(10);

}  // namespace

PipeReader::PipeReader(UniqueFd pipe, std::shared_ptr<const StopSignal> stop)
    : pipe_(std::move(pipe)), stop_(std::move(stop)), buffer_(kReadBlock), eof_(false) {
    // Non-blocking, so a wait can watch the stop signal beside the pipe.
    const int flags = ::fcntl(pipe_.Get(), F_GETFL);
    if (flags >= 0) {
        ::fcntl(pipe_.Get(), F_SETFL, flags | O_NONBLOCK);
    }
}

PipeReader PipeReader::Holding(std::string_view text) {
    PipeReader reader;
    reader.buffer_.assign(text.begin(), text.end());
    reader.end_ = text.size();
    return reader;
}

void PipeReader::Close() {
    pipe_.Reset();
    eof_ = true;
    begin_ = end_ = 0;
}

bool PipeReader::WaitReadable() {
    pollfd fds[2] = {{pipe_.Get(), POLLIN, 0}, {-1, POLLIN, 0}};
    nfds_t count = 1;
    if (stop_ && stop_->WaitFd() >= 0) {
        fds[1].fd = stop_->WaitFd();
        count = 2;
    }
    int rc;
    do {
        rc = ::poll(fds, count, -1);
    } while (rc < 0 && errno == EINTR);
    return rc > 0 && fds[1].revents == 0;
}

// Makes buffered data available; false at the end of the stream or once the run is stopped.
bool PipeReader::Fill() {
    if (stop_ && stop_->Raised()) {
        Close();  // a stopped run's output is of no use any more
        return false;
    }
    if (begin_ < end_) {
        return true;
    }
    if (eof_) {
        return false;
    }
    if (lastReadShort_) {
        std::this_thread::sleep_for(kGatherPause);
    }
    while (true) {
        const ssize_t n = ::read(pipe_.Get(), buffer_.data(), buffer_.size());
        if (n > 0) {
            begin_ = 0;
            end_ = static_cast<std::size_t>(n);
            lastReadShort_ = end_ < kShortRead;
            return true;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN && WaitReadable()) {
            continue;
        }
        Close();  // the end, a read error, or a stop while waiting
        return false;
    }
}

bool PipeReader::LineBuffered() const {
    return begin_ < end_ && std::memchr(buffer_.data() + begin_, '\n', end_ - begin_) != nullptr;
}

bool PipeReader::ReadLine(std::string& line) {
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

std::size_t PipeReader::Read(char* out, std::size_t wanted) {
    std::size_t done = 0;
    while (done < wanted && Fill()) {
        const std::size_t n = std::min(wanted - done, end_ - begin_);
        std::memcpy(out + done, buffer_.data() + begin_, n);
        begin_ += n;
        done += n;
    }
    return done;
}

char* PipeReader::Gets(char* out, int size) {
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

}  // namespace kelvo
