#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/core/resource_registry.h"
#include "platform/core/resources_api.h"

namespace kelvo {

LONG WinLoadString(HAB /*hab*/, HMODULE module, ULONG id, LONG bufferSize, PSZ buffer) {
    // Without room for the terminator nothing can be written safely.
    if (buffer == nullptr || bufferSize < 1) {
        return 0;
    }
    const std::string_view text = FindStringResource(module, id);
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(bufferSize) - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = '\0';
    return static_cast<LONG>(count);
}

}  // namespace kelvo
