// Marked members dragged out of the container with Ctrl held: the target names a folder, the
// program renders nothing for it and extracts the members there afterwards.
#pragma once

#include "platform/core/drag_api.h"
#include "platform/core/types.h"

namespace kelvo {

// CN_INITDRAG: drags the marked members while Ctrl is held. TRUE when a drag was carried out.
BOOL BeginDragOut(HWND client);

// DM_RENDER: keeps the name the target asks for as the render target and tells the target that
// nothing is rendered. Returns TRUE.
MRESULT RenderDraggedMembers(HWND client, PDRAGTRANSFER transfer);

// DM_ENDCONVERSATION: the Extract dialog for the render target's folder, on its way through
// UM_EXTRACTTO. Nothing when no target named a folder.
void EndDragConversation(HWND client);

}  // namespace kelvo
