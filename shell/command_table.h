// The main window's commands in one table: for each, where the user finds it (menu item, pop-up
// item, toolbar button, key), its help panel, when it is offered or checked, and what runs it.
// The menu bar, both pop-up menus, the toolbar and the dispatch all read this table.
#pragma once

#include <span>
#include <string_view>

#include "platform/core/types.h"
#include "settings/settings_record.h"
#include "shell/archive_state.h"

namespace kelvo {

// When a command is offered (enabled).
enum class Offered {
    kAlways,
    kArchiveOpen,
    kRecords,           // an archive with records
    kMarked,            // a record is marked
    kMarkedViewerFree,  // a record is marked and a viewer can still open
    kOpenCommentFree,   // an archive is open and the comment editor is closed
};

// When a command's menu item carries a check mark: never, or while the container's view or sort
// setting is the row's choice.
enum class Checked { kNever, kView, kSort };

// Which of the client's two procedures runs a command: the subclass procedure (views and sorts)
// or the window procedure.
enum class Stage { kSubclass, kWindow };

using CommandHandler = void (*)(HWND client);

struct Command {
    std::string_view name;
    USHORT item = 0;             // its item in the menu bar and its command id; 0: none
    USHORT submenu = 0;          // the menu bar's submenu that holds the item
    USHORT popupItem = 0;        // its item in the background pop-up menu; 0: not there
    bool onRecordPopup = false;  // the item is in the pop-up menu over a record too
    USHORT button = 0;           // its toolbar button; 0: none
    USHORT key = 0;              // its function key (VK_*); 0: none
    USHORT panel = 0;            // its help panel
    Offered offered = Offered::kAlways;
    Checked checked = Checked::kNever;
    int choice = 0;  // the view or sort setting that checks it
    Stage stage = Stage::kWindow;
    CommandHandler run = nullptr;
};

std::span<const Command> Commands();

// The command that a menu item, pop-up item or toolbar button id gives; nullptr for none.
const Command* FindCommand(USHORT id);

bool IsOffered(const Command& command, const ArchiveState& state);
bool IsChecked(const Command& command, const ContainerOptions& options);

// Runs the command `id` when `stage` is its procedure's; other ids are ignored.
void RunCommand(HWND client, USHORT id, Stage stage);

}  // namespace kelvo
