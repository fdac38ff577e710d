// What the display knows of each core window it shows: its widget and the core's last word on
// it. GUI thread only.
#pragma once

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/display.h"

namespace kelvo {

// Which window a widget shows; read by the event filter.
inline constexpr const char* kHwndProperty = "kelvoHwnd";
// Submenus: the menu window whose item tree they show.
inline constexpr const char* kMenuProperty = "kelvoMenu";

// A rectangle in the core's coordinates: y counts up from the parent's bottom edge.
struct CoreRect {
    LONG x = 0, y = 0, cx = 0, cy = 0;
    bool operator==(const CoreRect&) const = default;
};

struct WindowEntry {
    QPointer<QWidget> widget;
    HWND parent = 0;
    WindowKind kind = WindowKind::Generic;
    CoreRect rect;
    std::vector<HWND> children;
    // Rectangles posted for the user's moves that the core has not yet echoed back.
    std::deque<CoreRect> userRects;
    USHORT id = 0;
    ULONG style = 0;
    std::string text;
    USHORT checked = 0;  // buttons: the state the core last reported
    // Text fields: user texts posted whose echo from the core has not come back yet.
    std::size_t pendingTexts = 0;
    bool messageBox = false;
    HWND notebook = 0;  // a notebook's page window: the notebook whose tab shows it
    ULONG messageStyle = 0;
    bool minimized = false;  // frames: the core's last word, so its own echo is not reported
    QPointer<QMessageBox> box;
    bool menuBar = false;
    bool menuChosen = false;  // pop-up menus: an item was chosen since it opened
    std::unordered_map<USHORT, QPointer<QAction>> actions;  // menus: by item id
};

using WindowEntries = std::unordered_map<HWND, WindowEntry>;

// The entry for `hwnd`, or null when the display shows no such window.
inline WindowEntry* FindEntry(WindowEntries& windows, HWND hwnd) {
    auto it = windows.find(hwnd);
    return it != windows.end() ? &it->second : nullptr;
}

inline const WindowEntry* FindEntry(const WindowEntries& windows, HWND hwnd) {
    auto it = windows.find(hwnd);
    return it != windows.end() ? &it->second : nullptr;
}

}  // namespace kelvo
