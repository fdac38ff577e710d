/*
 * A horizontal QSlider mirrors the core's SliderView and reports the user's moves by posting
 * WMP_SLIDERMOVE to the slider's window. showView stores the view and sets range, arm, tick marks
 * and the arrow buttons' states with the slider's signals blocked. userMove posts the target
 * increment and puts the arm back at the stored position, so the arm moves only when the core
 * answers with a new view. paintEvent draws the scale texts under the slider, at the points tickX
 * computes from the style's handle geometry. CreateSlider builds one; ShowSlider passes a view to
 * it and ignores widgets of any other kind.
 */
#include "platform/display/qt/slider_widgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/advanced_control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"

namespace kelvo {

SliderWidget::SliderWidget(HWND hwnd, ULONG style, QWidget* parent)
    : QWidget(parent), hwnd_(hwnd), slider_(new QSlider(Qt::Horizontal, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The arrow buttons exist only with SLS_BUTTONSLEFT; otherwise left_ and right_ stay null, and
    // showView checks that before enabling them.
    if ((style & SLS_BUTTONSLEFT) != 0) {
        left_ = new QToolButton(this);
        left_->setArrowType(Qt::LeftArrow);
        right_ = new QToolButton(this);
        right_->setArrowType(Qt::RightArrow);
        for (QToolButton* button : {left_, right_}) {
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoRepeat(true);
            row->addWidget(button, 0, Qt::AlignTop);
        }
        // The buttons step from the core's arm, not the QSlider's value. With arm 3, two quick
        // clicks on the left button both post 2 if the core has not yet answered.
        connect(left_, &QToolButton::clicked, this, [this] { userMove(view_.arm - 1); });
        connect(right_, &QToolButton::clicked, this, [this] { userMove(view_.arm + 1); });
    }
    // The slider above, the scale texts painted below it.
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(slider_, 0, Qt::AlignTop);
    column->addStretch(1);
    row->addLayout(column, 1);
    // The range stays 0..0 until the first showView, so the arm cannot move before the core
    // reports its increments.
    slider_->setRange(0, 0);
    slider_->setPageStep(1);
    slider_->setSingleStep(1);
    slider_->setTickInterval(1);
    slider_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(slider_);
    // This runs for drags and keys only; showView blocks the signal while it sets the core's
    // value.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { userMove(value); });
}

void SliderWidget::userMove(int increment) const {
    // With no increments there is no position to post.
    if (view_.increments == 0) {
        return;
    }
    // An example of the clamp: with 5 increments and the arm at 0, the left button asks for -1,
    // which clamps to 0. That equals the arm, so nothing is posted.
    const int target = std::clamp(increment, 0, view_.increments - 1);
    if (target != view_.arm) {
        WinPostMsg(hwnd_, WMP_SLIDERMOVE, MPFROMSHORT(static_cast<USHORT>(target)), nullptr);
    }
    // The arm shows the core's position until the core reports the move.
    QSignalBlocker quiet(slider_);
    // The blocker keeps this reset from firing valueChanged and calling userMove again.
    slider_->setValue(view_.arm);
}

void SliderWidget::showView(const SliderView& view) {
    view_ = view;
    QSignalBlocker quiet(slider_);
    // With 5 increments the range is 0..4; with none it is 0..0 rather than 0..-1.
    slider_->setRange(0, std::max<int>(view.increments - 1, 0));
    slider_->setValue(view.arm);
    // Marks are drawn only when some tick size is above zero; the sizes do not change the
    // QSlider's mark length.
    const bool ticks = std::ranges::any_of(view.tickSizes, [](USHORT size) { return size > 0; });
    slider_->setTickPosition(ticks ? QSlider::TicksBelow : QSlider::NoTicks);
    if (left_ != nullptr) {
        left_->setEnabled(view.arm > 0);
        // For example, with 5 increments and the arm at 4, 5 < 5 is false and the right button is
        // disabled.
        right_->setEnabled(view.arm + 1 < view.increments);
    }
    // This repaints the scale texts from the new view.
    update();
}

int SliderWidget::armPosition() const {
    return slider_->value();
}

QStringList SliderWidget::scaleTexts() const {
    QStringList texts;
    for (const std::string& text : view_.scaleTexts) {
        texts << QString::fromStdString(text);
    }
    return texts;
}

int SliderWidget::tickX(int increment) const {
    QStyleOptionSlider option;
    option.initFrom(slider_);
    option.orientation = Qt::Horizontal;
    option.minimum = slider_->minimum();
    option.maximum = slider_->maximum();
    const QRect handle = slider_->style()->subControlRect(QStyle::CC_Slider, &option,
                                                          QStyle::SC_SliderHandle, slider_);
    // The span is the distance the handle's left edge can travel. For range 0..4, increment 2 and
    // span 200, sliderPositionFromValue gives 100; half the handle's width and the slider's own x
    // are then added.
    const int span = slider_->width() - handle.width();
    const int x =
        QStyle::sliderPositionFromValue(slider_->minimum(), slider_->maximum(), increment, span);
    return slider_->x() + x + handle.width() / 2;
}

void SliderWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = slider_->geometry().bottom() + 1;
    for (int i = 0; i < static_cast<int>(view_.scaleTexts.size()); ++i) {
        const QString text = QString::fromStdString(view_.scaleTexts[static_cast<std::size_t>(i)]);
        // An empty text is skipped, but the index still advances, so later texts stay under their
        // own increments.
        if (text.isEmpty()) {
            continue;
        }
        const int width = metrics.horizontalAdvance(text);
        // This keeps the centred text inside the widget. A 40-pixel text under a tick at x 10
        // would start at -10 and is moved to 0.
        const int x = std::clamp(tickX(i) - width / 2, 0, std::max(this->width() - width, 0));
        painter.drawText(QRect(x, top, width, metrics.height()), Qt::AlignCenter, text);
    }
}

QWidget* CreateSlider(const WindowInfo& info, QWidget* parentWidget) {
    return new SliderWidget(info.hwnd, info.style, parentWidget);
}

void ShowSlider(QWidget* widget, const SliderView& view) {
    if (auto* slider = dynamic_cast<SliderWidget*>(widget)) {
        slider->showView(view);
    }
}

}  // namespace kelvo
