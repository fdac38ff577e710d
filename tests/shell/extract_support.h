// What the extraction tests share: the Extract dialog driven as a user drives it, the settings it
// starts from, and the files a folder holds.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"

namespace kelvo::testing {

inline constexpr const char* kExtractTitle = "Extract files";
inline constexpr const char* kExtractProgressTitle = "Kelvo - Extract files";

inline std::string FileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files and links under `root`, by their path below it: a file's bytes, a link's "-> " and
// its target. Folders show only through what they hold; links are not followed.
inline std::map<std::string, std::string> Tree(const std::string& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(root, error))) {
        return tree;
    }
    for (auto it = fs::recursive_directory_iterator(root, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(root);  // links not resolved
        if (it->is_symlink()) {
            tree[relative.string()] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            tree[relative.string()] = FileBytes(it->path().string());
        }
    }
    return tree;
}

// A settings file with this extract target and option byte (the rest as the defaults).
inline void SaveExtractSettings(const std::string& folder, const std::string& target,
                                std::uint8_t extractWord) {
    std::filesystem::create_directories(folder);
    SettingsRecord record;
    record.target = target;
    record.extract.word = extractWord;
    ASSERT_TRUE(
        SaveSettings(record, folder + "/kelvo.ini", SaveGroups::all(), [] { return false; }));
}

inline ExtractOptions ExtractWord(bool createDir, bool changed, bool changedOrNew, bool overwrite,
                                  bool junk, bool showDialog) {
    ExtractOptions options;
    options.word = 0;
    options.setCreateDirectory(createDir);
    options.setChanged(changed);
    options.setChangedOrNew(changedOrNew);
    options.setOverwrite(overwrite);
    options.setJunkPaths(junk);
    options.setShowDialog(showDialog);
    return options;
}

class ExtractFixture : public ProgramFixture {
  public:
    int rowOf(const std::string& name) const {
        const Screen s = display.screen();
        const auto& rows = ContainerOn(s)->rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].text == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::size_t markedCount() const {
        std::size_t marked = 0;
        const Screen s = display.screen();
        for (const ContainerRow& row : ContainerOn(s)->rows) {
            marked += row.selected ? 1 : 0;
        }
        return marked;
    }

    // Marks exactly these rows (Ctrl+click each), after unmarking all.
    void markOnly(const std::vector<std::string>& names) {
        WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kUnmarkAll), nullptr);
        ASSERT_TRUE(Until(display, [&](const Screen&) { return markedCount() == 0; }));
        for (const std::string& name : names) {
            const int row = rowOf(name);
            ASSERT_GE(row, 0) << "[" << name << "] is not shown";
            display.selectRow(AppGlobals.hwndContainer, row, 1);
        }
        ASSERT_TRUE(Until(display, [&](const Screen&) { return markedCount() == names.size(); }));
    }

    // F6, and the open dialog.
    HWND openDialog() {
        display.key(AppGlobals.hwndClient, VK_F6);
        return waitForDialog();
    }

    HWND waitForDialog() {
        HWND dialog = 0;
        EXPECT_TRUE(Until(display, [&](const Screen& s) {
            return (dialog = ModalTitled(s, kExtractTitle)) != 0;
        })) << "no Extract dialog";
        return dialog;
    }

    const ScreenWindow& control(HWND dialog, USHORT id) const {
        screen_ = display.screen();
        const ScreenWindow* w = screen_.find(screen_.child(dialog, id));
        EXPECT_NE(w, nullptr) << id;
        static const ScreenWindow none;
        return w != nullptr ? *w : none;
    }
    bool checked(HWND dialog, USHORT id) const { return control(dialog, id).checked != 0; }
    bool enabled(HWND dialog, USHORT id) const { return control(dialog, id).enabled; }

    void click(HWND dialog, USHORT id) const { display.click(display.screen().child(dialog, id)); }

    // Clicks a check box when it does not show `on`, and waits until it does.
    void setCheck(HWND dialog, USHORT id, bool on) const {
        if (checked(dialog, id) != on) {
            click(dialog, id);
        }
        EXPECT_TRUE(Until(display, [&](const Screen&) { return checked(dialog, id) == on; })) << id;
    }

    // Selects a radio button and waits until it shows.
    void choose(HWND dialog, USHORT id) const {
        click(dialog, id);
        EXPECT_TRUE(Until(display, [&](const Screen&) { return checked(dialog, id); })) << id;
    }

    void setText(HWND dialog, USHORT id, const std::string& text) const {
        display.editText(display.screen().child(dialog, id), text);
        EXPECT_TRUE(Until(display, [&](const Screen&) { return control(dialog, id).text == text; }))
            << id;
    }

    // Presses "Extract" and waits until the dialog and the progress dialog are gone.
    void extract(HWND dialog, std::chrono::milliseconds runTime = std::chrono::seconds(60)) {
        click(dialog, DID_OK);
        waitForEnd(runTime);
    }

    void waitForEnd(std::chrono::milliseconds runTime = std::chrono::seconds(60)) {
        EXPECT_TRUE(Until(
            display,
            [](const Screen& s) {
                return ModalTitled(s, kExtractTitle) == 0 &&
                       s.frameTitled(kExtractProgressTitle) == 0;
            },
            runTime))
            << "the extraction did not end";
    }

    // No error box is up. Called once the extraction has ended: a run's box comes before the
    // progress dialog closes, and a box about left-out members before the Extract dialog goes.
    bool noErrorBox() const { return ModalTitled(display.screen(), "Error !") == 0; }

  private:
    mutable Screen screen_;
};

}  // namespace kelvo::testing
