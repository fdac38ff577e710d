#include "platform/display/qt/qt_display.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/core/builtin_classes.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/client_widget.h"
#include "platform/display/qt/key_input.h"
#include "platform/display/qt/paint_replay.h"

namespace kelvo {

namespace {

// Which window a widget shows; read by the event filter.
constexpr const char* kHwndProperty = "kelvoHwnd";

// Extents are cached per font and text; past this many the cache starts over.
constexpr std::size_t kMaxCachedExtents = 20000;

// Push-button text: the window system marks the mnemonic with '~', Qt with '&'.
QString ButtonText(const std::string& text) {
    QString s = QString::fromStdString(text);
    return s.replace(u'&', QStringLiteral("&&")).replace(u'~', u'&');
}

// Labels have no buddy to give a mnemonic to: the marker is dropped.
QString LabelText(const std::string& text) {
    return QString::fromStdString(text).remove(u'~');
}

Qt::Alignment LabelAlignment(ULONG style) {
    Qt::Alignment align = Qt::AlignLeft;
    if ((style & DT_CENTER) != 0) {
        align = Qt::AlignHCenter;
    } else if ((style & DT_RIGHT) != 0) {
        align = Qt::AlignRight;
    }
    if ((style & DT_VCENTER) != 0) {
        align |= Qt::AlignVCenter;
    } else if ((style & DT_BOTTOM) != 0) {
        align |= Qt::AlignBottom;
    } else {
        align |= Qt::AlignTop;
    }
    return align;
}

MPARAM PackPair(LONG lo, LONG hi) {
    return MPFROM2SHORT(static_cast<USHORT>(static_cast<SHORT>(lo)),
                        static_cast<USHORT>(static_cast<SHORT>(hi)));
}

}  // namespace

QtDisplay::QtDisplay() : guiThread_(QThread::currentThread()) {
    // Screen sizes are cached; a changed screen makes them stale.
    auto forgetScreen = [this] {
        std::lock_guard lock(cacheMutex_);
        systemValues_.clear();
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        connect(screen, &QScreen::geometryChanged, this, forgetScreen);
    }
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, forgetScreen);
}

QtDisplay::~QtDisplay() {
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
    }
    // Top-level widgets have no Qt parent to delete them.
    for (auto& [hwnd, entry] : windows_) {
        if (entry.parent == HWND_DESKTOP && entry.widget) {
            entry.widget->removeEventFilter(this);
            delete entry.widget.data();
        }
    }
    windows_.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class Fn>
void QtDisplay::queue(Fn&& fn) {
    QMetaObject::invokeMethod(this, std::forward<Fn>(fn), Qt::QueuedConnection);
}

template <class Fn>
auto QtDisplay::onGuiThread(Fn fn) -> decltype(fn()) {
    using Result = decltype(fn());
    if (QThread::currentThread() == guiThread_) {
        return fn();
    }
    struct Call {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
    };
    auto call = std::make_shared<Call>();
    queue([call, fn] {
        Result result = fn();
        std::lock_guard lock(call->mutex);
        call->result = result;
        call->done.notify_all();
    });
    std::unique_lock lock(call->mutex);
    call->done.wait(lock, [&] { return call->result.has_value(); });
    return *call->result;
}

// ---- Display calls: copied and queued to the GUI thread.

void QtDisplay::windowCreated(const WindowInfo& info) {
    queue([this, info] { create(info); });
}

void QtDisplay::windowDestroyed(HWND hwnd) {
    queue([this, hwnd] { forget(hwnd); });
}

void QtDisplay::windowMoved(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy) {
    queue([this, hwnd, rect = CoreRect{x, y, cx, cy}] {
        Entry* entry = find(hwnd);
        if (entry == nullptr) {
            return;
        }
        if (!entry->userRects.empty() && entry->userRects.front() == rect) {
            // The core took the user's move; the widget is already there, or already further.
            entry->userRects.pop_front();
            if (!entry->userRects.empty()) {
                return;
            }
        }
        bool heightChanged = rect.cy != entry->rect.cy;
        entry->rect = rect;
        place(hwnd);
        if (heightChanged) {
            placeChildren(*entry);
        }
    });
}

