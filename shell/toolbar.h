// The toolbar's buttons and their enabled states.
#pragma once

#include "platform/core/types.h"
#include "shell/archive_state.h"

namespace kelvo {

// Creates the 13 buttons (each showing the bitmap of its id); New, Open, Close
// and Help are enabled for good, the others wait for UpdateToolbar.
void CreateToolbar(HWND client);

// Places the buttons along the top of a client `cy` pixels high.
void LayoutToolbar(SHORT cy);

// The x position of a button: four groups, 35 pixels apart inside a group and 50
// from group to group.
LONG ToolButtonX(USHORT id);

// Enables and disables the buttons as the command table says for `state`. Safe on any thread.
void SetToolbarStates(const ArchiveState& state);

// Enables and disables Add, Extract, Delete, View, Comment and the marking buttons from the
// archive's state: open or not, records, selection, viewers and the comment editor. Safe on
// any thread.
void UpdateToolbar();

}  // namespace kelvo
