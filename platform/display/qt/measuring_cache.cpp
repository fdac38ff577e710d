/*
 * Answers font, text and screen measures from maps guarded by one mutex. On a miss, the value is
 * computed on the GUI thread through OnGuiThread and then stored. The lock is not held while the
 * GUI thread works, so two threads that miss on the same key may both measure it. The screen
 * values are dropped whenever a screen's geometry changes or the primary screen changes.
 */
#include "platform/display/qt/measuring_cache.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include "platform/core/window_system.h"
#include "platform/display/qt/gui_thread.h"
#include "platform/display/qt/paint_replay.h"

namespace kelvo {

namespace {

// Extents are cached per font and text; past this many the cache starts over.
constexpr std::size_t kMaxCachedExtents = 20000;

}  // namespace

MeasuringCache::MeasuringCache(QObject* display) : display_(display) {
    // Screen sizes are cached; a changed screen makes them stale.
    auto forgetScreen = [this] {
        std::lock_guard lock(mutex_);
        systemValues_.clear();
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        QObject::connect(screen, &QScreen::geometryChanged, display_, forgetScreen);
    }
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, display_, forgetScreen);
}

FontMetrics MeasuringCache::fontMetrics(const std::string& font) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = metrics_.find(font); it != metrics_.end()) {
            return it->second;
        }
    }
    // Measured on the GUI thread while this thread waits, without the lock, so other threads can
    // keep using the cache in the meantime.
    FontMetrics metrics = OnGuiThread(display_, [font] {
        QFontMetrics fm(FontFromName(font));
        return FontMetrics{fm.height(), fm.ascent(), fm.descent(), fm.averageCharWidth()};
    });
    std::lock_guard lock(mutex_);
    metrics_[font] = metrics;
    return metrics;
}

SIZEL MeasuringCache::textExtent(const std::string& font, const std::string& text) {
    // The NUL keeps font and text apart in the key, so font "ab" with text "c" and font "a" with
    // text "bc" get different keys.
    std::string key = font;
    key.push_back('\0');
    key += text;
    {
        std::lock_guard lock(mutex_);
        if (auto it = extents_.find(key); it != extents_.end()) {
            return it->second;
        }
    }
    SIZEL size = OnGuiThread(display_, [font, text] {
        QFontMetrics fm(FontFromName(font));
        return SIZEL{fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
    });
    std::lock_guard lock(mutex_);
    // At 20000 entries the whole map is dropped and refilled by later misses, which keeps its size
    // bounded.
    if (extents_.size() >= kMaxCachedExtents) {
        extents_.clear();
    }
    extents_.emplace(std::move(key), size);
    return size;
}

LONG MeasuringCache::systemValue(LONG id) {
    switch (id) {
        case SV_CXSIZEBORDER:
        case SV_CYSIZEBORDER:
        case SV_CXBORDER:
        case SV_CYBORDER:
        case SV_CXDLGFRAME:
        case SV_CYDLGFRAME:
        case SV_CYTITLEBAR:
            return 0;  // the window manager draws the decorations outside our widgets
        case SV_CXSCREEN:
        case SV_CYSCREEN:
        case SV_CYMENU:
            break;
        default:
            // Values that are not about the screen come from a default Display, one without a
            // screen.
            return Display{}.systemValue(id);
    }
    {
        std::lock_guard lock(mutex_);
        if (auto it = systemValues_.find(id); it != systemValues_.end()) {
            return it->second;
        }
    }
    LONG value = OnGuiThread(display_, [id]() -> LONG {
        // The menu height is the size hint of a temporary menu bar that holds one menu.
        if (id == SV_CYMENU) {
            QMenuBar bar;
            bar.addMenu(QStringLiteral("File"));
            return bar.sizeHint().height();
        }
        QScreen* screen = QGuiApplication::primaryScreen();
        // With no primary screen, the screen size falls back to the default Display's value.
        if (screen == nullptr) {
            return Display{}.systemValue(id);
        }
        return id == SV_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    });
    std::lock_guard lock(mutex_);
    systemValues_[id] = value;
    return value;
}

}  // namespace kelvo