void QtDisplay::windowShown(HWND hwnd, bool visible) {
    queue([this, hwnd, visible] {
        if (Entry* entry = find(hwnd); entry != nullptr && entry->widget) {
            entry->widget->setVisible(visible);
        }
    });
}

void QtDisplay::windowEnabled(HWND hwnd, bool enabled) {
    queue([this, hwnd, enabled] {
        if (Entry* entry = find(hwnd); entry != nullptr && entry->widget) {
            entry->widget->setEnabled(enabled);
        }
    });
}

void QtDisplay::windowText(HWND hwnd, const std::string& text) {
    queue([this, hwnd, text] {
        Entry* entry = find(hwnd);
        if (entry == nullptr || !entry->widget) {
            return;
        }
        if (auto* button = qobject_cast<QPushButton*>(entry->widget)) {
            button->setText(ButtonText(text));
        } else if (auto* label = qobject_cast<QLabel*>(entry->widget)) {
            label->setText(LabelText(text));
        } else if (entry->kind == WindowKind::Frame) {
            entry->widget->setWindowTitle(QString::fromStdString(text));
        }
    });
}

void QtDisplay::presParamChanged(HWND hwnd, ULONG id, const std::vector<char>& value) {
    if (id != PP_FONTNAMESIZE) {
        return;
    }
    std::string font(value.data(), strnlen(value.data(), value.size()));
    queue([this, hwnd, font] {
        if (Entry* entry = find(hwnd); entry != nullptr && entry->widget) {
            entry->widget->setFont(FontFromName(font));
        }
    });
}

void QtDisplay::painted(HWND hwnd, DisplayList list) {
    queue([this, hwnd, list = std::move(list)]() mutable {
        Entry* entry = find(hwnd);
        if (entry == nullptr) {
            return;
        }
        if (auto* client = dynamic_cast<ClientWidget*>(entry->widget.data())) {
            client->setDisplayList(std::move(list));
        }
    });
}

void QtDisplay::beep(ULONG, ULONG) {
    queue([] { QApplication::beep(); });
}

void QtDisplay::pointerChanged(HPOINTER pointer) {
    queue([this, pointer] {
        bool wait = pointer == static_cast<HPOINTER>(SPTR_WAIT);
        if (wait && !waitCursor_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else if (!wait && waitCursor_) {
            QApplication::restoreOverrideCursor();
        }
        waitCursor_ = wait;
    });
}

// ---- Measuring: answered from the caches, else by the GUI thread.

FontMetrics QtDisplay::fontMetrics(const std::string& font) {
    {
        std::lock_guard lock(cacheMutex_);
        if (auto it = metrics_.find(font); it != metrics_.end()) {
            return it->second;
        }
    }
    FontMetrics metrics = onGuiThread([font] {
        QFontMetrics fm(FontFromName(font));
        return FontMetrics{fm.height(), fm.ascent(), fm.descent(), fm.averageCharWidth()};
    });
    std::lock_guard lock(cacheMutex_);
    metrics_[font] = metrics;
    return metrics;
}

SIZEL QtDisplay::textExtent(const std::string& font, const std::string& text) {
    std::string key = font;
    key.push_back('\0');
    key += text;
    {
        std::lock_guard lock(cacheMutex_);
        if (auto it = extents_.find(key); it != extents_.end()) {
            return it->second;
        }
    }
    SIZEL size = onGuiThread([font, text] {
        QFontMetrics fm(FontFromName(font));
        return SIZEL{fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
    });
    std::lock_guard lock(cacheMutex_);
    if (extents_.size() >= kMaxCachedExtents) {
        extents_.clear();
    }
    extents_.emplace(std::move(key), size);
    return size;
}

LONG QtDisplay::systemValue(LONG id) {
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
            return Display::systemValue(id);
    }
    {
        std::lock_guard lock(cacheMutex_);
        if (auto it = systemValues_.find(id); it != systemValues_.end()) {
            return it->second;
        }
    }
    LONG value = onGuiThread([id]() -> LONG {
        if (id == SV_CYMENU) {
            QMenuBar bar;
            bar.addMenu(QStringLiteral("File"));
            return bar.sizeHint().height();
        }
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return Display{}.systemValue(id);
        }
        return id == SV_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    });
    std::lock_guard lock(cacheMutex_);
    systemValues_[id] = value;
    return value;
}

