/*
 * Maps each core window kind to the function that builds its widget, with a plain painted window
 * for any kind not listed. It also routes a window's text to the setter that suits its kind or
 * widget, keeping a copy in the entry for every kind but multi-line fields.
 */
#include "platform/display/qt/widget_factory.h"

#include <QAbstractButton>

#include "platform/display/qt/button_widgets.h"
#include "platform/display/qt/container_widget.h"
#include "platform/display/qt/frame_widgets.h"
#include "platform/display/qt/list_box_widgets.h"
#include "platform/display/qt/menu_widgets.h"
#include "platform/display/qt/notebook_widgets.h"
#include "platform/display/qt/slider_widgets.h"
#include "platform/display/qt/spin_button_widgets.h"
#include "platform/display/qt/static_widgets.h"
#include "platform/display/qt/text_field_widgets.h"

namespace kelvo {

QWidget* CreateWidget(const WindowInfo& info, QWidget* parentWidget, QObject* display,
                      WindowEntries& windows, MenuWidgets& menus) {
    switch (info.kind) {
        case WindowKind::Frame:
            return CreateFrame(info, parentWidget);
        case WindowKind::Button:
            return CreateButton(info, parentWidget, display, windows);
        case WindowKind::Static:
            return CreateStatic(info, parentWidget);
        case WindowKind::EntryField:
            return CreateEntryField(info, parentWidget, display, windows);
        case WindowKind::ListBox:
            return CreateListBox(info, parentWidget, display);
        case WindowKind::Container:
            // Containers are built here directly from the window's handle.
            return new ContainerWidget(info.hwnd, parentWidget);
        case WindowKind::Mle:
            return CreateMle(info, parentWidget, display, windows);
        case WindowKind::Menu:
            // Menus come from the shared MenuWidgets, which is given the window's handle.
            return menus.create(info.hwnd, parentWidget);
        case WindowKind::Slider:
            return CreateSlider(info, parentWidget);
        case WindowKind::Notebook:
            return CreateNotebook(info, parentWidget);
        case WindowKind::SpinButton:
            return CreateSpinButton(info, parentWidget);
        default:
            // Controls without a widget of their own yet show as plain painted windows.
            return CreateClient(parentWidget);
    }
}

void ShowText(WindowEntry& entry, std::string text) {
    if (entry.kind == WindowKind::Mle) {
        // A viewer's text may be many megabytes: the widget keeps the only copy.
        entry.text.clear();
        ShowFieldText(entry, std::move(text));
        return;
    }
    // Other kinds keep a copy of their text in the entry as well as in the widget.
    entry.text = text;
    if (entry.kind == WindowKind::EntryField) {
        // Only this branch moves the text; the branches below still read it.
        ShowFieldText(entry, std::move(text));
    } else if (entry.kind == WindowKind::Frame) {
        ShowFrameTitle(entry, text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(entry.widget)) {
        ShowButtonText(button, entry.style, text);
    } else {
        // Anything else shows its text as a static window does.
        ShowStaticText(entry.widget, entry.style, text);
    }
}

}  // namespace kelvo
