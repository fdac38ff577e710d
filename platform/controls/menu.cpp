// Menus: a menu bar or pop-up menu is a window whose items the display shows.
#include "platform/core/builtin_classes.h"
#include "platform/core/window_table.h"

namespace kelvo {

MRESULT MenuWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void RegisterMenuClass() {
    WindowTable::instance().registerClass({WC_MENU, MenuWndProc, 0, 8, WindowKind::Menu});
}

}  // namespace kelvo
