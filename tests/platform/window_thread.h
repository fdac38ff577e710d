// A thread with its own queue and message loop, on which a test runs code and creates windows.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "platform/core/window_system.h"

namespace kelvo::testing {

class WindowThread {
  public:
    WindowThread() {
        std::promise<HWND> ready;
        auto started = ready.get_future();
        thread_ = std::thread([this, &ready] { loop(ready); });
        runner_ = started.get();
    }
    ~WindowThread() { stop(); }

    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    // Runs `fn` on this thread between two messages and returns its result; gives up after ten
    // seconds so that a deadlock fails the test instead of hanging it.
    template <class Fn>
    auto run(Fn fn) -> decltype(fn()) {
        using R = decltype(fn());
        std::packaged_task<R()> task(std::move(fn));
        auto result = task.get_future();
        std::function<void()> call = [&task] { task(); };
        WinPostMsg(runner_, kRun, MPFROMP(&call), nullptr);
        if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            std::abort();  // the thread is stuck: nothing else can be trusted
        }
        return result.get();
    }

    // Ends the loop (WM_QUIT) and joins the thread.
    void stop() {
        if (thread_.joinable()) {
            WinPostMsg(runner_, WM_QUIT, nullptr, nullptr);
            thread_.join();
        }
    }
    HMQ queue() const { return hmq_; }
    HAB hab() const { return hab_; }

  private:
    static constexpr ULONG kRun = WM_USER + 0x7F0;

    static MRESULT RunnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == kRun) {
            (*static_cast<std::function<void()>*>(PVOIDFROMMP(mp1)))();
            return nullptr;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    void loop(std::promise<HWND>& ready) {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, "TestRunner", RunnerProc, 0, 0);
        HWND runner = WinCreateWindow(HWND_OBJECT, "TestRunner", "", 0, 0, 0, 0, 0, HWND_OBJECT,
                                      HWND_TOP, 0, nullptr, nullptr);
        ready.set_value(runner);
        QMSG qmsg;
        while (WinGetMsg(hab_, &qmsg, 0, 0, 0)) {
            WinDispatchMsg(hab_, &qmsg);
        }
        WinDestroyWindow(runner);
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }

    std::thread thread_;
    HWND runner_ = 0;
    HAB hab_ = 0;
    HMQ hmq_ = 0;
};

// Waits until `condition` holds, up to `timeout`.
inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace kelvo::testing
