#include "platform/display/qt/qt_display.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QThread>
#include <QToolButton>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/builtin_classes.h"
#include "platform/core/control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/client_widget.h"
#include "platform/display/qt/container_widget.h"
#include "platform/display/qt/focus_marks.h"
#include "platform/display/qt/key_input.h"
#include "platform/display/qt/paint_replay.h"
#include "platform/display/qt/resource_images.h"
#include "platform/display/qt/widget_text.h"

namespace kelvo {

namespace {

// Which window a widget shows; read by the event filter.
constexpr const char* kHwndProperty = "kelvoHwnd";
// Submenus: the menu window whose item tree they show.
constexpr const char* kMenuProperty = "kelvoMenu";

// Extents are cached per font and text; past this many the cache starts over.
constexpr std::size_t kMaxCachedExtents = 20000;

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

// An entry field with a margin has its border drawn around the core's rectangle.
constexpr int kEntryMargin = 3;

bool IsCheckBox(ULONG style) {
    ULONG primary = style & BS_PRIMARYSTYLES;
    return primary == BS_CHECKBOX || primary == BS_AUTOCHECKBOX || primary == BS_3STATE ||
           primary == BS_AUTO3STATE;
}

bool IsRadioButton(ULONG style) {
    ULONG primary = style & BS_PRIMARYSTYLES;
    return primary == BS_RADIOBUTTON || primary == BS_AUTORADIOBUTTON;
}

ULONG StaticKind(ULONG style) {
    return style & 0x000F;
}

void ShowCheck(QWidget* widget, USHORT state) {
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        check->setCheckState(state == 2   ? Qt::PartiallyChecked
                             : state != 0 ? Qt::Checked
                                          : Qt::Unchecked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setChecked(state != 0);
    }
}

// A handle without an image gets a square of its own colour.
QPixmap PlaceholderIcon(ULONG handle) {
    QPixmap pixmap(32, 32);
    pixmap.fill(handle == 0 ? QColor(Qt::transparent)
                            : QColor::fromHsv(static_cast<int>((handle * 47u) % 360u), 160, 210));
    if (handle != 0) {
        QPainter painter(&pixmap);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, 31, 31);
    }
    return pixmap;
}

// What an icon static shows for a pointer handle.
QPixmap StaticImage(ULONG handle) {
    QPixmap image = PointerPixmap(handle);
    return image.isNull() ? PlaceholderIcon(handle) : image;
}

// A bitmap button shows the bitmap its text names ("#100") in place of the text.
bool IsBitmapButton(ULONG style) {
    return (style & BS_BITMAP) != 0 && !IsCheckBox(style) && !IsRadioButton(style);
}

void ShowButtonText(QAbstractButton* button, ULONG style, const std::string& text) {
    if (IsBitmapButton(style)) {
        if (QPixmap bitmap = ResourcePixmap(ResourceIdNamedBy(text)); !bitmap.isNull()) {
            button->setIcon(QIcon(bitmap));
            button->setIconSize(bitmap.size());
            button->setText(QString());
            return;
        }
        button->setIcon(QIcon());
    }
    button->setText(MnemonicText(text));
}

QMessageBox::Icon MessageIcon(ULONG style) {
    switch (style & 0x00F0) {
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        case MB_ICONHAND:
            return QMessageBox::Critical;
        default:
            return QMessageBox::NoIcon;
    }
}

void ShowMenuAttribute(QAction* action, ULONG attribute) {
    action->setData(QVariant::fromValue<quint32>(attribute));
    action->setEnabled((attribute & MIA_DISABLED) == 0);
    bool checked = (attribute & MIA_CHECKED) != 0;
    if (checked || action->isCheckable()) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

// Keys that a control's window procedure passes on to its dialog: the control gets them rather
// than its widget, so the dialog sees them.
bool ForwardsKey(WindowKind kind, ULONG style, int key) {
    switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_F1:
            return kind == WindowKind::EntryField || kind == WindowKind::ListBox ||
                   kind == WindowKind::Mle || kind == WindowKind::Button;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kind == WindowKind::EntryField || kind == WindowKind::ListBox ||
                   kind == WindowKind::Button;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return kind == WindowKind::EntryField || kind == WindowKind::ListBox ||
                   kind == WindowKind::Button ||
                   (kind == WindowKind::Mle && (style & MLS_IGNORETAB) != 0);
        default:
            return false;
    }
}

// A message box whose answer is the core's: its buttons and keys only report to the core, and
// it closes when the core destroys the question.
class QuestionBox : public QMessageBox {
  public:
    std::function<void()> escape;
    std::function<void()> close;

