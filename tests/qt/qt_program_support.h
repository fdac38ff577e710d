// What the Qt tests of the whole program share: an archive made with the real `zip`, the program
// on a thread of its own, and the container widget that shows the listing.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/window_system.h"
#include "platform/display/qt/container_widget.h"
#include "platform/display/qt/qt_display.h"
#include "platform/services/threads.h"
#include "qt_test_support.h"
#include "shell/app_globals.h"
#include "shell/program_entry.h"
#include "tests/support/test_files.h"

namespace kelvo::testing {

struct ArchiveMember {
    std::string name;
    std::size_t length;    // 0 for a folder
    std::string modified;  // for `touch -d`; empty: now
};

// Writes `members` below `dir` and zips them, in this order, into `dir`/`archiveName`.
inline std::string MakeArchive(const TempDir& dir, const std::vector<ArchiveMember>& members,
                               const std::string& archiveName = "my archive.zip") {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(dir.path()) / "src";
    std::string names;
    for (const ArchiveMember& m : members) {
        names += " '" + m.name + "'";
        if (m.name.ends_with('/')) {
            fs::create_directories(src / m.name);
        } else {
            fs::create_directories((src / m.name).parent_path());
            std::ofstream(src / m.name, std::ios::binary) << std::string(m.length, 'k');
        }
    }
    // Dated once all exist: a file made in a folder would change the folder's time again.
    for (const ArchiveMember& m : members) {
        if (!m.modified.empty()) {
            const std::string touch =
                "touch -d '" + m.modified + "' '" + (src / m.name).string() + "'";
            EXPECT_EQ(std::system(touch.c_str()), 0) << touch;
        }
    }
    const std::string archive = dir / archiveName;
    const std::string command =
        "cd '" + src.string() + "' && zip -q '" + archive + "'" + names + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return archive;
}

// KelvoMain on a thread of its own, closed by its frame's WM_CLOSE as a user closes it.
class ProgramRun {
  public:
    explicit ProgramRun(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {
        arguments_.insert(arguments_.begin(), "kelvo");
        for (std::string& a : arguments_) {
            argv_.push_back(a.data());
        }
        argv_.push_back(nullptr);
        thread_ = std::thread([this] {
            KelvoMain(static_cast<int>(arguments_.size()), argv_.data());
            finished_ = true;
        });
    }
    ~ProgramRun() {
        if (HWND frame = AppGlobals.hwndFrame; frame != 0) {
            WinPostMsg(frame, WM_CLOSE, nullptr, nullptr);
        }
        EXPECT_TRUE(WaitUntil([this] { return finished_.load(); })) << "the program did not end";
        thread_.join();
        // The screen keeps serving the program's other threads while they end.
        EXPECT_TRUE(WaitUntil([] { return WaitForThreads(std::chrono::milliseconds(0)); }))
            << "a program thread still runs";
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

  private:
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// The main window's container on the screen once it shows `rows` rows, or null.
inline ContainerWidget* ShownContainer(const QtDisplay& display, int rows) {
    ContainerWidget* widget = nullptr;
    WaitUntil([&] {
        HWND container = AppGlobals.hwndContainer;
        widget =
            container != 0 ? qobject_cast<ContainerWidget*>(display.widgetFor(container)) : nullptr;
        return widget != nullptr && widget->rowModel()->rowCount() == rows;
    });
    return widget != nullptr && widget->rowModel()->rowCount() == rows ? widget : nullptr;
}

}  // namespace kelvo::testing
