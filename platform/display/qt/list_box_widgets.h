// List boxes as widgets: the core's items and selection; the user's selection is posted back.
#pragma once

#include <string>
#include <vector>

#include "platform/display/display.h"

class QObject;
class QWidget;

namespace kelvo {

// `display` owns the connections.
QWidget* CreateListBox(const WindowInfo& info, QWidget* parentWidget, QObject* display);

// The core's items and selection, shown without reporting them back as the user's.
void ShowListItems(QWidget* widget, const std::vector<std::string>& items);
void ShowListSelection(QWidget* widget, LONG index);

}  // namespace kelvo
