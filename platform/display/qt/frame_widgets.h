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

// The frame's title, on its message box too when it asks one.
void ShowFrameTitle(WindowEntry& entry, const std::string& text);

}  // namespace kelvo
