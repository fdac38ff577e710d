// The widget for each kind of core window, made by that kind's piece, and the window's text as
// that kind shows it.
#pragma once

#include <string>

#include "platform/display/display.h"
#include "platform/display/qt/window_entries.h"

class QObject;
class QWidget;

namespace kelvo {

class MenuWidgets;

// `display` owns the widgets' connections; `windows` already holds the new window's entry.
QWidget* CreateWidget(const WindowInfo& info, QWidget* parentWidget, QObject* display,
                      WindowEntries& windows, MenuWidgets& menus);

void ShowText(WindowEntry& entry, std::string text);

}  // namespace kelvo
