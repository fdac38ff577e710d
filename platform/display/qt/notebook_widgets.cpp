/*
 * Mirrors a core notebook as a Qt tab widget. `showView` resizes the tab list to the view's pages,
 * moves each page's window widget into its tab and selects the top page. The `currentChanged`
 * handler posts `WMP_NOTEBOOKTURN` to the notebook's window when the user changes tab. `showing_`
 * is true for the whole of `showView`, so the tab changes it makes itself are not posted back.
 * `ShowNotebook` does nothing for a widget that is not a `NotebookWidget`.
 */
#include "platform/display/qt/notebook_widgets.h"

#include <QSignalBlocker>

#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/widget_text.h"
#include "platform/display/qt/window_geometry.h"

namespace kelvo {

NotebookWidget::NotebookWidget(HWND hwnd, QWidget* parent) : QTabWidget(parent), hwnd_(hwnd) {
    // Tabs read across, above the pages: five tab texts fit the notebook's width.
    setTabPosition(QTabWidget::North);
    setUsesScrollButtons(false);
    setDocumentMode(false);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // Qt reports index -1 when the last tab goes away; no page is posted then.
        if (!showing_ && index >= 0) {
            WinPostMsg(hwnd_, WMP_NOTEBOOKTURN, MPFROMLONG(static_cast<ULONG>(index)), nullptr);
        }
    });
}

void NotebookWidget::showView(const NotebookView& view, WindowEntries& windows,
                              WindowGeometry& geometry) {
    showing_ = true;
    // Surplus tabs go from the end. `removeTab` leaves the page widget alive, so the holder is
    // deleted here.
    while (count() > static_cast<int>(view.pages.size())) {
        QWidget* page = widget(count() - 1);
        removeTab(count() - 1);
        delete page;
    }
    // New tabs get an empty holder; a page window is moved into it by the loop below.
    while (count() < static_cast<int>(view.pages.size())) {
        addTab(new QWidget, QString());
    }
    for (int i = 0; i < count(); ++i) {
        const NotebookPage& page = view.pages[static_cast<std::size_t>(i)];
        setTabText(i, MnemonicText(page.tabText));
        // A page whose window has no mirrored widget keeps its tab text, and its holder stays
        // empty.
        WindowEntry* entry = FindEntry(windows, page.window);
        if (entry == nullptr || !entry->widget) {
            continue;
        }
        QWidget* holder = widget(i);
        if (entry->widget->parentWidget() != holder) {
            // Moving a widget hides it: it keeps the core's visibility.
            const bool shown = !entry->widget->isHidden();
            entry->widget->setParent(holder);
            entry->widget->setVisible(shown);
        }
        // Records the notebook on the page window's entry before `place`, which positions it
        // inside the holder.
        entry->notebook = hwnd_;
        geometry.place(page.window);
    }
    // A `top` outside the tabs leaves the current tab as it is.
    if (view.top >= 0 && view.top < count()) {
        setCurrentIndex(view.top);
    }
    showing_ = false;
}

QWidget* CreateNotebook(const WindowInfo& info, QWidget* parentWidget) {
    return new NotebookWidget(info.hwnd, parentWidget);
}

void ShowNotebook(QWidget* widget, const NotebookView& view, WindowEntries& windows,
                  WindowGeometry& geometry) {
    if (auto* notebook = dynamic_cast<NotebookWidget*>(widget)) {
        notebook->showView(view, windows, geometry);
    }
}

}  // namespace kelvo
