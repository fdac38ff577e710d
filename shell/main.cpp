// Kelvo: the screen runs on the process's main thread, the program on a thread of its own.
#include <cstdio>
#include <cstdlib>

#include "platform/display/qt/qt_main.h"
#include "shell/program_entry.h"

int main(int argc, char** argv) {
    int code = kelvo::RunWithQtDisplay(argc, argv, kelvo::KelvoMain);
    // Threads still running (a listing being read, an operation) end with the process; static
    // objects they may still use are therefore not destroyed.
    std::fflush(nullptr);
    std::_Exit(code);
}
