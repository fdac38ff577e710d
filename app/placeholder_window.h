// The program's main window until its real windows arrive: a frame with a client that shows an
// empty tool bar band and a status line.
#pragma once

namespace kelvo {

// The program's main thread: creates the window, runs its message loop, returns the exit code.
int RunPlaceholderWindow(int argc, char** argv);

}  // namespace kelvo
