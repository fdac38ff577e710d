// Spin buttons as widgets: a spin box with the core's limits and value. What the user steps or
// types is posted back; the box shows the core's value again when the core refuses it.
#pragma once

#include <QSpinBox>

#include "platform/display/display.h"

namespace kelvo {

class SpinButtonWidget : public QSpinBox {
  public:
    SpinButtonWidget(HWND hwnd, ULONG style, QWidget* parent);

    // The core's state, shown without reporting it back as the user's change.
    void showView(const SpinButtonView& view);

  private:
    HWND hwnd_;
    SpinButtonView view_;
    // Values posted whose echo from the core has not come back yet: an older echo must not
    // undo what the user typed since.
    int pending_ = 0;
};

QWidget* CreateSpinButton(const WindowInfo& info, QWidget* parentWidget);
void ShowSpinButton(QWidget* widget, const SpinButtonView& view);

}  // namespace kelvo
