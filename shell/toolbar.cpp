/*
 * Creates the toolbar buttons as children of the client, places them along its top, and enables or
 * disables them from the command table. CreateToolbar stores each button's window in
 * AppGlobals.hwndToolButton, indexed by id minus kFirstToolButton. LayoutToolbar and the enabling
 * code read that array, so CreateToolbar has to run before them. Every button starts disabled;
 * only commands offered always are switched on at creation, and the rest follow each later call to
 * SetToolbarStates or UpdateToolbar.
 */
#include "shell/toolbar.h"

#include <string>

#include "platform/core/constants.h"
#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/archive_state.h"
#include "shell/command_table.h"
#include "shell/window_hints.h"

namespace kelvo {

namespace {

// A slot that still holds 0 has no window, so the id is passed over without a call.
void Enable(USHORT id, bool enable) {
    if (HWND button = AppGlobals.hwndToolButton[id - kFirstToolButton]; button != 0) {
        WinEnableWindow(button, enable ? TRUE : FALSE);
    }
}

// The buttons are square. With y counting up from the bottom and a client of cy = 400, a button
// spans y 365 to 397, 3 pixels under the top edge.
constexpr LONG kButtonSize = 32;
constexpr LONG kButtonBelowTop = 35;

}  // namespace

LONG ToolButtonX(USHORT id) {
    // Indexed by id minus kFirstToolButton. The 50-pixel steps (80 to 130, 270 to 320, 425 to 475)
    // split the table into groups of 3, 5, 4 and 1.
    static constexpr LONG kX[kToolButtonCount] = {10,  45,  80,  130, 165, 200, 235,
                                                  270, 320, 355, 390, 425, 475};
    return kX[id - kFirstToolButton];
}

void CreateToolbar(HWND client) {
    for (USHORT id = kFirstToolButton; id < kFirstToolButton + kToolButtonCount; ++id) {
        // For id n the text is "#n", which names the bitmap the BS_BITMAP button shows.
        std::string text = "#" + std::to_string(id);
        HWND button = WinCreateWindow(client, WC_BUTTON, text.c_str(),
                                      WS_VISIBLE | WS_DISABLED | BS_BITMAP | BS_NOPOINTERFOCUS, 0,
                                      0, 0, 0, client, HWND_TOP, id, nullptr, nullptr);
        AppGlobals.hwndToolButton[id - kFirstToolButton] = button;
        if (const Command* command = FindCommand(id)) {
            WinSetWindowHints(button, ToolButtonHints(*command));
        }
    }
    for (const Command& command : Commands()) {
        // Only a command with a button that is offered always is enabled here; every other button
        // keeps the WS_DISABLED it was created with.
        if (command.button != 0 && command.offered == Offered::kAlways) {
            Enable(command.button, true);
        }
    }
}

void LayoutToolbar(SHORT cy) {
    for (USHORT id = kFirstToolButton; id < kFirstToolButton + kToolButtonCount; ++id) {
        WinSetWindowPos(AppGlobals.hwndToolButton[id - kFirstToolButton], HWND_TOP, ToolButtonX(id),
                        cy - kButtonBelowTop, kButtonSize, kButtonSize,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW);
    }
}

void SetToolbarStates(const ArchiveState& state) {
    for (const Command& command : Commands()) {
        if (command.button != 0) {
            Enable(command.button, IsOffered(command, state));
        }
    }
}

// A fresh ArchiveState is queried on each call, so the buttons follow the archive as it is at that
// moment.
void UpdateToolbar() {
    SetToolbarStates(QueryArchiveState());
}

}  // namespace kelvo
