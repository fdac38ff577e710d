// The standard controls' classes, and what they share: telling the owner.
#include "platform/core/builtin_classes.h"
#include "platform/core/window_table.h"

namespace kelvo {

// Declared so that RegisterControlClasses below can name each class's procedure.
MRESULT ButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT StaticWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EntryFieldWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ListBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT MleWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ContainerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT SliderWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT NotebookWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT SpinButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Controls without an owner tell their parent.
HWND NotifyTarget(HWND hwnd) {
    // An owner of 0 means none was set, so the parent is asked instead; the result can still be 0
    // when there is neither.
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    return owner != 0 ? owner : WinQueryWindow(hwnd, QW_PARENT);
}

MRESULT NotifyOwner(HWND hwnd, USHORT code) {
    // WM_CONTROL carries the control's id in the low half of mp1 and the notification code in the
    // high half, with the control's own handle in mp2; the reply of the target is returned as it
    // is.
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    return WinSendMsg(NotifyTarget(hwnd), WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(hwnd));
}

// Dialogs act on Enter and Esc: a key a control does not use is its owner's.
MRESULT ForwardKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    HWND target = NotifyTarget(hwnd);
    // With no target, or only the desktop or object window to send to, the key is dropped and
    // nullptr returned.
    if (target == 0 || target == HWND_DESKTOP || target == HWND_OBJECT) {
        return nullptr;
    }
    return WinSendMsg(target, WM_CHAR, mp1, mp2);
}

void RegisterControlClasses() {
    // Each registration stores the class name, its procedure and its WindowKind in the one
    // WindowTable; code such as WinLoadMenu reads the kind back to tell a frame from other
    // windows.
    auto& table = WindowTable::instance();
    table.registerClass({WC_BUTTON, ButtonWndProc, 0, 8, WindowKind::Button});
    table.registerClass({WC_STATIC, StaticWndProc, 0, 8, WindowKind::Static});
    table.registerClass({WC_ENTRYFIELD, EntryFieldWndProc, 0, 8, WindowKind::EntryField});
    table.registerClass({WC_LISTBOX, ListBoxWndProc, 0, 8, WindowKind::ListBox});
    table.registerClass({WC_MLE, MleWndProc, 0, 8, WindowKind::Mle});
    table.registerClass({WC_CONTAINER, ContainerWndProc, 0, 8, WindowKind::Container});
    table.registerClass({WC_SLIDER, SliderWndProc, 0, 8, WindowKind::Slider});
    table.registerClass({WC_NOTEBOOK, NotebookWndProc, 0, 8, WindowKind::Notebook});
    table.registerClass({WC_SPINBUTTON, SpinButtonWndProc, 0, 8, WindowKind::SpinButton});
}

}  // namespace kelvo
