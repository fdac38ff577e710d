/*
 * Raise sets the flag before bumping the eventfd counter, so a thread woken by poll always sees
 * Raised() true.
 */
#include "platform/services/stop_signal.h"

#include <sys/eventfd.h>

#include <cstdint>

namespace kelvo {

StopSignal::StopSignal() : event_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void StopSignal::Raise() {
    raised_.store(true, std::memory_order_release);
    if (event_.Valid()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(event_.Get(), &one, sizeof one);
    }
}

}  // namespace kelvo
