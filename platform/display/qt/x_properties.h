// The few X requests a drag's source makes about its own windows, behind an interface so that a
// test can stand in for the X server.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kelvo::qt {

using XWindowId = std::uint32_t;

class XProperties {
  public:
    virtual ~XProperties() = default;
    // The window that owns `selection`; 0 when none does.
    virtual XWindowId SelectionOwner(const std::string& selection) = 0;
    // Replaces `property` of `window` with `value`, 8-bit data of type `type`.
    virtual void Write(XWindowId window, const std::string& property, const std::string& type,
                       const std::string& value) = 0;
    // The 8-bit data of `property` when it is of type `type`; nothing when it is not there.
    virtual std::optional<std::string> Read(XWindowId window, const std::string& property,
                                            const std::string& type) = 0;
    virtual void Remove(XWindowId window, const std::string& property) = 0;
};

// The X server the application shows its windows on; nothing when it does not run on X.
std::unique_ptr<XProperties> ApplicationXProperties();

}  // namespace kelvo::qt
