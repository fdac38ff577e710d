// Statics as widgets: text labels, group boxes, and icon and bitmap statics.
#pragma once

#include <string>

#include "platform/display/display.h"

class QWidget;

namespace kelvo {

// The static's kind (SS_TEXT, SS_GROUPBOX, SS_ICON, ...) from its style.
ULONG StaticKind(ULONG style);

QWidget* CreateStatic(const WindowInfo& info, QWidget* parentWidget);

// A label's or group box's text; an icon or bitmap static keeps its image.
void ShowStaticText(QWidget* widget, ULONG style, const std::string& text);

// An icon or bitmap static shows the image of the pointer handle the core loaded for it.
void ShowStaticHandle(QWidget* widget, ULONG style, ULONG handle);

}  // namespace kelvo
