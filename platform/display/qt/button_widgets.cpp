/*
 * Builds Qt widgets for the core's buttons from their style bits: check boxes and radio buttons,
 * flat toolbar buttons for bitmap styles, and push buttons otherwise. Every click becomes a posted
 * WM_BUTTON1CLICK to the button's window. A check box or radio button keeps no state of its own
 * but shows what ShowCheck last gave it from the core's entry. ShowButtonText sets a button's text
 * or, for a bitmap style, the bitmap that text names.
 */
#include "platform/display/qt/button_widgets.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/resource_images.h"
#include "platform/display/qt/widget_text.h"

namespace kelvo {

namespace {

bool IsCheckBox(ULONG style) {
    // Only the primary-style bits decide the kind; other bits such as BS_BITMAP or BS_DEFAULT play
    // no part here.
    ULONG primary = style & BS_PRIMARYSTYLES;
    return primary == BS_CHECKBOX || primary == BS_AUTOCHECKBOX || primary == BS_3STATE ||
           primary == BS_AUTO3STATE;
}

bool IsRadioButton(ULONG style) {
    ULONG primary = style & BS_PRIMARYSTYLES;
    return primary == BS_RADIOBUTTON || primary == BS_AUTORADIOBUTTON;
}

// A bitmap button shows the bitmap its text names ("#100") in place of the text.
bool IsBitmapButton(ULONG style) {
    // BS_BITMAP on a check box or radio button is ignored, so those always stay text buttons.
    return (style & BS_BITMAP) != 0 && !IsCheckBox(style) && !IsRadioButton(style);
}

}  // namespace

void ShowCheck(QWidget* widget, USHORT state) {
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        // State 2 shows as indeterminate and any other nonzero value as checked; a radio button
        // has no third state, so 2 checks it. Widgets of other kinds are left alone.
        check->setCheckState(state == 2   ? Qt::PartiallyChecked
                             : state != 0 ? Qt::Checked
                                          : Qt::Unchecked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setChecked(state != 0);
    }
}

void ShowButtonText(QAbstractButton* button, ULONG style, const std::string& text) {
    if (IsBitmapButton(style)) {
        if (QPixmap bitmap = ResourcePixmap(ResourceIdNamedBy(text)); !bitmap.isNull()) {
            button->setIcon(QIcon(bitmap));
            button->setIconSize(bitmap.size());
            button->setText(QString());
            return;
        }
        // Reached when the named resource yields no image: the icon is cleared and the text itself
        // is shown instead.
        button->setIcon(QIcon());
    }
    button->setText(MnemonicText(text));
}

QWidget* CreateButton(const WindowInfo& info, QWidget* parentWidget, QObject* display,
                      const WindowEntries& windows) {
    const HWND hwnd = info.hwnd;
    if (IsCheckBox(info.style) || IsRadioButton(info.style)) {
        QAbstractButton* button = nullptr;
        if (IsCheckBox(info.style)) {
            auto* check = new QCheckBox(MnemonicText(info.text), parentWidget);
            ULONG primary = info.style & BS_PRIMARYSTYLES;
            // Only the 3-state styles allow the indeterminate state that ShowCheck may later set.
            check->setTristate(primary == BS_3STATE || primary == BS_AUTO3STATE);
            button = check;
        } else {
            auto* radio = new QRadioButton(MnemonicText(info.text), parentWidget);
            radio->setAutoExclusive(false);  // the core decides the group
            button = radio;
        }
        // The state shown is the core's: a click is reported and undone until the core says.
        QObject::connect(button, &QAbstractButton::clicked, display, [&windows, hwnd, button] {
            // The click is only posted, so the entry still holds the core's state from before it;
            // showing that state undoes Qt's own toggle until the core reports a new one.
            // `windows` is captured by reference and must outlive the button.
            WinPostMsg(hwnd, WM_BUTTON1CLICK, nullptr, MPFROM2SHORT(0, 0));
            if (const WindowEntry* entry = FindEntry(windows, hwnd)) {
                ShowCheck(button, entry->checked);
            }
        });
        return button;
    }
    if (IsBitmapButton(info.style)) {
        // A toolbar's button: its bitmap on a flat button that rises under the mouse.
        auto* button = new QToolButton(parentWidget);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        ShowButtonText(button, info.style, info.text);
        // BS_NOPOINTERFOCUS lets Tab reach the button but keeps a click from giving it the focus.
        button->setFocusPolicy((info.style & BS_NOPOINTERFOCUS) != 0 ? Qt::TabFocus
                                                                     : Qt::StrongFocus);
        QObject::connect(button, &QToolButton::clicked, display, [hwnd] {
            WinPostMsg(hwnd, WM_BUTTON1CLICK, nullptr, MPFROM2SHORT(0, 0));
        });
        return button;
    }
    auto* button = new QPushButton(MnemonicText(info.text), parentWidget);
    // Off so that taking the focus never makes this button the default one; only BS_DEFAULT does.
    button->setAutoDefault(false);
    button->setDefault((info.style & BS_DEFAULT) != 0);
    if ((info.style & BS_NOPOINTERFOCUS) != 0) {
        button->setFocusPolicy(Qt::TabFocus);
    }
    QObject::connect(button, &QPushButton::clicked, display,
                     [hwnd] { WinPostMsg(hwnd, WM_BUTTON1CLICK, nullptr, MPFROM2SHORT(0, 0)); });
    return button;
}

}  // namespace kelvo
