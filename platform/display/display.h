// The one link between the window system and a screen. The core tells the display what a user
// would see; the display posts what the user does back to the owning thread's queue. Calls come
// from program threads: a display must never make them wait on its own thread except for the
// measuring calls (font metrics, text extent, system values).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/core/window_hints.h"
#include "platform/display/container_rows.h"

namespace kelvo {

enum class WindowKind {
    Generic,
    Frame,
    Button,
    Static,
    EntryField,
    ListBox,
    Mle,
    Menu,
    Container,
    Notebook,
    Slider,
    SpinButton
};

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
    ULONG frameFlags = 0;        // frames: the creation flags
    ULONG resourceId = 0;        // frames: menu, icon and accelerators; dialogs: the template
    HMODULE resourceModule = 0;  // the module that holds them
    bool dialog = false;         // a frame made from a dialog template
    bool messageBox = false;     // a frame that asks a message box's question
    ULONG messageStyle = 0;      // message boxes: MB_* style (buttons, icon, default button)
};

// A menu's items as the user sees them. `text` keeps "~" before the mnemonic and "\t" before the
// key's name.
struct MenuItem {
    USHORT id = 0;
    std::string text;
    ULONG style = 0;      // MIS_*
    ULONG attribute = 0;  // MIA_*
    std::vector<MenuItem> submenu;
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

// A container's content as the screen shows it. Rows come in item order with every visible
// column's cell already formatted, so a display never reads the program's records.
struct ContainerColumn {
    std::string title;
    ULONG flData = 0;  // CFA_*
    ULONG width = 0;
};

// Rows from firstRow on replace the display's rows from there to the end; reset means
// firstRow is 0. Appending records sends only the new rows; sorting sends only the new order.
struct ContainerSnapshot {
    ULONG viewAttributes = 0;  // CV_* | CA_*
    SIZEL iconSize;
    std::vector<ContainerColumn> columns;
    // When not empty, applied first: the display's row i becomes the row that was at order[i]
    // (the records were sorted; the rows themselves did not change).
    std::vector<std::uint32_t> order;
    bool reset = true;
    std::size_t firstRow = 0;
    ContainerRows rows;
    // When not empty: every row's mark, applied after the rows above (the marks changed, but
    // not the rows before firstRow).
    std::vector<bool> selection;
};

// A slider as the user sees it: its increments, numbered from 0 at the left, the increment the
// arm rests on, and under each increment a tick mark (its length in pixels, 0 for none) and a
// text (empty for none).
struct SliderView {
    USHORT increments = 0;
    USHORT arm = 0;
    std::vector<USHORT> tickSizes;        // one per increment
    std::vector<std::string> scaleTexts;  // one per increment
    bool operator==(const SliderView&) const = default;
};

// A file dialog as the user sees it.
struct FileDialogRequest {
    HWND owner = 0;  // the frame it belongs to (disabled while it is open); 0 for none
    std::string title;
    std::string okText;
    std::string folder;                     // the absolute folder it starts in
    std::string filter;                     // the pattern of the names it lists ("*.zip", "*")
    std::vector<std::string> otherFilters;  // patterns the user may switch to, in this order
    std::string fileName;                   // a name it starts with filled in; empty for none
    ULONG flags = 0;                        // FDS_*
};

// A span of a help panel's text that leads to another panel when the user follows it.
struct HelpLink {
    std::size_t offset = 0;  // where its text starts in the panel's text, in bytes
    std::size_t length = 0;
    ULONG panel = 0;  // the panel it leads to
    bool operator==(const HelpLink&) const = default;
};

// A help panel shown in a help instance's help window.
struct HelpPanel {
    std::string windowTitle;  // the help window's title
    ULONG id = 0;             // the panel's id in its library
    std::string title;
    std::string text;             // paragraphs separated by an empty line
    std::vector<HelpLink> links;  // in the order of the text
    HWND frame = 0;  // the frame the help is for: the help window opens beside it; 0 for none
};

// One picture of a drag: an icon, placed at an offset from the pointer (origin lower left).
struct DragPicture {
    HPOINTER icon = 0;
    LONG x = 0;
    LONG y = 0;
};

// A drag of a window's items out to the desktop. The display posts WMP_DRAGENDED (mp1 = drag)
// to `source` when the pointer is released or the drag cancelled, and WMP_DRAGFOLDER for each
// folder a target names for the items, also after the drag has ended.
struct DragRequest {
    HWND source = 0;
    ULONG drag = 0;  // the drag's number
    // The file name given to a target that asks for one (it answers with the folder around it).
    std::string suggestedName;
    // Files already made of the items, offered to targets that name no folder; may be empty.
    std::vector<std::string> files;
    std::vector<DragPicture> pictures;
};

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
    // A frame is minimised (true) or restored (false).
    virtual void windowMinimized(HWND, bool) {}
    virtual void windowHints(HWND, const WindowHints&) {}
    virtual void presParamChanged(HWND, ULONG /*id*/, const std::vector<char>& /*value*/) {}
    virtual void painted(HWND, DisplayList) {}
    virtual void beep(ULONG /*frequency*/, ULONG /*milliseconds*/) {}
    virtual void pointerChanged(HPOINTER) {}

