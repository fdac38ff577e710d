/*
 * Implements `Display` by mirroring the core's windows as Qt widgets on the GUI thread. Most calls
 * copy their arguments into a lambda queued to that thread, where it acts on `windows_`, the map
 * from HWND to `WindowEntry` that `create` fills and `forget` empties. Clipboard and
 * field-selection calls wait for the GUI thread through `OnGuiThread`, and measuring calls go to
 * `measures_`. `create` installs this object as the event filter of each widget it makes.
 * `eventFilter` turns the user's keys, closes, moves and pointer motion into posted messages or
 * core state. `geometry_` places widgets from the core's rectangles and reports the user's own
 * moves and sizes.
 */
#include "platform/display/qt/qt_display.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTreeView>
#include <cmath>
#include <cstring>

#include "platform/core/control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/button_widgets.h"
#include "platform/display/qt/client_widget.h"
#include "platform/display/qt/container_widget.h"
#include "platform/display/qt/drag_out_session.h"
#include "platform/display/qt/drag_picture.h"
#include "platform/display/qt/focus_marks.h"
#include "platform/display/qt/frame_widgets.h"
#include "platform/display/qt/gui_thread.h"
#include "platform/display/qt/key_input.h"
#include "platform/display/qt/list_box_widgets.h"
#include "platform/display/qt/message_boxes.h"
#include "platform/display/qt/paint_replay.h"
#include "platform/display/qt/slider_widgets.h"
#include "platform/display/qt/static_widgets.h"
#include "platform/display/qt/text_field_widgets.h"
#include "platform/display/qt/widget_factory.h"
#include "platform/display/qt/window_geometry.h"
#include "platform/display/qt/window_placement.h"

