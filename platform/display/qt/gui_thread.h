// Running work on the GUI thread, the thread that owns the display and runs Qt's event loop.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace kelvo {

// Runs `fn` later on `display`'s thread; the caller never waits.
template <class Fn>
void QueueOnGuiThread(QObject* display, Fn&& fn) {
    QMetaObject::invokeMethod(display, std::forward<Fn>(fn), Qt::QueuedConnection);
}

// Runs `fn` on `display`'s thread and returns its result: at once there, else after waiting for
// that thread's event loop.
template <class Fn>
auto OnGuiThread(QObject* display, Fn fn) -> decltype(fn()) {
    using Result = decltype(fn());
    if (QThread::currentThread() == display->thread()) {
        return fn();
    }
    struct Call {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
    };
    auto call = std::make_shared<Call>();
    QueueOnGuiThread(display, [call, fn] {
        Result result = fn();
        std::lock_guard lock(call->mutex);
        call->result = result;
        call->done.notify_all();
    });
    std::unique_lock lock(call->mutex);
    call->done.wait(lock, [&] { return call->result.has_value(); });
    return *call->result;
}

}  // namespace kelvo
