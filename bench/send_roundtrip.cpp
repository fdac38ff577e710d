// Round trip of a message sent to a window of another thread, the cost the listing pays twice for
// every member. Prints the median of many timed batches.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/core/window_system.h"

using namespace kelvo;

namespace {

// Answers WM_USER with its own first parameter, so each reply can be checked against what was
// sent; every other message gets default processing.
MRESULT EchoProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER) {
        return mp1;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

int main() {
    std::atomic<HWND> echo{0};
    // The echo window is created and served on this thread, so every WinSendMsg from main crosses
    // threads.
    std::thread receiver([&] {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, "Echo", EchoProc, 0, 0);
        echo = WinCreateWindow(HWND_OBJECT, "Echo", "", 0, 0, 0, 0, 0, HWND_OBJECT, HWND_TOP, 0,
                               nullptr, nullptr);
        QMSG qmsg;
        // Serves messages until the WM_QUIT posted by the main thread after the measurements.
        while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
            WinDispatchMsg(hab, &qmsg);
        }
        WinDestroyWindow(echo);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    });
    // Spins until the receiver has published its window, since sending needs a real handle.
    while (echo.load() == 0) {
        std::this_thread::yield();
    }
    // The sending thread needs its own anchor block and queue before it sends.
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);

    constexpr int kBatches = 200;
    constexpr int kPerBatch = 1000;
    std::vector<double> perSend;
    perSend.reserve(kBatches);
    // Untimed sends, so start-up costs stay out of the batches.
    for (int i = 0; i < 2000; ++i) {  // warm up
        WinSendMsg(echo, WM_USER, MPFROMLONG(i), nullptr);
    }
    for (int b = 0; b < kBatches; ++b) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPerBatch; ++i) {
            if (LONGFROMMR(WinSendMsg(echo, WM_USER, MPFROMLONG(i), nullptr)) !=
                static_cast<ULONG>(i)) {
                std::fprintf(stderr, "wrong reply\n");
                return 1;
            }
        }
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        // Average per send in microseconds: a batch of 1000 taking 4200 us gives 4.2 us.
        perSend.push_back(took.count() / kPerBatch);
    }
    // After sorting the 200 values, index 100 is the upper middle one, printed as the median.
    std::sort(perSend.begin(), perSend.end());
    std::printf(
        "cross-thread send round trip: median %.2f us (batches of %d, %d batches, "
        "fastest %.2f us, slowest %.2f us)\n",
        perSend[perSend.size() / 2], kPerBatch, kBatches, perSend.front(), perSend.back());
    WinPostMsg(echo, WM_QUIT, nullptr, nullptr);
    receiver.join();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