QWidget* QtDisplay::widgetFor(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it != windows_.end() ? it->second.widget.data() : nullptr;
}

// ---- GUI thread.

QtDisplay::Entry* QtDisplay::find(HWND hwnd) {
    auto it = windows_.find(hwnd);
    return it != windows_.end() ? &it->second : nullptr;
}

int QtDisplay::screenHeight() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().height() : 768;
}

void QtDisplay::create(const WindowInfo& info) {
    if (windows_.count(info.hwnd) != 0) {
        return;
    }
    QWidget* parentWidget = nullptr;
    if (info.parent != HWND_DESKTOP) {
        Entry* parent = find(info.parent);
        if (parent == nullptr || !parent->widget) {
            return;  // not a window on the screen (an object window's child)
        }
        parentWidget = parent->widget;
        parent->children.push_back(info.hwnd);
    }

    QWidget* widget = nullptr;
    switch (info.kind) {
        case WindowKind::Frame:
            widget = new QWidget(parentWidget);
            widget->setWindowTitle(QString::fromStdString(info.text));
            widget->setMinimumSize(0, 0);
            widget->setFocusPolicy(Qt::StrongFocus);
            break;
        default:
            // Controls without a widget of their own yet show as plain painted windows.
            widget = new ClientWidget(parentWidget);
            widget->setFocusPolicy(Qt::StrongFocus);
            break;
        case WindowKind::Button: {
            // Bitmap buttons show their text until images are loaded.
            auto* button = new QPushButton(ButtonText(info.text), parentWidget);
            button->setAutoDefault(false);
            button->setDefault((info.style & BS_DEFAULT) != 0);
            if ((info.style & BS_NOPOINTERFOCUS) != 0) {
                button->setFocusPolicy(Qt::TabFocus);
            }
            HWND hwnd = info.hwnd;
            connect(button, &QPushButton::clicked, this,
                    [hwnd] { WinPostMsg(hwnd, WM_BUTTON1CLICK, nullptr, MPFROM2SHORT(0, 0)); });
            widget = button;
            break;
        }
        case WindowKind::Static: {
            auto* label = new QLabel(LabelText(info.text), parentWidget);
            label->setAlignment(LabelAlignment(info.style));
            widget = label;
            break;
        }
    }
    widget->setProperty(kHwndProperty, QVariant::fromValue<quint32>(info.hwnd));
    widget->setMouseTracking(true);
    widget->installEventFilter(this);

    Entry& entry = windows_[info.hwnd];
    entry.widget = widget;
    entry.parent = info.parent;
    entry.kind = info.kind;
    entry.rect = CoreRect{info.x, info.y, info.cx, info.cy};
    place(info.hwnd);
    widget->setEnabled((info.style & WS_DISABLED) == 0);
    widget->setVisible((info.style & WS_VISIBLE) != 0);
}

void QtDisplay::forget(HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) {
        return;
    }
    Entry entry = std::move(it->second);
    windows_.erase(it);
    for (HWND child : entry.children) {
        forget(child);
    }
    if (Entry* parent = find(entry.parent)) {
        std::erase(parent->children, hwnd);
    }
    if (entry.widget) {
        entry.widget->removeEventFilter(this);
        entry.widget->hide();
        entry.widget->deleteLater();
    }
}

