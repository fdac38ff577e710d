// Runs the whole program on a thread of its own against the scripted display, as a user would
// meet it, and reads what is on the screen.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/window_system.h"
#include "platform/display/scripted/scripted_display.h"
#include "platform/services/threads.h"
#include "shell/app_globals.h"
#include "shell/program_entry.h"

namespace kelvo::testing {

// The text the status line shows in the client's latest paint; empty when none is painted.
inline std::string StatusLineText(const Screen& screen) {
    const ScreenWindow* client = screen.find(AppGlobals.hwndClient);
    std::string text;
    if (client == nullptr) {
        return text;
    }
    for (const PaintOp& op : client->paint) {
        if (op.kind == PaintOp::Kind::Text && (op.flags & DT_QUERYEXTENT) == 0) {
            text = op.text;
        }
    }
    return text;
}

inline const ScreenWindow* ContainerOn(const Screen& screen) {
    return screen.find(AppGlobals.hwndContainer);
}

// The records' own texts (member names) in the order shown.
inline std::vector<std::string> ShownNames(const Screen& screen) {
    std::vector<std::string> names;
    if (const ScreenWindow* c = ContainerOn(screen)) {
        for (const ContainerRow& row : c->rows) {
            names.push_back(row.text);
        }
    }
    return names;
}

// The newest modal window titled `title`; 0 when there is none.
inline HWND ModalTitled(const Screen& screen, const std::string& title) {
    HWND found = 0;
    for (const auto& [hwnd, w] : screen.windows) {
        if (w.modal && w.visible && w.text == title) {
            found = hwnd;
        }
    }
    return found;
}

// Waits until `condition` holds for the screen and the program's state, polling both (the
// program's own state changes without the screen hearing of it).
inline bool Until(const ScriptedDisplay& display,
                  const std::function<bool(const Screen&)>& condition,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition(display.screen())) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // poll interval
    }
    return true;
}

class KelvoRun {
  public:
    KelvoRun(ScriptedDisplay& display, std::vector<std::string> arguments) : display_(display) {
        arguments_.push_back("kelvo");
        arguments_.insert(arguments_.end(), arguments.begin(), arguments.end());
        for (std::string& a : arguments_) {
            argv_.push_back(a.data());
        }
        argv_.push_back(nullptr);
        thread_ = std::thread([this] {
            code_ = KelvoMain(static_cast<int>(arguments_.size()), argv_.data());
            finished_ = true;
        });
        EXPECT_TRUE(Until(display_, [](const Screen& s) {
            HWND frame = AppGlobals.hwndFrame;
            // The title is the last step of the start-up before the message loop.
            const ScreenWindow* w = frame != 0 ? s.find(frame) : nullptr;
            return w != nullptr && s.shown(frame) && w->text.starts_with("Kelvo");
        })) << "the main window never appeared";
    }
    ~KelvoRun() {
        if (!finished_) {
            close();
        }
        thread_.join();
        EXPECT_TRUE(WaitForThreads(std::chrono::seconds(10))) << "a program thread still runs";
    }
    KelvoRun(const KelvoRun&) = delete;
    KelvoRun& operator=(const KelvoRun&) = delete;

    // The user closes the main window; waits until the program has shut down.
    void close() {
        display_.close(AppGlobals.hwndFrame);
        EXPECT_TRUE(Until(display_, [this](const Screen&) { return finished_.load(); }))
            << "the program did not end";
    }
    bool finished() const { return finished_; }
    int exitCode() const { return code_; }

    // Waits until the status line shows a finished listing and the container `count` rows.
    bool waitForListing(std::size_t count) const {
        return Until(display_, [count](const Screen& s) {
            const ScreenWindow* c = ContainerOn(s);
            std::string status = StatusLineText(s);
            return c != nullptr && c->rows.size() == count &&
                   status.find("files(s)") != std::string::npos;
        });
    }

  private:
    ScriptedDisplay& display_;
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
    std::atomic<bool> finished_{false};
    std::atomic<int> code_{-1};
    std::thread thread_;
};

}  // namespace kelvo::testing
