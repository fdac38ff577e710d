// The screen's event loop ends when the program ends, whatever windows are still up.
#include <QApplication>
#include <QCloseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/display/qt/qt_main.h"

namespace kelvo {
namespace {

// A window that will not be closed, as a frame that leaves closing to its program does.
class StubbornWindow : public QWidget {
  protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST(RunWithQtDisplay, ReturnsWhenTheProgramEndsWhileAWindowRefusesToClose) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    // A loop that never ends would hang the test run: end the process with a word instead.
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, std::chrono::seconds(60), [&] { return returned; })) {
            std::fprintf(stderr, "the screen's loop did not end with the program\n");
            std::_Exit(1);
        }
    });
    char name[] = "qt_main_test";
    char* argv[] = {name, nullptr};
    const int code = RunWithQtDisplay(1, argv, [](int, char**) {
        QMetaObject::invokeMethod(
            qApp,
            [] {
                auto* window = new StubbornWindow;  // freed as the loop ends: see below
                QObject::connect(qApp, &QCoreApplication::aboutToQuit, window,
                                 [window] { std::unique_ptr<StubbornWindow>{window}; });
                window->show();
            },
            Qt::BlockingQueuedConnection);
        return 7;
    });
    {
        std::lock_guard lock(mutex);
        returned = true;
    }
    changed.notify_all();
    watchdog.join();
    EXPECT_EQ(code, 7);
}

}  // namespace
}  // namespace kelvo