void QtDisplay::place(HWND hwnd) {
    Entry* entry = find(hwnd);
    if (entry == nullptr || !entry->widget) {
        return;
    }
    LONG parentHeight = 0;
    if (entry->parent == HWND_DESKTOP) {
        parentHeight = screenHeight();
    } else if (Entry* parent = find(entry->parent)) {
        parentHeight = parent->rect.cy;
    }
    const CoreRect& r = entry->rect;
    placing_ = true;
    entry->widget->setGeometry(r.x, parentHeight - r.y - r.cy, r.cx, r.cy);
    placing_ = false;
}

void QtDisplay::placeChildren(const Entry& entry) {
    for (HWND child : entry.children) {
        place(child);
    }
}

void QtDisplay::userMovedOrSized(HWND hwnd, Entry& entry) {
    if (placing_ || !entry.widget->isVisible()) {
        return;
    }
    QRect g = entry.widget->geometry();
    CoreRect rect{g.x(), screenHeight() - g.y() - g.height(), g.width(), g.height()};
    if (rect == entry.rect) {
        return;
    }
    bool heightChanged = rect.cy != entry.rect.cy;
    entry.rect = rect;
    entry.userRects.push_back(rect);
    if (entry.userRects.size() > 64) {
        entry.userRects.pop_front();  // an echo the core never sent back: stop waiting for it
    }
    if (heightChanged) {
        placeChildren(entry);
    }
    WinPostMsg(hwnd, WMP_MOVESIZE, PackPair(rect.x, rect.y), PackPair(rect.cx, rect.cy));
}

void QtDisplay::keyInput(HWND hwnd, const QKeyEvent& event, bool release) {
    Qt::KeyboardModifiers modifiers = event.modifiers();
    int key = event.key();
    SetKeyDown(VK_SHIFT, key == Qt::Key_Shift ? !release : (modifiers & Qt::ShiftModifier) != 0);
    SetKeyDown(VK_CTRL, key == Qt::Key_Control ? !release : (modifiers & Qt::ControlModifier) != 0);
    SetKeyDown(VK_ALT, key == Qt::Key_Alt ? !release : (modifiers & Qt::AltModifier) != 0);
    if (release && event.isAutoRepeat()) {
        return;  // a held key repeats its press only
    }
    for (const CharMessage& m : CharMessagesFor(key, modifiers, event.text(), release)) {
        WinPostMsg(hwnd, WM_CHAR, MPFROM2SHORT(m.flags, 1),
                   MPFROM2SHORT(m.character, m.virtualKey));
    }
}

bool QtDisplay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove: {
            QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
            SetPointerPosition(
                POINTL{static_cast<LONG>(std::lround(global.x())),
                       screenHeight() - 1 - static_cast<LONG>(std::lround(global.y()))});
            return false;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Close:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowDeactivate:
            break;
        default:
            return false;
    }
    HWND hwnd = watched->property(kHwndProperty).value<quint32>();
    Entry* entry = find(hwnd);
    if (entry == nullptr || entry->widget != watched) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (entry->kind != WindowKind::Frame && entry->kind != WindowKind::Generic) {
                return false;
            }
            keyInput(hwnd, *static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyRelease);
            return true;
        case QEvent::Close:
            if (entry->kind != WindowKind::Frame) {
                return false;
            }
            // The program decides whether the window closes.
            event->ignore();
            WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(static_cast<USHORT>(SC_CLOSE)),
                       MPFROM2SHORT(CMDSRC_MENU, FALSE));
            return true;
        case QEvent::Move:
        case QEvent::Resize:
            if (entry->parent == HWND_DESKTOP) {
                userMovedOrSized(hwnd, *entry);
            }
            return false;
        case QEvent::WindowDeactivate:
            // Keys released in another window would otherwise stay down.
            SetKeyDown(VK_SHIFT, false);
            SetKeyDown(VK_CTRL, false);
            SetKeyDown(VK_ALT, false);
            return false;
        default:
            return false;
    }
}

}  // namespace kelvo
