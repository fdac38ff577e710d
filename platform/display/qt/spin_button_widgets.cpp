/*
 * A QSpinBox shows the core's limits and value and posts each change the user makes as
 * WMP_SPINVALUE. pending_ counts posts whose echo has not come back. showView uses up one count
 * per view and skips the value while newer posts are outstanding, so an older echo never
 * overwrites what was typed since. The core's value is set with signals blocked, so it is not
 * posted back.
 */
#include "platform/display/qt/spin_button_widgets.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/core/advanced_control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"

namespace kelvo {

SpinButtonWidget::SpinButtonWidget(HWND hwnd, ULONG style, QWidget* parent)
    : QSpinBox(parent), hwnd_(hwnd) {
    setRange(0, 0);
    setFocusPolicy(Qt::StrongFocus);
    // With keyboard tracking, each keystroke that changes the value posts it, not only Enter or
    // leaving the box.
    setKeyboardTracking(true);
    if ((style & SPBS_JUSTCENTER) != 0) {
        setAlignment(Qt::AlignCenter);
    }
    if ((style & SPBS_READONLY) != 0) {
        // The arrows still step it; only typing is refused.
        lineEdit()->setReadOnly(true);
    }
    connect(this, &QSpinBox::valueChanged, this, [this](int value) {
        // A value equal to the core's last one posts nothing and adds nothing to pending_.
        if (value != view_.value) {
            ++pending_;
            WinPostMsg(hwnd_, WMP_SPINVALUE, MPFROMLONG(static_cast<ULONG>(value)), nullptr);
        }
    });
}

void SpinButtonWidget::showView(const SpinButtonView& view) {
    view_ = view;
    QSignalBlocker quiet(this);
    // The limits are applied even when the value is skipped.
    setRange(static_cast<int>(view.lower), static_cast<int>(view.upper));
    // For example, with pending_ at 2 the first echo lowers it to 1 and returns; the second lowers
    // it to 0 and shows its value. With pending_ at 0 the value is shown at once.
    if (pending_ > 0 && --pending_ > 0) {
        return;  // the user's newer value is on its way
    }
    // Comparing the text as well restores the display when the value matches but the text reads
    // differently from the plain number.
    if (value() != static_cast<int>(view.value) || text() != QString::number(view.value)) {
        setValue(static_cast<int>(view.value));
    }
}

QWidget* CreateSpinButton(const WindowInfo& info, QWidget* parentWidget) {
    return new SpinButtonWidget(info.hwnd, info.style, parentWidget);
}

void ShowSpinButton(QWidget* widget, const SpinButtonView& view) {
    if (auto* spin = dynamic_cast<SpinButtonWidget*>(widget)) {
        spin->showView(view);
    }
}

}  // namespace kelvo
