// A message box frame's question, shown as a message box of the screen's own while the frame
// stays hidden. Its buttons and keys report to the core, which alone decides the answer.
#pragma once

#include "platform/display/qt/window_entries.h"

class QObject;

namespace kelvo {

// Shows the question of the message box frame `hwnd` (its static's text and its buttons, from
// `windows`), or shows it again. `display` owns the connections.
void ShowMessageBox(HWND hwnd, WindowEntry& entry, const WindowEntries& windows, QObject* display);

void CloseMessageBox(WindowEntry& entry);

}  // namespace kelvo
