// Kelvo: the screen runs on the process's main thread, the program on a thread of its own.
#include "app/placeholder_window.h"
#include "platform/display/qt/qt_main.h"

int main(int argc, char** argv) {
    return kelvo::RunWithQtDisplay(argc, argv, kelvo::RunPlaceholderWindow);
}
