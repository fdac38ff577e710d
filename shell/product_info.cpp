/*
 * Runs the product-information dialog, whose icon alternates between colour and grey. WM_INITDLG
 * loads both icons into a ProductInfoState kept in the dialog's window word and starts a timer.
 * Each WM_TIMER shows one icon and flips the flag. OK stops the timer, frees the state and its
 * icons, and ends the dialog.
 */
#include "shell/product_info.h"

#include <memory>

#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"

namespace kelvo {

namespace {

constexpr ULONG kBlinkTimer = 0x7FFE;
constexpr ULONG kBlinkMilliseconds = 400;
constexpr USHORT kIconStatic = dialog_id::kProductInfoIcon;

// Owned through the dialog's window word from WM_INITDLG until OK.
struct ProductInfoState {
    HPOINTER colour = 0;  // the program icon
    HPOINTER grey = 0;    // the same icon in grey
    bool showColour = true;
};

ProductInfoState* StateOf(HWND dialog) {
    return static_cast<ProductInfoState*>(WinQueryWindowPtr(dialog, QWL_USER));
}

}  // namespace

MRESULT ProductInfoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            auto state = std::make_unique<ProductInfoState>();
            state->colour = WinLoadPointer(HWND_DESKTOP, 0, image_id::kProgramIcon);
            state->grey = WinLoadPointer(HWND_DESKTOP, 0, image_id::kProgramIconGrey);
            WinSetWindowPtr(hwnd, QWL_USER, state.release());
            WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kBlinkTimer, kBlinkMilliseconds);
            return nullptr;
        }
        case WM_TIMER:
            if (ProductInfoState* state = StateOf(hwnd)) {
                // The flag starts true, so the first tick, 400 ms after opening, shows the colour
                // icon and the next tick the grey one.
                WinSendDlgItemMsg(hwnd, kIconStatic, SM_SETHANDLE,
                                  MPFROMLONG(state->showColour ? state->colour : state->grey),
                                  nullptr);
                state->showColour = !state->showColour;
            }
            return nullptr;
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == DID_OK) {
                WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kBlinkTimer);
                // The timer is stopped before the state is freed. A tick that still arrives finds
                // nullptr in the window word and does nothing.
                std::unique_ptr<ProductInfoState> state(StateOf(hwnd));
                WinSetWindowPtr(hwnd, QWL_USER, nullptr);
                if (state) {
                    WinDestroyPointer(state->colour);
                    WinDestroyPointer(state->grey);
                }
                WinDismissDlg(hwnd, 1);
            }
            return nullptr;  // Esc's cancel does not close it
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
