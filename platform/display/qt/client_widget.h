// A window whose looks are the program's own: it shows the latest display list painted for it.
#pragma once

#include <QWidget>

#include "platform/display/display.h"

namespace kelvo {

class ClientWidget : public QWidget {
  public:
    explicit ClientWidget(QWidget* parent) : QWidget(parent) {}

    void setDisplayList(DisplayList list);
    const DisplayList& displayList() const { return list_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DisplayList list_;
};

}  // namespace kelvo
