// What the settings pages share: reading and setting their controls, and their default handling.
#include <cstdlib>
#include <string>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/spin_button_constants.h"
#include "platform/core/window_system.h"
#include "settings/settings_pages.h"

namespace kelvo {

// Any nonzero check state counts as checked, so a button in a third, half-checked state reads as
// true.
bool IsChecked(HWND page, USHORT id) {
    return SHORT1FROMMR(WinSendDlgItemMsg(page, id, BM_QUERYCHECK, nullptr, nullptr)) != 0;
}

void SetCheck(HWND page, USHORT id, bool on) {
    WinSendDlgItemMsg(page, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), nullptr);
}

// Reads at most `limit` bytes into a zero-filled buffer, then cuts it to the length the call
// reports, so the result holds no trailing zeros.
std::string FieldText(HWND page, USHORT id, LONG limit) {
    std::string text(static_cast<std::size_t>(limit), '\0');
    const ULONG length = WinQueryDlgItemText(page, id, limit, text.data());
    text.resize(length);
    return text;
}

long SpinValue(HWND page, USHORT id, USHORT bufferSize) {
    std::string text(bufferSize, '\0');
    WinSendDlgItemMsg(page, id, SPBM_QUERYVALUE, MPFROMP(text.data()),
                      MPFROM2SHORT(bufferSize, SPBQ_UPDATEIFVALID));
    // Text without leading digits, such as an empty buffer, reads as 0.
    return std::strtol(text.c_str(), nullptr, 10);
}

MRESULT PageDefaultProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CHAR: {
            const USHORT flags = SHORT1FROMMP(mp1);
            const auto vkey = static_cast<LONG>(SHORT2FROMMP(mp2));
            const bool dialogKey =
                vkey == VK_ENTER || vkey == VK_NEWLINE || vkey == VK_ESC || vkey == VK_F1;
            // Only the virtual Enter, Newline, Esc and F1 keys go to the owner, which is the
            // dialog that loaded the page.
            if ((flags & KC_VIRTUALKEY) != 0 && dialogKey) {
                // The notebook's dialog owns the page: its default button is Save.
                return WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CHAR, mp1, mp2);
            }
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        }
        // Commands from page buttons stop here and never reach the default dialog handling.
        case WM_COMMAND:
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
