// What the viewer and comment editor tests share: finding their windows on the scripted screen,
// and running commands to read archives as the user would check them.
#pragma once

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/constants.h"
#include "platform/display/scripted/scripted_display.h"
#include "tests/support/command_output.h"

namespace kelvo::testing {

inline std::string FileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The first child of `parent` of this kind; 0 when there is none.
inline HWND ChildOfKind(const Screen& s, HWND parent, WindowKind kind) {
    for (HWND child : s.children(parent)) {
        if (s.find(child)->info.kind == kind) {
            return child;
        }
    }
    return 0;
}

inline HWND ClientOf(const Screen& s, HWND frame) {
    return s.child(frame, FID_CLIENT);
}

inline std::string FontOf(const ScreenWindow* w) {
    if (w == nullptr) {
        return "";
    }
    auto it = w->presParams.find(PP_FONTNAMESIZE);
    return it == w->presParams.end() ? "" : std::string(it->second.data());
}

}  // namespace kelvo::testing
