// The settings notebook (dialog 2500): five pages that show the in-memory settings and, on
// Save, store their controls back, capture the window states asked for, write the profile and
// apply the container's standard view. Cancel changes nothing.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// The File > Settings command: the notebook, modal, owned by the main client.
void ShowSettingsNotebook(HWND client);

MRESULT SettingsDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace kelvo
