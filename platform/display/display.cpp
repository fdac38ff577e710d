/*
 * Supplies the behaviour of a display that shows nothing: measurements come from fixed numbers, a
 * drag ends as soon as it starts, and the clipboard is a string inside the process. SetDisplay and
 * CurrentDisplay swap the one display every caller reaches, falling back to that empty display.
 */
#include "platform/display/display.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/core/constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"

namespace kelvo {

namespace {

// The fallback that CurrentDisplay returns while no display is set, or after SetDisplay is given
// null.
Display nullDisplay;
// Atomic, so program threads may read it while another thread sets it without a data race.
std::atomic<Display*> current{&nullDisplay};

// Without a desktop, the clipboard is the process's own.
struct LocalClipboard {
    std::mutex mutex;
    std::string text;
};
LocalClipboard& Clipboard() {
    static LocalClipboard clipboard;
    return clipboard;
}

}  // namespace

// Without a screen, a font measures in proportion to its point size ("20.Helv" is two and a
// half times "8.Helv"); a font without a size measures as 8 points.
FontMetrics Display::fontMetrics(const std::string& font) {
    FontMetrics metrics;
    LONG points = 0;
    // Reads only the leading digits: "20.Helv" gives 20 and "Helv" gives 0; reading stops once the
    // value passes 1000.
    for (char c : font) {
        if (c < '0' || c > '9' || points > 1000) {
            break;
        }
        points = points * 10 + (c - '0');
    }
    // Eight points yields exactly the default metrics (16, 12, 4, 7), so that size and unsized
    // fonts return the defaults untouched.
    if (points <= 0 || points == 8) {
        return metrics;
    }
    // For "20.Helv": height 40, ascent 30, descent 10, average width (140 + 4) / 8 = 18.
    metrics.height = 2 * points;
    metrics.ascent = (3 * metrics.height) / 4;
    metrics.descent = metrics.height - metrics.ascent;
    metrics.averageCharWidth = std::max<LONG>(1, (7 * points + 4) / 8);
    return metrics;
}

SIZEL Display::textExtent(const std::string& font, const std::string& text) {
    FontMetrics metrics = fontMetrics(font);
    // Every byte counts as one average character: "abc" in "20.Helv" measures 54 by 40.
    return SIZEL{metrics.averageCharWidth * static_cast<LONG>(text.size()), metrics.height};
}

// Sizes of a 1024 by 768 screen with the usual frame decorations.
LONG Display::systemValue(LONG id) {
    switch (id) {
        case SV_CXSCREEN:
            return 1024;
        case SV_CYSCREEN:
            return 768;
        case SV_CXSIZEBORDER:
        case SV_CYSIZEBORDER:
            return 4;
        case SV_CXBORDER:
        case SV_CYBORDER:
            return 1;
        case SV_CXDLGFRAME:
        case SV_CYDLGFRAME:
            return 3;
        case SV_CYTITLEBAR:
        case SV_CYMENU:
            return 20;
        case SV_CXICON:
        case SV_CYICON:
        case SV_CXPOINTER:
        case SV_CYPOINTER:
            return 32;
        case SV_CXVSCROLL:
        case SV_CYHSCROLL:
            return 16;
        case SV_DBLCLKTIME:
            return 500;
        default:
            return 0;
    }
}

void Display::startDrag(const DragRequest& request) {
    // No drag can be carried here, so the source is told at once that it ended, and no folder is
    // ever reported.
    WinPostMsg(request.source, WMP_DRAGENDED, MPFROMLONG(request.drag), nullptr);
}

std::string Display::clipboardText() {
    // The copy is taken under the lock, so a concurrent set cannot change the text mid-read.
    std::lock_guard lock(Clipboard().mutex);
    return Clipboard().text;
}

void Display::setClipboardText(const std::string& text) {
    std::lock_guard lock(Clipboard().mutex);
    Clipboard().text = text;
}

void SetDisplay(Display* display) {
    current.store(display != nullptr ? display : &nullDisplay);
}

Display& CurrentDisplay() {
    return *current.load();
}

}  // namespace kelvo
