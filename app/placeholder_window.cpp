/*
 * Runs one frame window with its own message loop: RunPlaceholderWindow sets up the anchor block
 * and queue, registers ClientProc for the client class, creates and places the frame, then
 * dispatches messages until WinGetMsg returns false. ClientProc paints on WM_PAINT and leaves
 * every other message to the default procedure. Paint draws a pale band along the top edge with a
 * dark line under it, and a bottom status line whose height comes from its measured text.
 */
#include "app/placeholder_window.h"

#include <string>

#include "platform/core/window_system.h"

namespace kelvo {

namespace {

constexpr PCSZ kClientClass = "Kelvo";
constexpr LONG kBandHeight = 40;

void Paint(HWND hwnd) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    RECTL window;
    WinQueryWindowRect(hwnd, &window);
    GpiErase(hps);

    // Y grows upward, so the band is the top kBandHeight units: for a client 260 high it spans 220
    // to 260.
    RECTL band{0, window.yTop - kBandHeight, window.xRight, window.yTop};
    WinFillRect(hps, &band, CLR_PALEGRAY);
    GpiSetColor(hps, CLR_DARKGRAY);
    POINTL from{0, band.yBottom - 1};
    POINTL to{window.xRight - 1, band.yBottom - 1};
    GpiMove(hps, &from);
    GpiLine(hps, &to);

    // The status line is as high as its text, with a little room around it.
    RECTL measure{0, 0, window.xRight, window.yTop};
    WinDrawText(hps, -1, "Ready.", &measure, CLR_BLACK, CLR_BACKGROUND, DT_QUERYEXTENT | DT_BOTTOM);
    LONG statusHeight = measure.yTop - measure.yBottom + 6;
    POINTL above{0, statusHeight};
    POINTL aboveEnd{window.xRight - 1, statusHeight};
    GpiMove(hps, &above);
    GpiLine(hps, &aboveEnd);
    RECTL status{4, 0, window.xRight - 4, statusHeight};
    WinDrawText(hps, -1, "Ready.", &status, CLR_BLACK, CLR_BACKGROUND, DT_LEFT | DT_VCENTER);
    WinEndPaint(hps);
}

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd);
            return nullptr;
        default:
            // WM_CLOSE included: the default ends the message loop.
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

int RunPlaceholderWindow(int argc, char** argv) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    // CS_SIZEREDRAW repaints the whole client on a resize, since the band and both lines depend on
    // its size.
    WinRegisterClass(hab, kClientClass, ClientProc, CS_SIZEREDRAW, 0);

    // A first argument is shown after the name, as in "Kelvo - notes.zip".
    std::string title = argc > 1 ? std::string("Kelvo - ") + argv[1] : std::string("Kelvo");
    ULONG flags =
        FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_SHELLPOSITION | FCF_TASKLIST;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClientClass, title.c_str(), 0, 0,
                                    4000, &client);
    WinSetWindowPos(frame, HWND_TOP, 30, 100, 550, 300,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);

    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
        WinDispatchMsg(hab, &qmsg);
    }

    // Teardown runs in the reverse order of setup.
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}

}  // namespace kelvo
