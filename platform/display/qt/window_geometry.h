// Where the core's windows lie on the screen: the core's rectangles (y counting up from the
// parent's bottom edge) as widget geometry, and the user's moves of top-level windows back.
#pragma once

#include "platform/display/qt/window_entries.h"

namespace kelvo {

class MeasuringCache;

// GUI thread only.
class WindowGeometry {
  public:
    WindowGeometry(WindowEntries& windows, MeasuringCache& measures);

    // The core moved or sized `hwnd` to `rect`: an echo of the user's own move is let pass.
    void coreMoved(HWND hwnd, const CoreRect& rect);
    // Puts the widget of `hwnd` where its entry's rectangle says.
    void place(HWND hwnd);
    // The user moved or sized the top-level widget of `hwnd`: the core is told.
    void userMovedOrSized(HWND hwnd, WindowEntry& entry);

  private:
    void placeChildren(const WindowEntry& entry);

    WindowEntries& windows_;
    MeasuringCache& measures_;
    bool placing_ = false;  // set while this display moves a widget itself
};

}  // namespace kelvo
