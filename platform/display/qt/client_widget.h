// A window whose looks are the program's own: it shows the latest display list painted for it.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "platform/display/display.h"

namespace kelvo {

class ClientWidget : public QWidget {
  public:
    explicit ClientWidget(QWidget* parent);

    // Kept at once; shown at the latest one repaint interval after the previous repaint.
    void setDisplayList(DisplayList list);
    const DisplayList& displayList() const { return list_; }

    // A program may paint a window thousands of times a second (a status line counting a
    // listing); no one sees more than this many repaints a second, and each repaints the views
    // on the window too.
    static constexpr int kRepaintIntervalMs = 40;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void repaintNow();

    DisplayList list_;
    QElapsedTimer sinceRepaint_;
    QTimer repaintLater_;
};

}  // namespace kelvo
