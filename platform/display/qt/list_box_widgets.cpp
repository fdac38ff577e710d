/*
 * Makes list box widgets and keeps them in step with the core. When the user changes the current
 * row, that row is posted to the list box window as WMP_LISTSELECT. The core's items and selection
 * are set with the widget's signals blocked, so they are not posted back as the user's choice.
 */
#include "platform/display/qt/list_box_widgets.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "platform/core/control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"

namespace kelvo {

QWidget* CreateListBox(const WindowInfo& info, QWidget* parentWidget, QObject* display) {
    const HWND hwnd = info.hwnd;
    auto* list = new QListWidget(parentWidget);
    list->setHorizontalScrollBarPolicy((info.style & LS_HORZSCROLL) != 0 ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
    QObject::connect(list, &QListWidget::currentRowChanged, display, [hwnd](int row) {
        // Row -1 means there is no current row, and it is not posted.
        if (row >= 0) {
            WinPostMsg(hwnd, WMP_LISTSELECT, MPFROMLONG(static_cast<ULONG>(row)), nullptr);
        }
    });
    return list;
}

void ShowListItems(QWidget* widget, const std::vector<std::string>& items) {
    auto* list = qobject_cast<QListWidget*>(widget);
    if (list == nullptr) {
        return;
    }
    QSignalBlocker blocker(list);
    list->clear();
    for (const std::string& item : items) {
        list->addItem(QString::fromStdString(item));
    }
}

void ShowListSelection(QWidget* widget, LONG index) {
    auto* list = qobject_cast<QListWidget*>(widget);
    if (list == nullptr) {
        return;
    }
    QSignalBlocker blocker(list);
    // An index out of range, such as -1 or the item count, clears both the current row and the
    // selection.
    if (index >= 0 && index < list->count()) {
        list->setCurrentRow(static_cast<int>(index));
    } else {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

}  // namespace kelvo
