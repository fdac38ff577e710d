// A text that one thread writes while another reads it to draw it (the archive's name, the
// status line).
#pragma once

#include <mutex>
#include <string>
#include <utility>

namespace kelvo {

class SharedText {
  public:
    std::string get() const {
        std::lock_guard lock(mutex_);
        return text_;
    }
    void set(std::string text) {
        std::lock_guard lock(mutex_);
        text_ = std::move(text);
    }
    void clear() { set(std::string()); }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return text_.empty();
    }

  private:
    mutable std::mutex mutex_;
    std::string text_;
};

}  // namespace kelvo
