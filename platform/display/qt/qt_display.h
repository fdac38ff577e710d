// The real screen: mirrors the window system's windows as Qt widgets and posts what the user does
// back to the windows' threads.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/qt/measuring_cache.h"
#include "platform/display/qt/menu_widgets.h"
#include "platform/display/qt/window_entries.h"
#include "platform/display/qt/window_geometry.h"

class QFileDialog;
class QMessageBox;

namespace kelvo {

// Lives on the GUI thread (the thread that created it, which runs the Qt event loop). The Display
// calls may come from any thread: all but the measuring ones are queued to the GUI thread, so the
// program never waits on the screen; measuring waits for the GUI thread only when its cache has
// no answer. The GUI thread never waits for a program thread. It must outlive the program threads
// that report to it: a measuring call waits for its event loop.
class QtDisplay : public QObject, public Display {
    Q_OBJECT

  public:
    QtDisplay();
    ~QtDisplay() override;

    // Display.
    void windowCreated(const WindowInfo& info) override;
    void windowDestroyed(HWND hwnd) override;
    void windowMoved(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy) override;
    void windowShown(HWND hwnd, bool visible) override;
    void windowEnabled(HWND hwnd, bool enabled) override;
    void windowMinimized(HWND hwnd, bool minimized) override;
    void windowText(HWND hwnd, const std::string& text) override;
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
    void sliderChanged(HWND hwnd, const SliderView& view) override;
    void listSelection(HWND hwnd, LONG index) override;
    void containerChanged(HWND hwnd, ContainerSnapshot snapshot) override;
    void menuItems(HWND hwnd, const std::vector<MenuItem>& items) override;
    void menuItemAttribute(HWND hwnd, USHORT id, ULONG attribute) override;
    void popupMenu(HWND menu, HWND owner, LONG x, LONG y) override;
    void focus(HWND hwnd) override;
    void modal(HWND hwnd, bool running) override;
    void fileDialog(HWND dialog, const FileDialogRequest& request) override;
    void fileDialogEnded(HWND dialog) override;
    void showHelp(HWND instance, const HelpPanel& panel) override;
    void dismissHelp(HWND instance) override;
    void startDrag(const DragRequest& request) override;
    void dragOverAnswer(HWND container, USHORT indicator, USHORT operation) override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;
    bool fieldSelection(HWND hwnd, std::size_t& anchor, std::size_t& cursor) override;
    FontMetrics fontMetrics(const std::string& font) override;
    SIZEL textExtent(const std::string& font, const std::string& text) override;
    LONG systemValue(LONG id) override;

    // For tests, on the GUI thread only: the widget that shows `hwnd`, or null.
    QWidget* widgetFor(HWND hwnd) const;
    // For tests, on the GUI thread only: the box that asks a message box frame's question, or
    // null while none is shown.
    QMessageBox* messageBoxFor(HWND frame) const;
    // For tests, on the GUI thread only: the screen's file dialog for a core file dialog, and a
    // help instance's help window; null while none is shown.
    QFileDialog* fileDialogFor(HWND dialog) const;
    QWidget* helpWindowFor(HWND instance) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // GUI thread only.
    void create(const WindowInfo& info);
    void forget(HWND hwnd);
    void openFileDialog(HWND dialog, const FileDialogRequest& request);
    void closeFileDialog(HWND dialog);
    void showHelpPanel(HWND instance, const HelpPanel& panel);
    void closeHelpWindow(HWND instance);
    void runDrag(const DragRequest& request);
    WindowEntry* find(HWND hwnd);

    // GUI thread only.
    WindowEntries windows_;
    MenuWidgets menus_{this, windows_};
    std::unordered_map<HWND, QPointer<QFileDialog>> fileDialogs_;  // by the core's dialog
    std::unordered_map<HWND, QPointer<QWidget>> helpWindows_;      // by help instance
    bool waitCursor_ = false;

    MeasuringCache measures_{this};  // shared by all threads
    WindowGeometry geometry_{windows_, measures_};
};

}  // namespace kelvo
