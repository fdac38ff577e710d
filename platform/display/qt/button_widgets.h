// Buttons as widgets: push buttons, toolbar bitmap buttons, check boxes and radio buttons.
#pragma once

#include <string>

#include "platform/display/display.h"
#include "platform/display/qt/window_entries.h"

class QAbstractButton;
class QObject;
class QWidget;

namespace kelvo {

// The button for `info`; its clicks are posted to the core. A check box or radio button shows
// the state the core last reported in `windows`, never one of its own. `display` owns the
// connections.
QWidget* CreateButton(const WindowInfo& info, QWidget* parentWidget, QObject* display,
                      const WindowEntries& windows);

// A check box's or radio button's state as the core gives it (0, 1, or 2 for indeterminate).
void ShowCheck(QWidget* widget, USHORT state);

// The button's text, or for a bitmap button the bitmap its text names.
void ShowButtonText(QAbstractButton* button, ULONG style, const std::string& text);

}  // namespace kelvo
