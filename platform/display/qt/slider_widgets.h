// Sliders as widgets: a horizontal QSlider with the core's tick marks and, under them, the
// scale texts; with SLS_BUTTONSLEFT two arrow buttons on its left. The arm shows the core's
// increment; the user's moves are posted back.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "platform/display/display.h"

class QSlider;
class QToolButton;

namespace kelvo {

class SliderWidget : public QWidget {
  public:
    SliderWidget(HWND hwnd, ULONG style, QWidget* parent);

    // The core's state, shown without reporting it back as the user's move.
    void showView(const SliderView& view);

    // What the user sees, for tests and the screen reader.
    int armPosition() const;
    QStringList scaleTexts() const;
    std::vector<USHORT> tickSizes() const { return view_.tickSizes; }
    QSlider* slider() const { return slider_; }
    // The centre of the tick under `increment`, in this widget's coordinates.
    int tickX(int increment) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void userMove(int increment) const;

    HWND hwnd_;
    QSlider* slider_;
    QToolButton* left_ = nullptr;
    QToolButton* right_ = nullptr;
    SliderView view_;
};

QWidget* CreateSlider(const WindowInfo& info, QWidget* parentWidget);
void ShowSlider(QWidget* widget, const SliderView& view);

}  // namespace kelvo
