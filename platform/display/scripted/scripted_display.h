// A display for tests: it keeps what a user would see (windows, titles, texts, states, the last
// paint of each window) and lets a test act as the user. Input is posted to the windows' threads
// exactly as a real screen posts it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/input_messages.h"
#include "platform/display/display.h"

namespace kelvo {

struct ScreenWindow {
    WindowInfo info;            // as created; the fields below follow later changes
    std::uint64_t created = 0;  // creation order on the screen
    std::string text;
    WindowHints hints;  // tooltip, accessible name and description
    bool visible = false;
    bool enabled = true;
    bool minimized = false;  // frames
    LONG x = 0, y = 0, cx = 0, cy = 0;
    std::map<ULONG, std::vector<char>> presParams;
    DisplayList paint;  // the latest paint
    int paintCount = 0;
    USHORT checked = 0;  // check boxes and radio buttons
    ULONG handle = 0;    // statics showing an icon or bitmap
    LONG textLimit = 0;  // 0 when never set
    bool readOnly = false;
    std::vector<std::string> items;  // list boxes
    LONG selection = -1;             // list boxes: the selected index, -1 for none
    std::vector<MenuItem> menu;      // menus
    SliderView slider;               // sliders
    bool modal = false;              // a modal loop runs for it
    // Containers: the rows in item order, the visible columns and the view attributes.
    std::vector<ContainerRow> rows;
    std::vector<ContainerColumn> columns;
    ULONG viewAttributes = 0;
    SIZEL iconSize;
};

struct OpenPopup {
    HWND menu = 0;
    HWND owner = 0;
    LONG x = 0, y = 0;
};

struct OpenFileDialog {
    HWND dialog = 0;
    FileDialogRequest request;
};

struct ShownHelp {
    HWND instance = 0;
    HelpPanel panel;  // the help window's title, and the panel in it
};

// What is on the screen at one moment.
struct Screen {
    std::map<HWND, ScreenWindow> windows;
    std::uint64_t created = 0;  // windows created so far
    int beeps = 0;
    HPOINTER pointer = 0;
    HWND focus = 0;
    std::vector<OpenPopup> popups;            // in the order they opened
    std::vector<OpenFileDialog> fileDialogs;  // open file dialogs, in the order they opened
    std::optional<ShownHelp> help;  // the help window while one is open, with its latest panel
    int helpPanelsShown = 0;        // help panels shown so far
    // Drags out of the program, in the order they started, and whether each is over yet.
    std::vector<DragRequest> drags;
    std::vector<bool> dragsEnded;
    // The program's answers to drags over a container (indicator, operation), in order.
    std::vector<std::pair<USHORT, USHORT>> dragAnswers;
    // The title of each top-level window at each time it was shown, in order: what the user
    // saw, even of windows gone since.
    std::vector<std::string> framesShown;

    const ScreenWindow* find(HWND hwnd) const;
    HWND child(HWND parent, USHORT id) const;
    std::vector<HWND> children(HWND parent) const;  // in creation order
    // The first top-level window whose title is `title`; 0 when there is none.
    HWND frameTitled(const std::string& title) const;
    // Shown means the window and all its ancestors are visible.
    bool shown(HWND hwnd) const;
    // A menu item anywhere in a menu window's tree; nullptr when there is none.
    const MenuItem* menuItem(HWND menu, USHORT id) const;
    // The newest shown top-level window with a modal loop; 0 when there is none.
    HWND modalWindow() const;
    // The text of a window's first static child (a message box's question).
    std::string staticText(HWND parent) const;
    // The newest open file dialog; nullptr when there is none.
    const OpenFileDialog* fileDialog() const;
};

class ScriptedDisplay : public Display {
  public:
    // Display.
    void windowCreated(const WindowInfo& info) override;
    void windowDestroyed(HWND hwnd) override;
    void windowMoved(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy) override;
    void windowShown(HWND hwnd, bool visible) override;
    void windowEnabled(HWND hwnd, bool enabled) override;
    void windowText(HWND hwnd, const std::string& text) override;
    void windowMinimized(HWND hwnd, bool minimized) override;
    void windowHints(HWND hwnd, const WindowHints& hints) override;
    void presParamChanged(HWND hwnd, ULONG id, const std::vector<char>& value) override;
    void painted(HWND hwnd, DisplayList list) override;
    void beep(ULONG frequency, ULONG milliseconds) override;
    void pointerChanged(HPOINTER pointer) override;
    void buttonChecked(HWND hwnd, USHORT state) override;
    void staticHandle(HWND hwnd, ULONG handle) override;
    void textLimit(HWND hwnd, LONG limit) override;
    void readOnly(HWND hwnd, bool readOnly) override;
    void listItems(HWND hwnd, const std::vector<std::string>& items) override;
    void listSelection(HWND hwnd, LONG index) override;
    void containerChanged(HWND hwnd, ContainerSnapshot snapshot) override;
    void sliderChanged(HWND hwnd, const SliderView& view) override;
    void menuItems(HWND hwnd, const std::vector<MenuItem>& items) override;
    void menuItemAttribute(HWND hwnd, USHORT id, ULONG attribute) override;
    void popupMenu(HWND menu, HWND owner, LONG x, LONG y) override;
    void modal(HWND hwnd, bool running) override;
    void focus(HWND hwnd) override;
    void fileDialog(HWND dialog, const FileDialogRequest& request) override;
    void fileDialogEnded(HWND dialog) override;
    void showHelp(HWND instance, const HelpPanel& panel) override;
    void dismissHelp(HWND instance) override;
    void startDrag(const DragRequest& request) override;
    void dragOverAnswer(HWND container, USHORT indicator, USHORT operation) override;