    void done(int) override {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            escape();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        close();
    }
};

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
        delete entry.box.data();
        if (entry.parent == HWND_DESKTOP && entry.widget) {
            entry.widget->removeEventFilter(this);
            delete entry.widget.data();
        }
    }
    windows_.clear();
    for (auto& [dialog, box] : fileDialogs_) {
        delete box.data();
    }
    for (auto& [instance, window] : helpWindows_) {
        delete window.data();
    }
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
        bool sizeChanged = rect.cx != entry->rect.cx || rect.cy != entry->rect.cy;
        entry->rect = rect;
        place(hwnd);
        if (sizeChanged) {
            placeChildren(*entry);
        }
    });
}

void QtDisplay::windowShown(HWND hwnd, bool visible) {
    queue([this, hwnd, visible] {
        Entry* entry = find(hwnd);
        if (entry == nullptr || !entry->widget) {
            return;
        }
        if (entry->messageBox) {
            // The question shows as a message box of the screen's own; the frame stays hidden.
            if (visible) {
                showMessageBox(hwnd, *entry);
            } else {
                closeMessageBox(*entry);
            }
        } else if (entry->kind != WindowKind::Menu || entry->menuBar) {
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
        if (Entry* entry = find(hwnd); entry != nullptr && entry->widget) {
            showText(*entry, text);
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
            // Submenus are windows of their own, which do not take their parent's font.
            for (QMenu* menu : entry->widget->findChildren<QMenu*>()) {
                menu->setFont(FontFromName(font));
            }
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

// ---- Controls' content.

void QtDisplay::buttonChecked(HWND hwnd, USHORT state) {
    queue([this, hwnd, state] {
        if (Entry* entry = find(hwnd); entry != nullptr && entry->widget) {
            entry->checked = state;
            ShowCheck(entry->widget, state);
        }
    });
}

void QtDisplay::staticHandle(HWND hwnd, ULONG handle) {
    queue([this, hwnd, handle] {
        Entry* entry = find(hwnd);
        if (entry == nullptr ||
            (StaticKind(entry->style) != SS_ICON && StaticKind(entry->style) != SS_BITMAP)) {
            return;
        }
        if (auto* label = qobject_cast<QLabel*>(entry->widget)) {
            label->setPixmap(StaticImage(handle));
        }
    });
}

void QtDisplay::textLimit(HWND hwnd, LONG limit) {
    queue([this, hwnd, limit] {
        if (Entry* entry = find(hwnd)) {
            if (auto* edit = qobject_cast<QLineEdit*>(entry->widget)) {
                // A text already longer stays; the core holds only new typing to the limit.
                edit->setMaxLength(std::max<int>(
                    {static_cast<int>(limit), 1, static_cast<int>(edit->text().size())}));
            }
        }
    });
}

void QtDisplay::readOnly(HWND hwnd, bool readOnly) {
    queue([this, hwnd, readOnly] {
        Entry* entry = find(hwnd);
        if (entry == nullptr) {
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(entry->widget)) {
            edit->setReadOnly(readOnly);
        } else if (auto* mle = qobject_cast<QPlainTextEdit*>(entry->widget)) {
            mle->setReadOnly(readOnly);
        }
    });
}

void QtDisplay::listItems(HWND hwnd, const std::vector<std::string>& items) {
    queue([this, hwnd, items] {
        Entry* entry = find(hwnd);
        auto* list = entry != nullptr ? qobject_cast<QListWidget*>(entry->widget) : nullptr;
        if (list == nullptr) {
            return;
        }
        QSignalBlocker blocker(list);
        list->clear();
        for (const std::string& item : items) {
            list->addItem(QString::fromStdString(item));
        }
    });
}

void QtDisplay::listSelection(HWND hwnd, LONG index) {
    queue([this, hwnd, index] {
        Entry* entry = find(hwnd);
        auto* list = entry != nullptr ? qobject_cast<QListWidget*>(entry->widget) : nullptr;
        if (list == nullptr) {
            return;
        }
        QSignalBlocker blocker(list);
        if (index >= 0 && index < list->count()) {
            list->setCurrentRow(static_cast<int>(index));
        } else {
            list->setCurrentRow(-1);
            list->clearSelection();
        }
    });
}

void QtDisplay::containerChanged(HWND hwnd, ContainerSnapshot snapshot) {
    // Moved into the lambda, and with it into Qt's event: the rows are never copied.
    queue([this, hwnd, snapshot = std::move(snapshot)] {
        Entry* entry = find(hwnd);
        auto* container =
            entry != nullptr ? qobject_cast<ContainerWidget*>(entry->widget) : nullptr;
        if (container != nullptr) {
            container->apply(snapshot);
        }
    });
}

void QtDisplay::menuItems(HWND hwnd, const std::vector<MenuItem>& items) {
    queue([this, hwnd, items] {
        Entry* entry = find(hwnd);
        if (entry == nullptr || !entry->widget) {
            return;
        }
        QWidget* widget = entry->widget;
        // Only the items this display made go: a pop-up menu's own menu action is also a child
        // QAction of it, and Qt uses it (on every enable change) for as long as the menu lives.
        for (QAction* action : widget->actions()) {
            widget->removeAction(action);
            if (QMenu* submenu = action->menu();
                submenu != nullptr && submenu->parent() == widget) {
                submenu->deleteLater();  // takes its menu action with it
            } else if (action->parent() == widget) {
                action->deleteLater();
            }
        }
        entry->actions.clear();
        fillMenu(hwnd, *entry, widget, items);
    });
}

void QtDisplay::menuItemAttribute(HWND hwnd, USHORT id, ULONG attribute) {
    queue([this, hwnd, id, attribute] {
        Entry* entry = find(hwnd);
        if (entry == nullptr) {
            return;
        }
        if (auto it = entry->actions.find(id); it != entry->actions.end() && it->second) {
            ShowMenuAttribute(it->second, attribute);
        }
    });
}

void QtDisplay::popupMenu(HWND menu, HWND, LONG x, LONG y) {
    queue([this, menu, x, y] {
        Entry* entry = find(menu);
        auto* popup = entry != nullptr ? qobject_cast<QMenu*>(entry->widget) : nullptr;
        if (popup == nullptr) {
            return;
        }
        entry->menuChosen = false;
        popup->popup(QPoint(x, screenHeight() - 1 - y));
    });
}

void QtDisplay::focus(HWND hwnd) {
    queue([this, hwnd] {
        if (Entry* entry = find(hwnd); entry != nullptr && entry->widget) {
            // The core moves the focus for Tab and the arrows itself, so Qt never learns that the
            // keyboard moved it: a dialog shows its focus mark always.
            ShowFocusMarks(entry->widget->window());
            entry->widget->setFocus(Qt::OtherFocusReason);
        }
    });
}

// A modal window takes the keyboard at once: the user answers it next.
void QtDisplay::modal(HWND hwnd, bool running) {
    if (!running) {
        return;
    }
    queue([this, hwnd] {
        if (Entry* entry = find(hwnd); entry != nullptr && entry->widget) {
            QWidget* window = entry->widget->window();
            window->raise();
            window->activateWindow();
        }
    });
}

std::string QtDisplay::clipboardText() {
    return onGuiThread([] { return QGuiApplication::clipboard()->text().toStdString(); });
}

void QtDisplay::setClipboardText(const std::string& text) {
    onGuiThread([text] {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        return true;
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

QMessageBox* QtDisplay::messageBoxFor(HWND frame) const {
    auto it = windows_.find(frame);
    return it != windows_.end() ? it->second.box.data() : nullptr;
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

    bool parentIsFrame = false;
    if (Entry* parent = find(info.parent)) {
        parentIsFrame = parent->kind == WindowKind::Frame;
    }
    Entry& entry = windows_[info.hwnd];
    entry.parent = info.parent;
    entry.kind = info.kind;
    entry.rect = CoreRect{info.x, info.y, info.cx, info.cy};
    entry.id = info.id;
    entry.style = info.style;
    entry.text = info.text;
    entry.messageBox = info.messageBox;
    entry.messageStyle = info.messageStyle;
    entry.menuBar = info.kind == WindowKind::Menu && parentIsFrame && info.id == FID_MENU;

    QWidget* widget = createWidget(info, parentWidget);
    widget->setProperty(kHwndProperty, QVariant::fromValue<quint32>(info.hwnd));
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    entry.widget = widget;
    place(info.hwnd);
    widget->setEnabled((info.style & WS_DISABLED) == 0);
    bool popup = info.kind == WindowKind::Menu && !entry.menuBar;
    if (!popup) {
        widget->setVisible((info.style & WS_VISIBLE) != 0 && !info.messageBox);
    }
    if (info.kind == WindowKind::Static && StaticKind(info.style) == SS_GROUPBOX) {
        widget->lower();  // a group box frames its siblings and must not cover them
    } else if (entry.menuBar) {
        widget->raise();
    }
}

QWidget* QtDisplay::createWidget(const WindowInfo& info, QWidget* parentWidget) {
    const HWND hwnd = info.hwnd;
    switch (info.kind) {
        case WindowKind::Frame: {
            auto* frame = new QWidget(parentWidget);
            if (info.dialog && parentWidget == nullptr) {
                frame->setWindowFlags(Qt::Dialog);
            }
            frame->setWindowTitle(QString::fromStdString(info.text));
            if ((info.frameFlags & FCF_ICON) != 0) {
                frame->setWindowIcon(ResourceIcon(info.resourceId, info.resourceModule));
            }
            frame->setMinimumSize(0, 0);
            frame->setFocusPolicy(Qt::StrongFocus);
            return frame;
        }
        case WindowKind::Button:
            return createButton(info, parentWidget);
        case WindowKind::Static:
            return createStatic(info, parentWidget);
        case WindowKind::EntryField: {
            auto* edit = new QLineEdit(QString::fromStdString(info.text), parentWidget);
            edit->setReadOnly((info.style & ES_READONLY) != 0);
            edit->setFrame((info.style & ES_MARGIN) != 0);
            if ((info.style & ES_UNREADABLE) != 0) {
                edit->setEchoMode(QLineEdit::Password);
            }
            if ((info.style & ES_CENTER) != 0) {
                edit->setAlignment(Qt::AlignCenter);
            } else if ((info.style & ES_RIGHT) != 0) {
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            connect(edit, &QLineEdit::textEdited, this,
                    [this, hwnd](const QString& text) { userText(hwnd, text); });
            return edit;
        }
        case WindowKind::ListBox: {
            auto* list = new QListWidget(parentWidget);
            list->setHorizontalScrollBarPolicy(
                (info.style & LS_HORZSCROLL) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            connect(list, &QListWidget::currentRowChanged, this, [hwnd](int row) {
                if (row >= 0) {
                    WinPostMsg(hwnd, WMP_LISTSELECT, MPFROMLONG(static_cast<ULONG>(row)), nullptr);
                }
            });
            return list;
        }
        case WindowKind::Container:
            return new ContainerWidget(hwnd, parentWidget);
        case WindowKind::Mle: {
            auto* mle = new QPlainTextEdit(parentWidget);
            mle->setPlainText(QString::fromStdString(info.text));
            mle->setReadOnly((info.style & MLS_READONLY) != 0);
            mle->setLineWrapMode((info.style & MLS_WORDWRAP) != 0 ? QPlainTextEdit::WidgetWidth
                                                                  : QPlainTextEdit::NoWrap);
            mle->setVerticalScrollBarPolicy(
                (info.style & MLS_VSCROLL) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            mle->setHorizontalScrollBarPolicy(
                (info.style & MLS_HSCROLL) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            if ((info.style & MLS_BORDER) == 0) {
                mle->setFrameShape(QFrame::NoFrame);
            }
            connect(mle, &QPlainTextEdit::textChanged, this,
                    [this, hwnd, mle] { userText(hwnd, mle->toPlainText()); });
            return mle;
        }
        case WindowKind::Menu: {
            if (Entry* entry = find(hwnd); entry != nullptr && entry->menuBar) {
                auto* bar = new QMenuBar(parentWidget);
                bar->setNativeMenuBar(false);  // the core lays the client out below it
                return bar;
            }
            auto* menu = new QMenu(parentWidget);
            connect(menu, &QMenu::aboutToShow, this, [this, hwnd] {
                if (Entry* entry = find(hwnd)) {
                    entry->menuChosen = false;
                }
            });
            connect(menu, &QMenu::aboutToHide, this, [this, hwnd] { menuHidden(hwnd); });
            return menu;
        }
        default: {
            // Controls without a widget of their own yet show as plain painted windows.
            auto* client = new ClientWidget(parentWidget);
            client->setFocusPolicy(Qt::StrongFocus);
            return client;
        }
    }
}

QWidget* QtDisplay::createButton(const WindowInfo& info, QWidget* parentWidget) {
    const HWND hwnd = info.hwnd;
    if (IsCheckBox(info.style) || IsRadioButton(info.style)) {
        QAbstractButton* button = nullptr;
        if (IsCheckBox(info.style)) {
            auto* check = new QCheckBox(MnemonicText(info.text), parentWidget);
            ULONG primary = info.style & BS_PRIMARYSTYLES;
            check->setTristate(primary == BS_3STATE || primary == BS_AUTO3STATE);
            button = check;
        } else {
            auto* radio = new QRadioButton(MnemonicText(info.text), parentWidget);
            radio->setAutoExclusive(false);  // the core decides the group
            button = radio;
        }
        // The state shown is the core's: a click is reported and undone until the core says.
        connect(button, &QAbstractButton::clicked, this, [this, hwnd, button] {
            WinPostMsg(hwnd, WM_BUTTON1CLICK, nullptr, MPFROM2SHORT(0, 0));
            if (Entry* entry = find(hwnd)) {
                ShowCheck(button, entry->checked);
            }
        });
        return button;
    }
    if (IsBitmapButton(info.style)) {
        // A toolbar's button: its bitmap on a flat button that rises under the mouse.
        auto* button = new QToolButton(parentWidget);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        ShowButtonText(button, info.style, info.text);
        button->setFocusPolicy((info.style & BS_NOPOINTERFOCUS) != 0 ? Qt::TabFocus
                                                                     : Qt::StrongFocus);
        connect(button, &QToolButton::clicked, this,
                [hwnd] { WinPostMsg(hwnd, WM_BUTTON1CLICK, nullptr, MPFROM2SHORT(0, 0)); });
        return button;
    }
    auto* button = new QPushButton(MnemonicText(info.text), parentWidget);
    button->setAutoDefault(false);
    button->setDefault((info.style & BS_DEFAULT) != 0);
    if ((info.style & BS_NOPOINTERFOCUS) != 0) {
        button->setFocusPolicy(Qt::TabFocus);
    }
    connect(button, &QPushButton::clicked, this,
            [hwnd] { WinPostMsg(hwnd, WM_BUTTON1CLICK, nullptr, MPFROM2SHORT(0, 0)); });
    return button;
}

QWidget* QtDisplay::createStatic(const WindowInfo& info, QWidget* parentWidget) {
    switch (StaticKind(info.style)) {
        case SS_GROUPBOX:
            return new QGroupBox(LabelText(info.text), parentWidget);
        case SS_ICON:
        case SS_BITMAP: {
            // An icon static names its pointer, a bitmap static its bitmap, as "#id"; the core
            // reports the icon's handle as soon as it has loaded the pointer.
            auto* label = new QLabel(parentWidget);
            QPixmap named = ResourcePixmap(ResourceIdNamedBy(info.text));
            label->setPixmap(named.isNull() ? PlaceholderIcon(0) : named);
            label->setAlignment(Qt::AlignCenter);
            return label;
        }
        default: {
            auto* label = new QLabel(LabelText(info.text), parentWidget);
            label->setAlignment(LabelAlignment(info.style));
            label->setWordWrap((info.style & DT_WORDBREAK) != 0);
            return label;
        }
    }
}

void QtDisplay::showText(Entry& entry, const std::string& text) {
    entry.text = text;
    QWidget* widget = entry.widget;
    if (entry.kind == WindowKind::EntryField || entry.kind == WindowKind::Mle) {
        // Each user text posted comes back once; while later ones are on their way the widget
        // is ahead of the core and keeps what the user typed.
        if (entry.pendingTexts > 0 && --entry.pendingTexts > 0) {
            return;
        }
        QString shown = QString::fromStdString(text);
        if (auto* edit = qobject_cast<QLineEdit*>(widget);
            edit != nullptr && edit->text() != shown) {
            edit->setText(shown);
        } else if (auto* mle = qobject_cast<QPlainTextEdit*>(widget);
                   mle != nullptr && mle->toPlainText() != shown) {
            int scroll = mle->verticalScrollBar()->value();
            int position = mle->textCursor().position();
            QSignalBlocker blocker(mle);
            mle->setPlainText(shown);
            QTextCursor cursor = mle->textCursor();
            cursor.setPosition(std::min<int>(position, static_cast<int>(shown.size())));
            mle->setTextCursor(cursor);
            mle->verticalScrollBar()->setValue(scroll);
        }
        return;
    }
    if (entry.kind == WindowKind::Frame) {
        widget->setWindowTitle(QString::fromStdString(text));
        if (entry.box) {
            entry.box->setWindowTitle(QString::fromStdString(text));
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        ShowButtonText(button, entry.style, text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(LabelText(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr &&
                                                            StaticKind(entry.style) != SS_ICON &&
                                                            StaticKind(entry.style) != SS_BITMAP) {
        label->setText(LabelText(text));
    }
}

void QtDisplay::userText(HWND hwnd, const QString& text) {
    Entry* entry = find(hwnd);
    if (entry == nullptr) {
        return;
    }
    ++entry->pendingTexts;
    WinPostMsg(hwnd, WMP_USERTEXT, MPFROMLONG(StoreInputText(text.toStdString())), nullptr);
}

void QtDisplay::showMessageBox(HWND hwnd, Entry& entry) {
    if (entry.box) {
        entry.box->show();
        return;
    }
    auto* box = new QuestionBox;
    box->setWindowTitle(QString::fromStdString(entry.text));
    box->setIcon(MessageIcon(entry.messageStyle));
    // The question is plain text with its own line breaks: never markup, whatever it holds.
    box->setTextFormat(Qt::PlainText);
    bool hasText = false;
    for (HWND child : entry.children) {
        Entry* c = find(child);
        if (c == nullptr) {
            continue;
        }
        if (c->kind == WindowKind::Static && !hasText) {
            box->setText(LabelText(c->text));
            hasText = true;
        } else if (c->kind == WindowKind::Button) {
            auto* button = new QPushButton(MnemonicText(c->text));
            box->addButton(button, QMessageBox::ActionRole);
            if ((c->style & BS_DEFAULT) != 0) {
                box->setDefaultButton(button);
            }
            connect(button, &QPushButton::clicked, this,
                    [child] { WinPostMsg(child, WM_BUTTON1CLICK, nullptr, MPFROM2SHORT(0, 0)); });
        }
    }
    box->escape = [hwnd] {
        for (USHORT flags : {USHORT(KC_VIRTUALKEY), USHORT(KC_VIRTUALKEY | KC_KEYUP)}) {
            WinPostMsg(hwnd, WM_CHAR, MPFROM2SHORT(flags, 1), MPFROM2SHORT(0, VK_ESC));
        }
    };
    box->close = [hwnd] {
        WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(static_cast<USHORT>(SC_CLOSE)),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
    };
    // Not modal to Qt: the core disables the owner itself.
    box->setWindowModality(Qt::NonModal);
    ShowFocusMarks(box);
    box->show();
    entry.box = box;
}

void QtDisplay::closeMessageBox(Entry& entry) {
    if (entry.box) {
        entry.box->hide();
        entry.box->deleteLater();
    }
    entry.box = nullptr;
}

void QtDisplay::fillMenu(HWND menu, Entry& entry, QWidget* widget,
                         const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        QAction* action = nullptr;
        const USHORT id = item.id;
        if ((item.style & MIS_SEPARATOR) != 0) {
            action = new QAction(widget);
            action->setSeparator(true);
            widget->addAction(action);
            continue;
        }
        if ((item.style & MIS_SUBMENU) != 0) {
            auto* submenu = new QMenu(MenuActionText(item.text), widget);
            if (widget->testAttribute(Qt::WA_SetFont)) {
                submenu->setFont(widget->font());
            }
            fillMenu(menu, entry, submenu, item.submenu);
            submenu->setProperty(kMenuProperty, QVariant::fromValue<quint32>(menu));
            submenu->installEventFilter(this);  // F1 on its items
            // The owner sets the submenu's items up before the user sees them.
            connect(submenu, &QMenu::aboutToShow, this,
                    [menu, id] { WinPostMsg(menu, WMP_MENUOPEN, MPFROMSHORT(id), nullptr); });
            action = submenu->menuAction();
        } else {
            action = new QAction(MenuActionText(item.text), widget);
            connect(action, &QAction::triggered, this,
                    [this, menu, id] { chooseMenuItem(menu, id); });
        }
        ShowMenuAttribute(action, item.attribute);
        if ((item.style & MIS_STATIC) != 0) {
            action->setEnabled(false);
        }
        widget->addAction(action);
        entry.actions[id] = action;
    }
}

void QtDisplay::chooseMenuItem(HWND menu, USHORT id) {
    Entry* entry = find(menu);
    if (entry == nullptr) {
        return;
    }
    // A checkable action toggled itself: what it shows is the core's attribute.
    if (auto it = entry->actions.find(id); it != entry->actions.end() && it->second) {
        ShowMenuAttribute(it->second, it->second->data().value<quint32>());
    }
    bool popup = !entry->menuBar;
    if (popup) {
        entry->menuChosen = true;
    }
    WinPostMsg(menu, WMP_MENUCHOICE, MPFROMSHORT(id), MPFROMLONG(popup ? 1 : 0));
    if (popup && entry->widget && entry->widget->isVisible()) {
        entry->widget->hide();
    }
}

void QtDisplay::menuHidden(HWND menu) {
    // The menu hides before its chosen action triggers: decide once both have happened.
    queue([this, menu] {
        Entry* entry = find(menu);
        if (entry != nullptr && !entry->menuChosen) {
            entry->menuChosen = true;  // one report per opening
            WinPostMsg(menu, WMP_MENUCLOSED, nullptr, nullptr);
        }
    });
}

bool QtDisplay::menuHelp(QObject* menuWidget) {
    QAction* active = nullptr;
    if (auto* popup = qobject_cast<QMenu*>(menuWidget)) {
        active = popup->activeAction();
    } else if (auto* bar = qobject_cast<QMenuBar*>(menuWidget)) {
        active = bar->activeAction();
    }
    QVariant owner = menuWidget->property(kMenuProperty);
    HWND menu = (owner.isValid() ? owner : menuWidget->property(kHwndProperty)).value<quint32>();
    Entry* entry = find(menu);
    if (active == nullptr || entry == nullptr) {
        return false;
    }
    for (const auto& [id, action] : entry->actions) {
        if (action == active) {
            WinPostMsg(menu, WMP_MENUHELP, MPFROMSHORT(id), nullptr);
            return true;
        }
    }
    return false;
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
    closeMessageBox(entry);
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
    QRect geometry(r.x, parentHeight - r.y - r.cy, r.cx, r.cy);
    if (entry->kind == WindowKind::Menu) {
        if (!entry->menuBar) {
            return;  // a pop-up menu is placed when it opens
        }
        // The core leaves the menu bar to the screen, keeping the room SV_CYMENU asks for.
        Entry* parent = find(entry->parent);
        geometry = QRect(0, 0, parent != nullptr ? parent->rect.cx : 0, systemValue(SV_CYMENU));
    } else if (entry->kind == WindowKind::EntryField && (entry->style & ES_MARGIN) != 0) {
        geometry.adjust(-kEntryMargin, -kEntryMargin, kEntryMargin, kEntryMargin);
    }
    placing_ = true;
    entry->widget->setGeometry(geometry);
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
    bool sizeChanged = rect.cx != entry.rect.cx || rect.cy != entry.rect.cy;
    entry.rect = rect;
    entry.userRects.push_back(rect);
    if (entry.userRects.size() > 64) {
        entry.userRects.pop_front();  // an echo the core never sent back: stop waiting for it
    }
    if (sizeChanged) {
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
            // F1 on a highlighted menu item asks for its help.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
                (qobject_cast<QMenu*>(watched) != nullptr ||
                 qobject_cast<QMenuBar*>(watched) != nullptr) &&
                menuHelp(watched)) {
                return true;
            }
            break;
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
            if (entry->kind != WindowKind::Frame && entry->kind != WindowKind::Generic &&
                !ForwardsKey(entry->kind, entry->style, static_cast<QKeyEvent*>(event)->key())) {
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
