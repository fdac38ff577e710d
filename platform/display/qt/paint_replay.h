// Drawing a recorded display list with Qt, and the colours and fonts the window system names.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <string>

#include "platform/display/display.h"

namespace kelvo {

// What an erase or CLR_BACKGROUND paints: a light grey that pale grey bands stand out from.
QColor WindowBackground();

// A colour index as a colour. CLR_DEFAULT is black as a foreground and the window background as a
// background.
QColor ColorOf(LONG index, bool background = false);

// A presentation-parameter font text ("10.Helv", "8.Tms Rmn") as a Qt font; empty or unknown
// faces give the application font at the given size.
QFont FontFromName(const std::string& name);

// Replays `list` on a surface `height` pixels high. The list's coordinates have their origin at
// the lower left; Qt's at the upper left.
void ReplayDisplayList(QPainter& painter, const DisplayList& list, int height, const QFont& font);

}  // namespace kelvo