    // Controls' content. Entry fields and multi-line fields report their text as window text.
    virtual void buttonChecked(HWND, USHORT /*state*/) {}
    virtual void staticHandle(HWND, ULONG /*handle*/) {}
    virtual void textLimit(HWND, LONG /*limit*/) {}
    virtual void readOnly(HWND, bool) {}
    virtual void listItems(HWND, const std::vector<std::string>& /*items*/) {}
    virtual void listSelection(HWND, LONG /*index*/) {}  // LIT_NONE for none
    // Taken by value: a display that keeps the rows moves them instead of copying them.
    virtual void containerChanged(HWND, ContainerSnapshot) {}
    virtual void sliderChanged(HWND, const SliderView&) {}
    virtual void menuItems(HWND, const std::vector<MenuItem>&) {}
    virtual void menuItemAttribute(HWND, USHORT /*id*/, ULONG /*attribute*/) {}
    // A pop-up menu opens at a desktop point (origin lower left) for its owner.
    virtual void popupMenu(HWND /*menu*/, HWND /*owner*/, LONG /*x*/, LONG /*y*/) {}
    // A modal loop runs (or ends) for a window; its owner is disabled meanwhile.
    virtual void modal(HWND, bool /*running*/) {}
    virtual void focus(HWND) {}

    // The file dialog `dialog` opens. The display posts the user's answer to it (PostFileChoice)
    // and WM_HELP for its Help button and F1; it stays open until fileDialogEnded.
    virtual void fileDialog(HWND /*dialog*/, const FileDialogRequest&) {}
    virtual void fileDialogEnded(HWND /*dialog*/) {}
    // A help instance shows a panel in its help window (opening it, or replacing the panel in
    // it), or takes its help window away.
    virtual void showHelp(HWND /*instance*/, const HelpPanel&) {}
    virtual void dismissHelp(HWND /*instance*/) {}

    // Starts a drag out of the program (see DragRequest). A display that cannot carry one
    // reports it over at once.
    virtual void startDrag(const DragRequest& request);
    // The program's answer to the latest drag over a container: DOR_* and the operation (DO_*)
    // the drop would carry out, so that the screen can show it.
    virtual void dragOverAnswer(HWND /*container*/, USHORT /*indicator*/, USHORT /*operation*/) {}

    // The clipboard is the desktop's: a display may make the caller wait for it.
    virtual std::string clipboardText();
    virtual void setClipboardText(const std::string& text);

    // A multi-line field's selection as the user left it in the screen's widget, as byte offsets
    // into its text (anchor, then cursor); false when the display keeps none and the core's own
    // selection stands. A display may make the caller wait for it.
    virtual bool fieldSelection(HWND, std::size_t& /*anchor*/, std::size_t& /*cursor*/) {
        return false;
    }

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
