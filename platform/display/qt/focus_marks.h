// Focus marks in dialogs. Styles such as Fusion draw the focus frame of a button or check box only
// in a window where the keyboard has moved the focus; the core moves it without Qt knowing.
#pragma once

class QWidget;

namespace kelvo {

// A dialog window (a template's frame, a message box, a file dialog) shows the focus mark of its
// focused control from now on; other windows are left as they are.
void ShowFocusMarks(QWidget* window);

}  // namespace kelvo
