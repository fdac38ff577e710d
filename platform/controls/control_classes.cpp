// The standard controls' classes.
#include "platform/core/builtin_classes.h"
#include "platform/core/window_table.h"

namespace kelvo {

MRESULT ButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT StaticWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

void RegisterControlClasses() {
    auto& table = WindowTable::instance();
    table.registerClass({WC_BUTTON, ButtonWndProc, 0, 8, WindowKind::Button});
    table.registerClass({WC_STATIC, StaticWndProc, 0, 8, WindowKind::Static});
}

}  // namespace kelvo
