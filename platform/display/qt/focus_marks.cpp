/*
 * Lets a dialog window draw the focus frame of its focused control.
 */
#include "platform/display/qt/focus_marks.h"

#include <QWidget>

namespace kelvo {

void ShowFocusMarks(QWidget* window) {
    if (window != nullptr && window->isWindow() && window->windowType() == Qt::Dialog) {
        window->setAttribute(Qt::WA_KeyboardFocusChange, true);
    }
}

}  // namespace kelvo
