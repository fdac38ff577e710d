// The screen's measures of fonts, texts and the screen itself, cached for all threads: a
// program thread waits for the GUI thread only when the cache has no answer yet.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/display/display.h"

class QObject;

namespace kelvo {

class MeasuringCache {
  public:
    // `display` lives on the GUI thread, which measures what the cache does not know.
    explicit MeasuringCache(QObject* display);

    // Any thread.
    FontMetrics fontMetrics(const std::string& font);
    SIZEL textExtent(const std::string& font, const std::string& text);
    // The screen's size and menu height; the frame decorations are the window manager's, so
    // their sizes are 0; other values as a display without a screen gives them.
    LONG systemValue(LONG id);

  private:
    QObject* const display_;
    std::mutex mutex_;
    std::map<std::string, FontMetrics> metrics_;
    std::unordered_map<std::string, SIZEL> extents_;
    std::map<LONG, LONG> systemValues_;
};

}  // namespace kelvo
