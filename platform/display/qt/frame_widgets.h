// Frames and the windows the program paints itself, as widgets.
#pragma once

#include <string>

#include "platform/display/display.h"
#include "platform/display/qt/window_entries.h"

class QWidget;

namespace kelvo {

// A frame: a top-level window (a dialog's, when the core says so) or a frame inside another.
QWidget* CreateFrame(const WindowInfo& info, QWidget* parentWidget);

// A window that shows what the program paints in it.
QWidget* CreateClient(QWidget* parentWidget);

// The core minimised (true) or restored the frame: the screen follows.
void ShowMinimized(WindowEntry& entry, bool minimized);

// The screen's window state of a frame changed: a change the core has not made is the user's,
// and reaches the frame as the system command a minimise button or a restore gives.
void ReportWindowState(HWND hwnd, WindowEntry& entry);

// The frame's title, on its message box too when it asks one.
void ShowFrameTitle(WindowEntry& entry, const std::string& text);

}  // namespace kelvo
