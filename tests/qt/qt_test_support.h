// What the Qt tests share: the application on the test's main thread and waiting on it.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/help_api.h"
#include "platform/core/window_system.h"

namespace kelvo::testing {

// Runs the GUI thread's events until `condition` holds, up to `timeout`.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // poll interval
    }
    return true;
}

// The message a program's client takes to run a test's code: mp1 is a std::function<void()>*.
constexpr ULONG kRun = WM_USER + 1;

// For a client procedure: runs (and frees) the code a test posted; false for other messages.
inline bool RunPostedCode(ULONG msg, MPARAM mp1) {
    if (msg != kRun) {
        return false;
    }
    std::unique_ptr<std::function<void()>> fn(
        static_cast<std::function<void()>*>(PVOIDFROMMP(mp1)));
    (*fn)();
    return true;
}

// On the frame's thread: a help instance with the program's help table and library, associated
// with `frame`.
inline HWND CreateProgramHelp(HWND frame) {
    HELPINIT init;
    init.cb = sizeof(HELPINIT);
    init.phtHelpTable = 0xFFFF0000u | 4000;
    init.pszHelpWindowTitle = "Kelvo Help Window";
    init.pszHelpLibraryName = "KELVO.HLP";
    HWND made = WinCreateHelpInstance(0, &init);
    WinAssociateHelpInstance(made, frame);
    return made;
}

// A program thread with a frame, a client of the test's class and its message loop.
class Program {
  public:
    struct Frame {
        const char* clientClass;
        PFNWP clientProc;
        const char* title;
        LONG cx = 500;
        LONG cy = 400;
        ULONG frameFlags = 0;  // beyond a title bar and a sizing border
        ULONG resourceId = 0;
    };

    explicit Program(Frame frame) : thread_([this, frame] { run(frame); }) {}
    ~Program() {
        if (HMQ hmq = hmq_.load(); hmq != 0) {
            WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
        }
        EXPECT_TRUE(WaitUntil([this] { return finished_.load(); }));
        thread_.join();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs `fn` on the program thread between two messages.
    void post(std::function<void()> fn) {
        WinPostMsg(client, kRun, MPFROMP(new std::function<void()>(std::move(fn))), nullptr);
    }

    // Runs `fn` on the program thread and waits for its answer.
    template <class T>
    T ask(std::function<T()> fn) {
        auto answer = std::make_shared<std::atomic<bool>>(false);
        auto value = std::make_shared<T>();
        post([fn = std::move(fn), answer, value] {
            *value = fn();
            *answer = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return answer->load(); }));
        return *value;
    }

    std::atomic<HWND> frame{0}, client{0};

  private:
    void run(const Frame& spec) {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, spec.clientClass, spec.clientProc, CS_SIZEREDRAW, 8);
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER | spec.frameFlags;
        HWND c = 0;
        HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, spec.clientClass, spec.title, 0, 0,
                                    spec.resourceId, &c);
        WinSetWindowPos(f, HWND_TOP, 40, 100, spec.cx, spec.cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        frame = f;
        client = c;
        hmq_ = hmq;
        QMSG qmsg;
        while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
            WinDispatchMsg(hab, &qmsg);
        }
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        finished_ = true;
    }

    std::atomic<HMQ> hmq_{0};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace kelvo::testing