    // Looking: a copy of the screen, or a wait until a condition on it holds.
    Screen screen() const;
    bool waitFor(const std::function<bool(const Screen&)>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Acting as the user.
    void click(HWND hwnd) const;
    void type(HWND hwnd, const std::string& text) const;
    void key(HWND hwnd, LONG virtualKey, USHORT modifiers = 0) const;
    void close(HWND frame) const;
    void moveSize(HWND frame, LONG x, LONG y, LONG cx, LONG cy) const;
    // The frame's minimise button, and restoring it from its minimised state.
    void minimize(HWND frame) const;
    void restore(HWND frame) const;
    // Replaces a text control's whole text, as an edit in the screen's own widget does.
    void editText(HWND hwnd, const std::string& text) const;
    void selectItem(HWND listBox, LONG index) const;
    // Drags a slider's arm to rest on an increment.
    void moveSlider(HWND slider, USHORT increment) const;
    // Containers: mode 0 selects only the row, 1 toggles it, 2 extends from the anchor.
    void selectRow(HWND container, LONG index, USHORT mode = 0) const;
    void enterRow(HWND container, LONG index) const;
    void contextMenu(HWND container, LONG index) const;  // -1: over no row
    // Clicks the title of the column shown at `column` (0: the leftmost shown).
    void clickColumnTitle(HWND container, LONG column) const;
    // Opens a submenu (the owner hears WM_INITMENU), or chooses an item of a menu window or of
    // the newest pop-up menu.
    void openSubmenu(HWND menu, USHORT id) const;
    void chooseMenuItem(HWND menu, USHORT id) const;
    void choosePopupItem(USHORT id);
    void dismissPopup();
    // Presses F1 while the item `id` of a menu window (or of one of its submenus) is highlighted.
    void menuHelp(HWND menu, USHORT id) const;
    // The newest open file dialog: the user chooses these files (absolute, or relative to the
    // dialog's folder), cancels, or presses its Help button.
    void answerFileDialog(const std::vector<std::string>& names) const;
    void cancelFileDialog() const;
    void fileDialogHelp() const;
    // Drags: from a container's row (-1: from no row) with or without Ctrl held; the newest drag
    // out ends where the pointer is released, or a target names a folder for it (once it has
    // ended, as targets do).
    void dragFromRow(HWND container, LONG row, bool ctrl) const;
    void endDrag();
    void nameDragFolder(const std::string& folder);
    // A drag from the desktop moves over a container or is dropped on it, with the operation
    // its keys ask for (DO_*); F1 while it is over the container.
    void dragOver(HWND container, USHORT operation) const;
    void drop(HWND container, USHORT operation, const std::vector<DroppedItem>& items) const;
    void dropHelp(HWND container) const;
    // Follows the link with this text in the help window's panel.
    void followHelpLink(const std::string& text) const;

  private:
    template <class Fn>
    void change(Fn&& fn);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Screen screen_;
};

}  // namespace kelvo