namespace kelvo {

QtDisplay::QtDisplay() = default;

QtDisplay::~QtDisplay() {
    // An override cursor is still pushed while the wait pointer is showing, so it is popped here.
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
    }
    // Top-level widgets have no Qt parent to delete them.
    for (auto& [hwnd, entry] : windows_) {
        delete entry.box.data();
        if (entry.parent == HWND_DESKTOP && entry.widget) {
            // The filter is removed first so the deletion's own events are not run through a
            // display that is being destroyed.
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
    // Runs the deletions `forget` queued with `deleteLater` now, rather than in some later pass of
    // the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Display calls: copied and queued to the GUI thread.

void QtDisplay::windowCreated(const WindowInfo& info) {
    QueueOnGuiThread(this, [this, info] { create(info); });
}

void QtDisplay::windowDestroyed(HWND hwnd) {
    QueueOnGuiThread(this, [this, hwnd] { forget(hwnd); });
}

void QtDisplay::windowMoved(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy) {
    QueueOnGuiThread(
        this, [this, hwnd, rect = CoreRect{x, y, cx, cy}] { geometry_.coreMoved(hwnd, rect); });
}

void QtDisplay::windowShown(HWND hwnd, bool visible) {
    QueueOnGuiThread(this, [this, hwnd, visible] {
        WindowEntry* entry = find(hwnd);
        if (entry == nullptr || !entry->widget) {
            return;
        }
        if (entry->messageBox) {
            // The question shows as a message box of the screen's own; the frame stays hidden.
            if (visible) {
                ShowMessageBox(hwnd, *entry, windows_, this);
            } else {
                CloseMessageBox(*entry);
            }
        } else if (entry->kind != WindowKind::Menu || entry->menuBar) {
            entry->widget->setVisible(visible);
        }
    });
}

void QtDisplay::windowEnabled(HWND hwnd, bool enabled) {
    QueueOnGuiThread(this, [this, hwnd, enabled] {
        if (WindowEntry* entry = find(hwnd); entry != nullptr && entry->widget) {
            entry->widget->setEnabled(enabled);
        }
    });
}

void QtDisplay::windowMinimized(HWND hwnd, bool minimized) {
    QueueOnGuiThread(this, [this, hwnd, minimized] {
        if (WindowEntry* entry = find(hwnd); entry != nullptr && entry->widget) {
            ShowMinimized(*entry, minimized);
        }
    });
}

void QtDisplay::windowText(HWND hwnd, const std::string& text) {
    QueueOnGuiThread(this, [this, hwnd, text]() mutable {
        if (WindowEntry* entry = find(hwnd); entry != nullptr && entry->widget) {
            ShowText(*entry, std::move(text));
        }
    });
}

void QtDisplay::windowHints(HWND hwnd, const WindowHints& hints) {
    QueueOnGuiThread(this, [this, hwnd, hints] {
        if (WindowEntry* entry = find(hwnd); entry != nullptr && entry->widget) {
            QWidget* widget = entry->widget;
            // A container shows its rows' own tooltips: a window without one keeps the widget's.
            if (!hints.toolTip.empty() || !widget->toolTip().isEmpty()) {
                widget->setToolTip(QString::fromStdString(hints.toolTip));
            }
            QList<QWidget*> named{widget};
            // A container's views take the focus, so they are the ones a screen reader names.
            if (auto* container = qobject_cast<ContainerWidget*>(widget)) {
                named << container->treeView() << container->listView();
            }
            for (QWidget* each : named) {
                each->setAccessibleName(QString::fromStdString(hints.accessibleName));
                each->setAccessibleDescription(QString::fromStdString(hints.accessibleDescription));
            }
        }
    });
}

void QtDisplay::presParamChanged(HWND hwnd, ULONG id, const std::vector<char>& value) {
    if (id != PP_FONTNAMESIZE) {
        return;
    }
    // `strnlen` stops at the first NUL, or at the vector's end when there is none, so the text
    // never reads past the value's size.
    std::string font(value.data(), strnlen(value.data(), value.size()));
    QueueOnGuiThread(this, [this, hwnd, font] {
        if (WindowEntry* entry = find(hwnd); entry != nullptr && entry->widget) {
            entry->widget->setFont(FontFromName(font));
            // Submenus are windows of their own, which do not take their parent's font.
            for (QMenu* menu : entry->widget->findChildren<QMenu*>()) {
                menu->setFont(FontFromName(font));
            }
        }
    });
}

void QtDisplay::painted(HWND hwnd, DisplayList list) {
    QueueOnGuiThread(this, [this, hwnd, list = std::move(list)]() mutable {
        WindowEntry* entry = find(hwnd);
        if (entry == nullptr) {
            return;
        }
        // Only client windows replay display lists. The list is dropped for any other kind of
        // widget.
        if (auto* client = dynamic_cast<ClientWidget*>(entry->widget.data())) {
            client->setDisplayList(std::move(list));
        }
    });
}

void QtDisplay::startDrag(const DragRequest& request) {
    QueueOnGuiThread(this, [this, request] { runDrag(request); });
}

void QtDisplay::runDrag(const DragRequest& request) {
    const HWND source = request.source;
    const ULONG drag = request.drag;
    WindowEntry* entry = find(source);
    QWidget* widget = entry != nullptr ? entry->widget.data() : nullptr;
    // The drag belongs to the press that asked for it: once the button is up there is none.
    if (widget != nullptr && (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0) {
        qt::DragOutOffer offer;
        offer.suggestedName = request.suggestedName;
        offer.stagedFiles = request.files;
        offer.image = DragPixmap(request.pictures, &offer.hotSpot);
        // The chosen folder's text is stored and its ticket posted. When the post fails, no
        // receiver will claim the ticket, so the text is taken back.
        qt::RunDragOut(widget, std::move(offer), [source, drag](const std::string& folder) {
            const ULONG ticket = StoreInputText(folder);
            if (!WinPostMsg(source, WMP_DRAGFOLDER, MPFROMLONG(drag), MPFROMLONG(ticket))) {
                TakeInputText(ticket);
            }
        });
    }
    // Posted whether or not a drag ran, so the source always learns that its drag is over.
    WinPostMsg(source, WMP_DRAGENDED, MPFROMLONG(drag), nullptr);
}

void QtDisplay::dragOverAnswer(HWND container, USHORT indicator, USHORT) {
    QueueOnGuiThread(this, [this, container, indicator] {
        WindowEntry* entry = find(container);
        if (auto* widget =
                entry != nullptr ? qobject_cast<ContainerWidget*>(entry->widget) : nullptr) {
            widget->dropAnswer(indicator);
        }
    });
}

void QtDisplay::beep(ULONG, ULONG) {
    QueueOnGuiThread(this, [] { QApplication::beep(); });
}

void QtDisplay::pointerChanged(HPOINTER pointer) {
    QueueOnGuiThread(this, [this, pointer] {
        // `waitCursor_` records whether one override is pushed, so repeated wait pointers do not
        // stack overrides and each push is popped only once.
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
    QueueOnGuiThread(this, [this, hwnd, state] {
        if (WindowEntry* entry = find(hwnd); entry != nullptr && entry->widget) {
            // The entry keeps the state as well as the widget showing it.
            entry->checked = state;
            ShowCheck(entry->widget, state);
        }
    });
}

void QtDisplay::staticHandle(HWND hwnd, ULONG handle) {
    QueueOnGuiThread(this, [this, hwnd, handle] {
        if (WindowEntry* entry = find(hwnd)) {
            ShowStaticHandle(entry->widget, entry->style, handle);
        }
    });
}

void QtDisplay::textLimit(HWND hwnd, LONG limit) {
    QueueOnGuiThread(this, [this, hwnd, limit] {
        if (WindowEntry* entry = find(hwnd)) {
            ShowTextLimit(entry->widget, limit);
        }
    });
}

void QtDisplay::readOnly(HWND hwnd, bool readOnly) {
    QueueOnGuiThread(this, [this, hwnd, readOnly] {
        if (WindowEntry* entry = find(hwnd)) {
            ShowReadOnly(entry->widget, readOnly);
        }
    });
}

void QtDisplay::listItems(HWND hwnd, const std::vector<std::string>& items) {
    QueueOnGuiThread(this, [this, hwnd, items] {
        if (WindowEntry* entry = find(hwnd)) {
            ShowListItems(entry->widget, items);
        }
    });
}

void QtDisplay::sliderChanged(HWND hwnd, const SliderView& view) {
    QueueOnGuiThread(this, [this, hwnd, view] {
        if (WindowEntry* entry = find(hwnd)) {
            ShowSlider(entry->widget, view);
        }
    });
}

void QtDisplay::listSelection(HWND hwnd, LONG index) {
    QueueOnGuiThread(this, [this, hwnd, index] {
        if (WindowEntry* entry = find(hwnd)) {
            ShowListSelection(entry->widget, index);
        }
    });
}

void QtDisplay::containerChanged(HWND hwnd, ContainerSnapshot snapshot) {
    // Moved into the lambda, and with it into Qt's event: the rows are never copied.
    QueueOnGuiThread(this, [this, hwnd, snapshot = std::move(snapshot)]() mutable {
        WindowEntry* entry = find(hwnd);
        auto* container =
            entry != nullptr ? qobject_cast<ContainerWidget*>(entry->widget) : nullptr;
        if (container != nullptr) {
            container->apply(std::move(snapshot));
        }
    });
}

void QtDisplay::menuItems(HWND hwnd, const std::vector<MenuItem>& items) {
    QueueOnGuiThread(this, [this, hwnd, items] { menus_.showItems(hwnd, items); });
}

void QtDisplay::menuItemAttribute(HWND hwnd, USHORT id, ULONG attribute) {
    QueueOnGuiThread(this,
                     [this, hwnd, id, attribute] { menus_.showAttribute(hwnd, id, attribute); });
}

void QtDisplay::popupMenu(HWND menu, HWND, LONG x, LONG y) {
    QueueOnGuiThread(this,
                     [this, menu, x, y] { menus_.popup(menu, QPoint(x, ScreenHeight() - 1 - y)); });
}

void QtDisplay::focus(HWND hwnd) {
    QueueOnGuiThread(this, [this, hwnd] {
        if (WindowEntry* entry = find(hwnd); entry != nullptr && entry->widget) {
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
    QueueOnGuiThread(this, [this, hwnd] {
        if (WindowEntry* entry = find(hwnd); entry != nullptr && entry->widget) {
            QWidget* window = entry->widget->window();
            window->raise();
            window->activateWindow();
        }
    });
}

std::string QtDisplay::clipboardText() {
    return OnGuiThread(this, [] { return QGuiApplication::clipboard()->text().toStdString(); });
}

void QtDisplay::setClipboardText(const std::string& text) {
    OnGuiThread(this, [text] {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        return true;
    });
}

bool QtDisplay::fieldSelection(HWND hwnd, std::size_t& anchor, std::size_t& cursor) {
    // Blocks until the GUI thread answers. An unknown window, or a widget with no selection to
    // report, gives an empty optional.
    const auto selection = OnGuiThread(this, [this, hwnd] {
        WindowEntry* entry = find(hwnd);
        return entry != nullptr ? FieldSelection(entry->widget)
                                : std::optional<std::pair<std::size_t, std::size_t>>();
    });
    // On false, `anchor` and `cursor` keep the values they had.
    if (!selection) {
        return false;
    }
    anchor = selection->first;
    cursor = selection->second;
    return true;
}

// ---- Measuring: answered from the caches, else by the GUI thread.

FontMetrics QtDisplay::fontMetrics(const std::string& font) {
    return measures_.fontMetrics(font);
}

SIZEL QtDisplay::textExtent(const std::string& font, const std::string& text) {
    return measures_.textExtent(font, text);
}

LONG QtDisplay::systemValue(LONG id) {
    return measures_.systemValue(id);
}

QWidget* QtDisplay::widgetFor(HWND hwnd) const {
    const WindowEntry* entry = FindEntry(windows_, hwnd);
    return entry != nullptr ? entry->widget.data() : nullptr;
}

QMessageBox* QtDisplay::messageBoxFor(HWND frame) const {
    const WindowEntry* entry = FindEntry(windows_, frame);
    return entry != nullptr ? entry->box.data() : nullptr;
}

// ---- GUI thread.

WindowEntry* QtDisplay::find(HWND hwnd) {
    return FindEntry(windows_, hwnd);
}

void QtDisplay::create(const WindowInfo& info) {
    // A second creation of the same window is ignored.
    if (windows_.count(info.hwnd) != 0) {
        return;
    }
    QWidget* parentWidget = nullptr;
    if (info.parent != HWND_DESKTOP) {
        WindowEntry* parent = find(info.parent);
        if (parent == nullptr || !parent->widget) {
            // The child never enters `windows_`, so every later call for it finds nothing and does
            // nothing.
            return;  // not a window on the screen (an object window's child)
        }
        parentWidget = parent->widget;
        // The parent's child list is what lets `forget` remove the children along with it.
        parent->children.push_back(info.hwnd);
    }

    bool parentIsFrame = false;
    // `find(HWND_DESKTOP)` returns an entry only if one was stored for that handle; without one, a
    // top-level window's `parentIsFrame` is false.
    if (WindowEntry* parent = find(info.parent)) {
        parentIsFrame = parent->kind == WindowKind::Frame;
    }
    WindowEntry& entry = windows_[info.hwnd];
    entry.parent = info.parent;
    entry.kind = info.kind;
    entry.rect = CoreRect{info.x, info.y, info.cx, info.cy};
    entry.id = info.id;
    entry.style = info.style;
    entry.text = info.text;
    entry.messageBox = info.messageBox;
    entry.messageStyle = info.messageStyle;
    entry.menuBar = info.kind == WindowKind::Menu && parentIsFrame && info.id == FID_MENU;

    QWidget* widget = CreateWidget(info, parentWidget, this, windows_, menus_);
    // `eventFilter` reads this property to find the entry of the widget an event is for.
    widget->setProperty(kHwndProperty, QVariant::fromValue<quint32>(info.hwnd));
    // Tracking makes Qt send `MouseMove` without a button held, so the core's pointer position
    // follows every movement.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    entry.widget = widget;
    // Placed after `entry.widget` is set, because `place` works on the entry's widget.
    geometry_.place(info.hwnd);
    widget->setEnabled((info.style & WS_DISABLED) == 0);
    bool popup = info.kind == WindowKind::Menu && !entry.menuBar;
    // A popup menu is left hidden until `popupMenu`. A message box frame is also kept hidden,
    // since `windowShown` shows its box instead.
    if (!popup) {
        widget->setVisible((info.style & WS_VISIBLE) != 0 && !info.messageBox);
    }
    if (info.kind == WindowKind::Static && StaticKind(info.style) == SS_GROUPBOX) {
        widget->lower();  // a group box frames its siblings and must not cover them
    } else if (entry.menuBar) {
        // Raised so the frame's other children never cover the menu bar.
        widget->raise();
    }
}

void QtDisplay::forget(HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) {
        return;
    }
    // The entry is moved out and erased before the children are forgotten. A child's `forget` then
    // finds no parent entry to edit, and the loop runs over a local list that nothing else
    // changes.
    WindowEntry entry = std::move(it->second);
    windows_.erase(it);
    for (HWND child : entry.children) {
        forget(child);
    }
    if (WindowEntry* parent = find(entry.parent)) {
        std::erase(parent->children, hwnd);
    }
    CloseMessageBox(entry);
    if (entry.widget) {
        entry.widget->removeEventFilter(this);
        // Hidden at once, then deleted later from the event loop; the destructor flushes any such
        // deletions still pending.
        entry.widget->hide();
        entry.widget->deleteLater();
    }
}

bool QtDisplay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove: {
            // Converted to the core's upward y, as in `popupMenu`. The event still goes on to the
            // widget.
            QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
            SetPointerPosition(
                POINTL{static_cast<LONG>(std::lround(global.x())),
                       ScreenHeight() - 1 - static_cast<LONG>(std::lround(global.y()))});
            return false;
        }
        case QEvent::KeyPress:
            // F1 on a highlighted menu item asks for its help.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
                (qobject_cast<QMenu*>(watched) != nullptr ||
                 qobject_cast<QMenuBar*>(watched) != nullptr) &&
                menus_.help(watched)) {
                return true;
            }
            break;
        case QEvent::KeyRelease:
        case QEvent::WindowStateChange:
        case QEvent::Close:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowDeactivate:
            break;
        default:
            return false;
    }
    HWND hwnd = watched->property(kHwndProperty).value<quint32>();
    WindowEntry* entry = find(hwnd);
    // An object whose property names a window it does not show, such as a stale or different
    // widget, is left to Qt.
    if (entry == nullptr || entry->widget != watched) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Frames and generic windows pass every key to the core. Other controls pass only the
            // keys `ForwardsKey` picks, and the rest reach the Qt widget itself.
            if (entry->kind != WindowKind::Frame && entry->kind != WindowKind::Generic &&
                !ForwardsKey(entry->kind, entry->style, static_cast<QKeyEvent*>(event)->key())) {
                return false;
            }
            PostKeyInput(hwnd, *static_cast<QKeyEvent*>(event),
                         event->type() == QEvent::KeyRelease);
            // The key is consumed: the core decides what it does.
            return true;
        case QEvent::WindowStateChange:
            // Only top-level frames report their minimized or maximized state.
            if (entry->kind == WindowKind::Frame && entry->parent == HWND_DESKTOP) {
                ReportWindowState(hwnd, *entry);
            }
            return false;
        case QEvent::Close:
            if (entry->kind != WindowKind::Frame) {
                return false;
            }
            // The program decides whether the window closes.
            event->ignore();
            // Sent as a close chosen from the system menu. The window stays open unless the
            // program then destroys it.
            WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(static_cast<USHORT>(SC_CLOSE)),
                       MPFROM2SHORT(CMDSRC_MENU, FALSE));
            return true;
        case QEvent::Move:
        case QEvent::Resize:
            // Only top-level windows can be moved or sized by the user; the event still reaches
            // Qt.
            if (entry->parent == HWND_DESKTOP) {
                geometry_.userMovedOrSized(hwnd, *entry);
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
