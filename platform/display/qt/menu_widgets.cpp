/*
 * Makes and fills the Qt menu bars and pop-up menus for menu windows. Each item's QAction is kept
 * in the window entry's actions map under the item id. The user's actions become posted messages:
 * triggering an item goes through choose to WMP_MENUCHOICE, opening a submenu posts WMP_MENUOPEN,
 * F1 goes through help to WMP_MENUHELP, and a pop-up that closes without a choice posts
 * WMP_MENUCLOSED. The entry's menuChosen flag ties the last two together: it is cleared when a
 * pop-up opens, set by a choice, and read after the hide once queued events have run.
 */
#include "platform/display/qt/menu_widgets.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/core/control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/gui_thread.h"
#include "platform/display/qt/widget_text.h"

namespace kelvo {

namespace {

// The attribute is stored on the action so that choose can show it again later. An action becomes
// checkable only once it is checked, and it stays checkable so that a later unchecked attribute
// can clear the mark.
void ShowMenuAttribute(QAction* action, ULONG attribute) {
    action->setData(QVariant::fromValue<quint32>(attribute));
    action->setEnabled((attribute & MIA_DISABLED) == 0);
    bool checked = (attribute & MIA_CHECKED) != 0;
    if (checked || action->isCheckable()) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

}  // namespace

MenuWidgets::MenuWidgets(QObject* display, WindowEntries& windows)
    : display_(display), windows_(windows) {}

QWidget* MenuWidgets::create(HWND menu, QWidget* parentWidget) {
    // Only an entry marked menuBar becomes a bar. Any other menu window becomes a pop-up, even one
    // that has no entry.
    if (WindowEntry* entry = FindEntry(windows_, menu); entry != nullptr && entry->menuBar) {
        auto* bar = new QMenuBar(parentWidget);
        bar->setNativeMenuBar(false);  // the core lays the client out below it
        return bar;
    }
    auto* popup = new QMenu(parentWidget);
    // Clearing menuChosen on each opening lets hidden report this opening's closing once.
    QObject::connect(popup, &QMenu::aboutToShow, display_, [this, menu] {
        if (WindowEntry* entry = FindEntry(windows_, menu)) {
            entry->menuChosen = false;
        }
    });
    QObject::connect(popup, &QMenu::aboutToHide, display_, [this, menu] { hidden(menu); });
    return popup;
}

void MenuWidgets::showItems(HWND menu, const std::vector<MenuItem>& items) {
    WindowEntry* entry = FindEntry(windows_, menu);
    if (entry == nullptr || !entry->widget) {
        return;
    }
    QWidget* widget = entry->widget;
    // Only the items this display made go: a pop-up menu's own menu action is also a child
    // QAction of it, and Qt uses it (on every enable change) for as long as the menu lives.
    for (QAction* action : widget->actions()) {
        widget->removeAction(action);
        if (QMenu* submenu = action->menu(); submenu != nullptr && submenu->parent() == widget) {
            submenu->deleteLater();  // takes its menu action with it
        } else if (action->parent() == widget) {
            action->deleteLater();
        }
    }
    // The map still points at actions just scheduled for deletion, so it is emptied before fill
    // records the new ones.
    entry->actions.clear();
    fill(menu, *entry, widget, items);
}

void MenuWidgets::showAttribute(HWND menu, USHORT id, ULONG attribute) {
    WindowEntry* entry = FindEntry(windows_, menu);
    if (entry == nullptr) {
        return;
    }
    // An id with no action, or with a null one, is ignored.
    if (auto it = entry->actions.find(id); it != entry->actions.end() && it->second) {
        ShowMenuAttribute(it->second, attribute);
    }
}

void MenuWidgets::popup(HWND menu, const QPoint& at) {
    WindowEntry* entry = FindEntry(windows_, menu);
    auto* popup = entry != nullptr ? qobject_cast<QMenu*>(entry->widget) : nullptr;
    if (popup == nullptr) {
        return;
    }
    entry->menuChosen = false;
    popup->popup(at);
}

void MenuWidgets::fill(HWND menu, WindowEntry& entry, QWidget* widget,
                       const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        QAction* action = nullptr;
        const USHORT id = item.id;
        // Separators are not recorded in actions, so their ids take no attributes and give no
        // help.
        if ((item.style & MIS_SEPARATOR) != 0) {
            action = new QAction(widget);
            action->setSeparator(true);
            widget->addAction(action);
            continue;
        }
        if ((item.style & MIS_SUBMENU) != 0) {
            auto* submenu = new QMenu(MenuActionText(item.text), widget);
            // A font set on the parent is copied because a submenu is a window of its own and does
            // not inherit it.
            if (widget->testAttribute(Qt::WA_SetFont)) {
                submenu->setFont(widget->font());
            }
            // Submenu items go into the same entry's map, so an id that repeats anywhere in the
            // menu tree keeps only its last action.
            fill(menu, entry, submenu, item.submenu);
            // The property names the owning menu window, which help reads to find the entry for F1
            // on a submenu.
            submenu->setProperty(kMenuProperty, QVariant::fromValue<quint32>(menu));
            submenu->installEventFilter(display_);  // F1 on its items
            // The owner sets the submenu's items up before the user sees them.
            QObject::connect(submenu, &QMenu::aboutToShow, display_, [menu, id] {
                WinPostMsg(menu, WMP_MENUOPEN, MPFROMSHORT(id), nullptr);
            });
            // The submenu's own action stands for the item, so its attributes disable or check the
            // submenu's entry.
            action = submenu->menuAction();
        } else {
            action = new QAction(MenuActionText(item.text), widget);
            QObject::connect(action, &QAction::triggered, display_,
                             [this, menu, id] { choose(menu, id); });
        }
        ShowMenuAttribute(action, item.attribute);
        // A static item shows as disabled whatever its attribute says.
        if ((item.style & MIS_STATIC) != 0) {
            action->setEnabled(false);
        }
        widget->addAction(action);
        entry.actions[id] = action;
    }
}

void MenuWidgets::choose(HWND menu, USHORT id) {
    WindowEntry* entry = FindEntry(windows_, menu);
    if (entry == nullptr) {
        return;
    }
    // A checkable action toggled itself: what it shows is the core's attribute.
    if (auto it = entry->actions.find(id); it != entry->actions.end() && it->second) {
        // For example, a checked item clicked by the user shows as checked again, until the core
        // sends a new attribute.
        ShowMenuAttribute(it->second, it->second->data().value<quint32>());
    }
    // Only pop-ups report WMP_MENUCLOSED, so only they set menuChosen. The second parameter tells
    // the owner 1 for a pop-up and 0 for the bar.
    bool popup = !entry->menuBar;
    if (popup) {
        entry->menuChosen = true;
    }
    WinPostMsg(menu, WMP_MENUCHOICE, MPFROMSHORT(id), MPFROMLONG(popup ? 1 : 0));
    // Hiding the pop-up here fires its aboutToHide, and the queued hidden call then finds
    // menuChosen already set and posts nothing.
    if (popup && entry->widget && entry->widget->isVisible()) {
        entry->widget->hide();
    }
}

void MenuWidgets::hidden(HWND menu) {
    // The menu hides before its chosen action triggers: decide once both have happened.
    QueueOnGuiThread(display_, [this, menu] {
        // The entry is looked up again inside the queued call because it may be gone by the time
        // the call runs.
        WindowEntry* entry = FindEntry(windows_, menu);
        if (entry != nullptr && !entry->menuChosen) {
            entry->menuChosen = true;  // one report per opening
            WinPostMsg(menu, WMP_MENUCLOSED, nullptr, nullptr);
        }
    });
}

bool MenuWidgets::help(QObject* menuWidget) {
    QAction* active = nullptr;
    if (auto* popup = qobject_cast<QMenu*>(menuWidget)) {
        active = popup->activeAction();
    } else if (auto* bar = qobject_cast<QMenuBar*>(menuWidget)) {
        active = bar->activeAction();
    }
    QVariant owner = menuWidget->property(kMenuProperty);
    // A submenu carries its menu window in kMenuProperty; a bar or top-level pop-up falls back to
    // its kHwndProperty.
    HWND menu = (owner.isValid() ? owner : menuWidget->property(kHwndProperty)).value<quint32>();
    WindowEntry* entry = FindEntry(windows_, menu);
    if (active == nullptr || entry == nullptr) {
        return false;
    }
    // A linear search by id finds the highlighted action. A highlighted item that is not in the
    // map, such as a separator, gives false.
    for (const auto& [id, action] : entry->actions) {
        if (action == active) {
            WinPostMsg(menu, WMP_MENUHELP, MPFROMSHORT(id), nullptr);
            return true;
        }
    }
    return false;
}

}  // namespace kelvo
