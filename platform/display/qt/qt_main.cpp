#include "platform/display/qt/qt_main.h"

#include <QApplication>
#include <atomic>
#include <thread>

#include "platform/display/qt/qt_display.h"

namespace kelvo {

int RunWithQtDisplay(int argc, char** argv, std::function<int(int, char**)> program) {
    int qtArgc = argc;  // QApplication keeps a reference and removes the arguments it took
    QApplication app(qtArgc, argv);
    // The program decides when it ends, also when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    int exitCode = 0;
    std::atomic<bool> finished{false};
    {
        QtDisplay display;
        SetDisplay(&display);
        std::thread programThread([&] {
            exitCode = program(qtArgc, argv);
            finished.store(true);
            QMetaObject::invokeMethod(
                &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        });
        // The screen keeps serving the program until it returns, even if something else ends the
        // event loop: the program may be waiting for it.
        while (!finished.load()) {
            QApplication::exec();
        }
        programThread.join();
        SetDisplay(nullptr);
    }
    return exitCode;
}

}  // namespace kelvo
