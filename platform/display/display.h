// The one link between the window system and a screen. The core tells the display what a user
// would see; the display posts what the user does back to the owning thread's queue. Calls come
// from program threads: a display must never make them wait on its own thread except for the
// measuring calls (font metrics, text extent, system values).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace kelvo {

enum class WindowKind { Generic, Frame, Button, Static };

// A window as the display first learns of it. Coordinates are relative to the parent, origin at
// the parent's lower left; a top-level window's parent is HWND_DESKTOP.
struct WindowInfo {
    HWND hwnd = 0;
    HWND parent = 0;
    HWND owner = 0;
    WindowKind kind = WindowKind::Generic;
    std::string className;
    USHORT id = 0;
    ULONG style = 0;
    std::string text;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    ULONG frameFlags = 0;  // frames: the creation flags
    ULONG resourceId = 0;  // frames: menu, icon and accelerators; BS_BITMAP buttons: the bitmap
};

// One recorded drawing call. Colours are colour indexes; points are in window coordinates.
struct PaintOp {
    enum class Kind { Erase, FillRect, Line, PolyLine, Text, Pointer };
    Kind kind = Kind::Erase;
    LONG color = 0;              // FillRect, Line, PolyLine, Text: foreground
    LONG background = 0;         // Text
    RECTL rect;                  // FillRect, Text: the rectangle; Pointer: x, y in xLeft, yBottom
    std::vector<POINTL> points;  // Line and PolyLine: from the current position through these
    std::string text;            // Text
    ULONG flags = 0;             // Text: DT_*; Pointer: DP_*
    HPOINTER pointer = 0;        // Pointer
};
using DisplayList = std::vector<PaintOp>;

struct FontMetrics {
    LONG height = 16;  // line height: ascent plus descent
    LONG ascent = 12;
    LONG descent = 4;
    LONG averageCharWidth = 7;
};

class Display {
  public:
    virtual ~Display() = default;

    virtual void windowCreated(const WindowInfo&) {}
    virtual void windowDestroyed(HWND) {}
    virtual void windowMoved(HWND, LONG /*x*/, LONG /*y*/, LONG /*cx*/, LONG /*cy*/) {}
    virtual void windowShown(HWND, bool) {}
    virtual void windowEnabled(HWND, bool) {}
    virtual void windowText(HWND, const std::string&) {}
    virtual void presParamChanged(HWND, ULONG /*id*/, const std::vector<char>& /*value*/) {}
    virtual void painted(HWND, DisplayList) {}
    virtual void beep(ULONG /*frequency*/, ULONG /*milliseconds*/) {}
    virtual void pointerChanged(HPOINTER) {}

    // Measuring: the font is a presentation-parameter font text such as "10.Helv", or empty for
    // the default font.
    virtual FontMetrics fontMetrics(const std::string& font);
    virtual SIZEL textExtent(const std::string& font, const std::string& text);
    virtual LONG systemValue(LONG id);
};

// The display every window reports to. Set once before the first window is created; without one,
// a display that shows nothing is used.
void SetDisplay(Display* display);
Display& CurrentDisplay();

}  // namespace kelvo
