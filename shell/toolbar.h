// The toolbar's buttons and their enabled states.
#pragma once

namespace kelvo {

// Enables and disables Add, Extract, Delete, View, Comment and the marking buttons from the
// archive's state: open or not, records, selection, viewers and the comment editor. Safe on
// any thread.
void UpdateToolbar();

}  // namespace kelvo
