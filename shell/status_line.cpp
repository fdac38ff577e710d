/*
 * Paints the main client: a toolbar band at the top, the container between, and a status line
 * drawn at the bottom instead of a control. The status text lives in AppGlobals.szStatus.
 * UpdateStatusText rewrites its marked part when the emphasis changes, and a non-empty statusHint
 * in the window data replaces it on screen. InvalidateStatusLine asks for the strip to be
 * repainted. PaintMainClient also sizes and places the container every time it paints.
 */
#include "shell/status_line.h"

#include "catalogue/member_record.h"
#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/load_text.h"
#include "shell/main_window_data.h"
#include "shell/window_hints.h"

namespace kelvo {

namespace {

constexpr ULONG kBytesIn = text_id::kBytesIn;
constexpr ULONG kMarkedFiles = text_id::kMarkedFiles;

// Fills the top kToolbarBandHeight pixels pale grey and draws a dark line along their lower edge.
void PaintToolbarBand(HPS hps, LONG cx, LONG cy) {
    RECTL band{0, cy - kToolbarBandHeight, cx, cy};
    WinFillRect(hps, &band, CLR_PALEGRAY);
    GpiSetColor(hps, CLR_DARKGRAY);
    POINTL from{0, cy - kToolbarBandHeight};
    POINTL to{cx, cy - kToolbarBandHeight};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
}

void PaintStatusLine(HPS hps, const RECTL& r) {
    // A dark outline, then a dark inner edge on the left and top and a white one on the right and
    // bottom, 4 pixels in, for a sunken look.
    WinFillRect(hps, &r, CLR_PALEGRAY);
    GpiSetColor(hps, CLR_DARKGRAY);
    POINTL start{r.xLeft, r.yBottom};
    GpiMove(hps, &start);
    POINTL outline[] = {
        {r.xLeft, r.yTop}, {r.xRight, r.yTop}, {r.xRight, r.yBottom}, {r.xLeft, r.yBottom}};
    GpiPolyLine(hps, 4, outline);

    POINTL inner{r.xLeft + 4, r.yBottom + 4};
    GpiMove(hps, &inner);
    POINTL shadow[] = {{r.xLeft + 4, r.yTop - 4}, {r.xRight - 4, r.yTop - 4}};
    GpiPolyLine(hps, 2, shadow);
    GpiSetColor(hps, CLR_WHITE);
    POINTL light[] = {{r.xRight - 4, r.yBottom + 4}, {r.xLeft + 4, r.yBottom + 4}};
    GpiPolyLine(hps, 2, light);

    std::string text = AppGlobals.szStatus.get();
    // A status hint, when set, is drawn in place of the status text.
    if (const MainWindowData* data = DataOf(AppGlobals.hwndClient);
        data != nullptr && !data->statusHint.empty()) {
        text = data->statusHint;
    }
    RECTL textBox{r.xLeft + 15, r.yBottom + 5, r.xRight - 5, r.yTop - 5};
    WinDrawText(hps, -1, text.c_str(), &textBox, CLR_BLACK, CLR_PALEGRAY, DT_VCENTER);
}

}  // namespace

std::string WithMarkedPart(std::string_view status, std::uint64_t markedLength,
                           std::uint64_t markedCount, std::string_view bytesIn,
                           std::string_view markedFiles) {
    // Everything from the first ',' (else the first '.') is replaced, so rewriting its own output
    // swaps the old marked part. For example, "12 files, anything." with 2 marked members of 300
    // bytes gives "12 files, 300", then bytesIn, "2", markedFiles and ".". With nothing marked
    // only "12 files." remains; without either character the whole text is kept and '.' is
    // appended.
    std::size_t cut = status.find(',');
    if (cut == std::string_view::npos) {
        cut = status.find('.');
    }
    std::string text(status.substr(0, cut));
    if (markedCount != 0) {
        text += ", " + std::to_string(markedLength);
        text += bytesIn;
        text += std::to_string(markedCount);
        text += markedFiles;
    }
    text += '.';
    return text;
}

void UpdateStatusText() {
    std::string status = AppGlobals.szStatus.get();
    // An empty status stays empty; no marked part is added to it.
    if (status.empty()) {
        return;
    }
    const HWND container = AppGlobals.hwndContainer;
    std::uint64_t total = 0;
    std::uint64_t count = 0;
    // Walks the selected records from CMA_FIRST, each query starting after the record before, and
    // sums their cbLength.
    auto* record = static_cast<PRECORDCORE>(PVOIDFROMMP(WinSendMsg(
        container, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED))));
    while (record != nullptr) {
        total += AsMember(record)->cbLength;
        ++count;
        record = static_cast<PRECORDCORE>(PVOIDFROMMP(WinSendMsg(
            container, CM_QUERYRECORDEMPHASIS, MPFROMP(record), MPFROMSHORT(CRA_SELECTED))));
    }
    AppGlobals.szStatus.set(
        WithMarkedPart(status, total, count, LoadText(kBytesIn), LoadText(kMarkedFiles)));
    InvalidateStatusLine();
}

void SetStatusHint(HWND client, std::string hint) {
    // Before the data exists, or after it is released, the hint is dropped.
    if (MainWindowData* data = DataOf(client)) {
        data->statusHint = std::move(hint);
        InvalidateStatusLine();
    }
}

void InvalidateStatusLine() {
    const HWND client = AppGlobals.hwndClient;
    SWP container{};
    WinQueryWindowPos(AppGlobals.hwndContainer, &container);
    RECTL window{};
    WinQueryWindowRect(client, &window);
    // With PaintMainClient's layout the container starts at h + 15 and is cy − h − 55 high, so the
    // top of this strip comes to h + 21, just above the status line's h + 14.
    RECTL line{0, 0, window.xRight, window.yTop - container.cy - 34};
    WinInvalidateRect(client, &line, TRUE);
}

void PaintMainClient(HWND client) {
    SWP pos{};
    WinQueryWindowPos(client, &pos);
    const LONG cx = pos.cx;
    const LONG cy = pos.cy;
    HPS hps = WinBeginPaint(client, 0, nullptr);
    GpiErase(hps);
    PaintToolbarBand(hps, cx, cy);
    // The height of one line of text in the current font is measured with DT_QUERYEXTENT; the
    // status line is that height plus 14 pixels.
    RECTL measure{0, 0, 100, 20};
    WinDrawText(hps, -1, "Kelvo", &measure, CLR_BLACK, CLR_PALEGRAY, DT_QUERYEXTENT | DT_BOTTOM);
    const LONG h = measure.yTop;
    PaintStatusLine(hps, RECTL{0, 0, cx, h + 14});
    WinEndPaint(hps);
    // The status line is painted, not a window: the client tells its text to screen readers.
    WinSetWindowHints(client, StatusLineHints(AppGlobals.szStatus.get()));
    // The container fills the rest, from h + 15 up to 40 pixels below the top: with h = 16 it
    // starts at 31 and is cy − 71 high. It is placed on every paint, so a size or font change
    // reaches it through the repaint.
    WinSetWindowPos(AppGlobals.hwndContainer, HWND_TOP, 0, h + 15, cx, cy - h - 55,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW);
}

}  // namespace kelvo
