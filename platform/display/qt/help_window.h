// The help window: one panel at a time, its links lead to other panels, Escape closes it.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/display/display.h"

class QTextBrowser;

namespace kelvo {

class HelpWindow : public QWidget {
  public:
    // `follow` is called with the panel a link leads to when the user follows it.
    explicit HelpWindow(std::function<void(ULONG)> follow);

    void showPanel(const HelpPanel& panel);

  private:
    QTextBrowser* text_;
};

// The panel as rich text: its title as a heading, its paragraphs, its links as anchors whose
// address is the panel id they lead to.
QString PanelHtml(const HelpPanel& panel);

}  // namespace kelvo
