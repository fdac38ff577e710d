// A test of the whole program: the scripted screen, a temporary folder with the settings and
// archives made with the real archiver.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/control_constants.h"
#include "platform/display/scripted/scripted_display.h"
#include "tests/shell/kelvo_run.h"
#include "tests/support/test_files.h"

namespace kelvo::testing {

namespace fs = std::filesystem;

class ProgramFixture : public ::testing::Test {
  public:
    void SetUp() override {
        SetDisplay(&display);
        fs::create_directories(settings);
    }
    void TearDown() override { SetDisplay(nullptr); }

    // Writes the files (name -> content) into a fresh folder, dates them, and zips them into
    // `archive` with the extra zip options; returns the archive's full name.
    std::string makeArchive(const std::string& archive,
                            const std::map<std::string, std::string>& files,
                            const std::string& options = "") {
        fs::path src = fs::path(dir.path()) / ("src-" + std::to_string(++made_));
        for (const auto& [name, content] : files) {
            fs::path file = src / name;
            if (name.ends_with("/")) {
                fs::create_directories(file);
                continue;
            }
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << content;
        }
        std::string full = dir / archive;
        std::string command = "cd '" + src.string() +
                              "' && find . -exec touch -h -d '2024-03-05 14:07:00' {} + && "
                              "LC_ALL=en_US.UTF-8 zip -q -r " +
                              options + " '" + full + "' . -x . >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return full;
    }

    void writeSettings(const std::string& folder, unsigned containerWord) {
        fs::create_directories(folder);
        std::ofstream(folder + "/kelvo.ini")
            << "[Kelvo]\nContainer = u16:" << containerWord << "\n";
    }

    // Answers the error box and returns its text; empty when none came within `timeout`.
    std::string takeErrorBox(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        HWND box = 0;
        Until(
            display, [&](const Screen& s) { return (box = ModalTitled(s, "Error !")) != 0; },
            timeout);
        if (box == 0) {
            return "";
        }
        Screen s = display.screen();
        std::string text = s.staticText(box);
        display.click(s.child(box, MBID_OK));
        return text;
    }

    ScopedEnv dateOrder{"LC_ALL", "C"};  // month-day-year on the screen
    ScriptedDisplay display;
    TempDir dir;
    std::string settings = dir / "settings";

  private:
    int made_ = 0;
};

inline std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace kelvo::testing
