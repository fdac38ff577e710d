// The container's columns, its four views and icon size, from the Container option word.
#pragma once

#include "platform/core/container_api.h"
#include "platform/core/types.h"
#include "settings/settings_record.h"

namespace kelvo {

// The window attributes of a view; 0 for a value that names no view.
ULONG ViewAttributes(CnrView view);

// Once, right after the container is created: view, the seven detail columns, icon size.
void SetupContainer(HWND container);

// Only the window attributes (the view commands).
void SetContainerView(HWND container, ULONG attributes);

// The sort command (as the Sort menu sends it) that a click on `column`'s title runs, or 0 for a
// column without one.
USHORT SortCommandForColumn(const FIELDINFO& column);

// After the settings were saved: view, icon column and icon size again from the Container
// word. The caller lists the archive again, which applies the standard order.
void ApplyContainerView(HWND container);

}  // namespace kelvo
