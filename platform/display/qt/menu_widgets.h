// Menus as widgets: the frame's menu bar and pop-up menus, with their items, submenus and the
// items' attributes. Choices, closings and F1 on an item are posted to the menu window.
#pragma once

#include <vector>

#include "platform/display/display.h"
#include "platform/display/qt/window_entries.h"

class QObject;
class QPoint;
class QWidget;

namespace kelvo {

// GUI thread only. `display` owns the connections and filters the submenus' events.
class MenuWidgets {
  public:
    MenuWidgets(QObject* display, WindowEntries& windows);

    // The menu bar or pop-up menu for the menu window `menu`, whose entry is already made.
    QWidget* create(HWND menu, QWidget* parentWidget);
    // The menu's items in place of those it had.
    void showItems(HWND menu, const std::vector<MenuItem>& items);
    void showAttribute(HWND menu, USHORT id, ULONG attribute);
    // Opens a pop-up menu with its top left corner at `at` on the screen.
    void popup(HWND menu, const QPoint& at);
    // F1 on `menuWidget` (a menu bar, pop-up or submenu): asks for the help of its highlighted
    // item; false when no item is highlighted.
    bool help(QObject* menuWidget);

  private:
    void fill(HWND menu, WindowEntry& entry, QWidget* widget, const std::vector<MenuItem>& items);
    void choose(HWND menu, USHORT id);
    void hidden(HWND menu);

    QObject* const display_;
    WindowEntries& windows_;
};

}  // namespace kelvo
