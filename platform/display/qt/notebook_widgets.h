// Notebooks as widgets: a tab widget with one tab per page. Each page's window, a dialog of its
// own that the core keeps as the notebook dialog's child, is shown inside its tab. The user's
// choice of tab is posted back; the tab on top follows the core.
#pragma once

#include <QTabWidget>

#include "platform/display/display.h"
#include "platform/display/qt/window_entries.h"

namespace kelvo {

class WindowGeometry;

class NotebookWidget : public QTabWidget {
  public:
    NotebookWidget(HWND hwnd, QWidget* parent);

    // The core's state, shown without reporting it back as the user's choice.
    void showView(const NotebookView& view, WindowEntries& windows, WindowGeometry& geometry);

  private:
    HWND hwnd_;
    bool showing_ = false;
};

// Where a page's window lies inside its tab.
inline constexpr int kNotebookPageInset = 4;

QWidget* CreateNotebook(const WindowInfo& info, QWidget* parentWidget);
void ShowNotebook(QWidget* widget, const NotebookView& view, WindowEntries& windows,
                  WindowGeometry& geometry);

}  // namespace kelvo
