// Dialogs loaded from the registered resources by module and id.
#include "platform/core/dialog_api.h"
#include "platform/core/resource_registry.h"

namespace kelvo {

HWND WinLoadDlg(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID params) {
    // Passes on whatever template FindDialogTemplate finds; a null template makes WinCreateDlg
    // return 0.
    return WinCreateDlg(parent, owner, proc, FindDialogTemplate(module, id), params);
}

// Creates the dialog, runs it modally, then destroys it. A dialog that cannot be created gives
// DID_ERROR.
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID params) {
    HWND dialog = WinLoadDlg(parent, owner, proc, module, id, params);
    if (dialog == 0) {
        return DID_ERROR;
    }
    ULONG result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
    return result;
}

}  // namespace kelvo
