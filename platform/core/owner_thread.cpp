/*
 * Answers the owner-thread check from the window table and reports a wrong-thread touch before
 * aborting.
 */
#include "platform/core/owner_thread.h"

#include <cstdio>
#include <cstdlib>

namespace kelvo {

bool OwnedByOtherThread(HWND hwnd) {
    return WindowTable::instance().ownedByOtherThread(hwnd);
}

void WrongThreadTouch(HWND hwnd, const CallSite& where) {
    std::fprintf(stderr,
                 "kelvo: window %#lx touched on a thread that does not own it, in %s (%s:%u)\n",
                 static_cast<unsigned long>(hwnd), where.function_name(), where.file_name(),
                 static_cast<unsigned>(where.line()));
    // abort does not flush stdio streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace kelvo
