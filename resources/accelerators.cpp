// Accelerator table 4000: the function keys of the main window.
#include <array>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace kelvo {

namespace {

// Builds one virtual-key entry: the VK_ code is narrowed to USHORT to fit the entry's key field,
// and the command is the menu id the key triggers.
constexpr auto FunctionKey(LONG key, USHORT command) {
    return AcceleratorResource{AF_VIRTUALKEY, static_cast<USHORT>(key), command};
}

// F2 through F8, one command each; help panel 5600 lists the same keys with the same commands, so
// the two change together.
constexpr std::array kMainKeys = {
    FunctionKey(VK_F2, menu_id::kClose),   FunctionKey(VK_F3, menu_id::kOpen),
    FunctionKey(VK_F4, menu_id::kNew),     FunctionKey(VK_F5, menu_id::kAdd),
    FunctionKey(VK_F6, menu_id::kExtract), FunctionKey(VK_F7, menu_id::kDeleteMembers),
    FunctionKey(VK_F8, menu_id::kView),
};

constexpr std::array kTables = {
    AcceleratorTableResource{4000, kMainKeys},
};

// One key may give only one command.
constexpr bool UniqueKeys() {
    // A key counts as repeated only when both its flags and its key code match another entry's;
    // the static_assert below stops the build on any such pair.
    for (std::size_t i = 0; i < kMainKeys.size(); ++i) {
        for (std::size_t j = i + 1; j < kMainKeys.size(); ++j) {
            if (kMainKeys[i].flags == kMainKeys[j].flags && kMainKeys[i].key == kMainKeys[j].key) {
                return false;
            }
        }
    }
    return true;
}
static_assert(UniqueKeys());

}  // namespace

std::span<const AcceleratorTableResource> ProgramAccelerators() {
    return kTables;
}

}  // namespace kelvo
