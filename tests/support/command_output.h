// Running a command as the tests check archives from outside the program.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace kelvo::testing {

// What a command prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    char buffer[65536];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        text.append(buffer, n);
    }
    return text;
}

}  // namespace kelvo::testing
