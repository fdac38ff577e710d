// Running the program with the real screen.
#pragma once

#include <functional>

namespace kelvo {

// Runs Qt's event loop on the calling thread (the process's main thread) with a QtDisplay as the
// current display, and `program` on a thread of its own with the arguments Qt left. Returns
// `program`'s exit code once it has returned.
int RunWithQtDisplay(int argc, char** argv, std::function<int(int, char**)> program);

}  // namespace kelvo
