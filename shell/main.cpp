// Kelvo: the screen runs on the process's main thread, the program on a thread of its own.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/qt/qt_main.h"
#include "shell/command_line.h"
#include "shell/program_entry.h"

int main(int argc, char** argv) {
    // --help, --version and a refused argument are answered before the screen is opened, so they
    // work where there is no display.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::optional<int> code =
        kelvo::AnswerWithoutWindow(kelvo::ReadCommandLine(arguments), std::cout, std::cerr);
    if (!code) {
        code = kelvo::RunWithQtDisplay(argc, argv, kelvo::KelvoMain);
    }
    // Threads still running (a listing being read, an operation) end with the process; static
    // objects they may still use are therefore not destroyed.
    std::fflush(nullptr);
    std::_Exit(*code);
}
