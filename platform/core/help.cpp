// The help manager. A help instance is an object window on the thread that made it; it keeps the
// help library, the help table and the help window's title, finds panels by id, by a window's
// row in the help table or by a menu item in a window's subtable, and has the display show them.
// Frames reach their associated instance through a table that any thread may read.
#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/help_api.h"
#include "platform/core/help_links.h"
#include "platform/core/owner_thread.h"
#include "platform/core/resource_registry.h"
#include "platform/core/window_data.h"
#include "platform/core/window_table.h"

namespace kelvo {

namespace {

constexpr const char* kHelpInstanceClass = "#HelpInstance";
// The frames' help commands, sent to the associated instance: mp1 = the highlighted menu item or
// the system command, mp2 = the window that asks (the menu's owner, or the frame).
constexpr ULONG kMenuItemHelp = 0x0580;
constexpr ULONG kSystemCommandHelp = 0x0581;
// Owners and parents followed from a window to the one with a help table row.
constexpr int kMaxChain = 64;

class HelpInstance : public ControlData {
  public:
    std::string windowTitle;
    bool showPanelId = false;
    const HelpLibraryResource* library = nullptr;
    const HelpTableResource* table = nullptr;  // nullptr: panels by id only
    HMODULE tableModule = 0;                   // holds the table and its subtables
    std::vector<HWND> frames;                  // associated, the newest last
    bool shown = false;                        // the help window is open
};

struct Associations {
    std::mutex mutex;
    std::map<HWND, HWND> instanceOf;  // frame -> help instance
};

Associations& Associated() {
    static Associations associations;
    return associations;
}

HWND InstanceFor(HWND frame) {
    std::lock_guard lock(Associated().mutex);
    auto it = Associated().instanceOf.find(frame);
    return it != Associated().instanceOf.end() ? it->second : 0;
}

HelpInstance* InstanceOf(Window& w) {
    return WindowDataOf<HelpInstance>(w);
}

bool IsHelpInstance(HWND hwnd) {
    bool is = false;
    OnOwnerThread(hwnd, [&](Window& w) { is = InstanceOf(w) != nullptr; });
    return is;
}

HWND NewestFrame(const HelpInstance& instance);

ULONG ShowPanel(HWND hwnd, HelpInstance& instance, USHORT id) {
    for (const HelpPanelResource& panel : instance.library->panels) {
        if (panel.id != id) {
            continue;
        }
        LinkedText linked = TakeHelpLinks(panel.text);
        HelpPanel shown{instance.windowTitle,     id,
                        std::string(panel.title), std::move(linked.text),
                        std::move(linked.links),  NewestFrame(instance)};
        if (instance.showPanelId) {
            shown.title = std::to_string(id) + "  " + shown.title;
        }
        CurrentDisplay().showHelp(hwnd, shown);
        instance.shown = true;
        return 0;
    }
    return HMERR_NO_PANEL;
}

void Dismiss(HWND hwnd, HelpInstance& instance) {
    if (instance.shown) {
        instance.shown = false;
        CurrentDisplay().dismissHelp(hwnd);
    }
}

// The help table row of a window: its own (frames and dialogs are known by their resource id),
// else that of the nearest window that owns or holds it.
const HelpTableEntry* RowFor(const HelpInstance& instance, HWND window) {
    if (instance.table == nullptr) {
        return nullptr;
    }
    for (int step = 0;
         step < kMaxChain && window != 0 && window != HWND_DESKTOP && window != HWND_OBJECT;
         ++step) {
        ULONG id = 0;
        if (!OnOwnerThread(window, [&](Window& w) { id = w.resourceId; })) {
            return nullptr;
        }
        for (const HelpTableEntry& row : instance.table->entries) {
            if (id != 0 && row.window == id) {
                return &row;
            }
        }
        HWND owner = WindowTable::instance().ownerOf(window);
        window = owner != 0 ? owner : WindowTable::instance().parentOf(window);
    }
    return nullptr;
}

std::optional<USHORT> SubtablePanel(const HelpInstance& instance, const HelpTableEntry& row,
                                    USHORT item) {
    if (const HelpSubtableResource* subtable =
            FindHelpSubtable(instance.tableModule, row.subtable)) {
        for (const HelpSubtableEntry& entry : subtable->entries) {
            if (entry.item == item) {
                return entry.panel;
            }
        }
    }
    return std::nullopt;
}

HWND NewestFrame(const HelpInstance& instance) {
    for (auto it = instance.frames.rbegin(); it != instance.frames.rend(); ++it) {
        if (WinIsWindow(0, *it)) {
            return *it;
        }
    }
    return 0;
}

// The window that a request without one is about: the newest running modal window (a dialog
// asks for its help while it runs), else the newest associated frame.
HWND ActiveWindow(const HelpInstance& instance) {
    HWND modal = NewestModalWindow();
    return modal != 0 ? modal : NewestFrame(instance);
}

ULONG ExtendedHelp(HWND hwnd, HelpInstance& instance, HWND window) {
    const HelpTableEntry* row = RowFor(instance, window);
    return row != nullptr ? ShowPanel(hwnd, instance, row->extendedPanel) : HMERR_NO_HELP_TABLE;
}

// The help index is the panel that the window's subtable gives the Help index command.
ULONG HelpIndex(HWND hwnd, HelpInstance& instance, HWND window) {
    for (HWND w : {window, NewestFrame(instance)}) {
        if (const HelpTableEntry* row = RowFor(instance, w)) {
            if (std::optional<USHORT> panel = SubtablePanel(instance, *row, SC_HELPINDEX)) {
                return ShowPanel(hwnd, instance, *panel);
            }
        }
    }
    return HMERR_NO_HELP_TABLE;
}

// Keys help is the panel that the frame's client names.
ULONG KeysHelp(HWND hwnd, HelpInstance& instance, HWND frame) {
    HWND client = frame != 0 ? WinWindowFromID(frame, FID_CLIENT) : 0;
    ULONG panel = LONGFROMMR(WinSendMsg(client, HM_QUERY_KEYS_HELP, nullptr, nullptr));
    return panel != 0 ? ShowPanel(hwnd, instance, static_cast<USHORT>(panel)) : HMERR_NO_PANEL;
}

ULONG MenuItemHelp(HWND hwnd, HelpInstance& instance, HWND window, USHORT item) {
    const HelpTableEntry* row = RowFor(instance, window);
    if (row == nullptr) {
        return HMERR_NO_HELP_TABLE;
    }
    // An item without a panel of its own gets the window's extended help.
    std::optional<USHORT> panel = SubtablePanel(instance, *row, item);
    return ShowPanel(hwnd, instance, panel.value_or(row->extendedPanel));
}

ULONG SystemCommandHelp(HWND hwnd, HelpInstance& instance, HWND window, USHORT command) {
    switch (command) {
        case SC_HELPINDEX:
            return HelpIndex(hwnd, instance, window);
        case SC_HELPEXTENDED:
            return ExtendedHelp(hwnd, instance, window);
        case SC_HELPKEYS:
            return KeysHelp(hwnd, instance, TopLevelOf(window));
        default:
            return HMERR_NOT_SUPPORTED;
    }
}

MRESULT HelpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = OwnWindow(hwnd);
    HelpInstance* instance = w != nullptr ? InstanceOf(*w) : nullptr;
    if (instance == nullptr) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
        case HM_DISPLAY_HELP:
            if (LONGFROMMP(mp2) != HM_RESOURCEID) {
                return MRFROMLONG(HMERR_NOT_SUPPORTED);
            }
            return MRFROMLONG(ShowPanel(hwnd, *instance, SHORT1FROMMP(mp1)));
        case HM_EXT_HELP:
            return MRFROMLONG(ExtendedHelp(hwnd, *instance, ActiveWindow(*instance)));
        case HM_HELP_INDEX:
            return MRFROMLONG(HelpIndex(hwnd, *instance, ActiveWindow(*instance)));
        case HM_KEYS_HELP:
            return MRFROMLONG(KeysHelp(hwnd, *instance, NewestFrame(*instance)));
        case HM_DISMISS_WINDOW:
            Dismiss(hwnd, *instance);
            return MRFROMLONG(0);
        case kMenuItemHelp:
            return MRFROMLONG(MenuItemHelp(hwnd, *instance, HWNDFROMMP(mp2), SHORT1FROMMP(mp1)));
        case kSystemCommandHelp:
            return MRFROMLONG(
                SystemCommandHelp(hwnd, *instance, HWNDFROMMP(mp2), SHORT1FROMMP(mp1)));
        case WM_DESTROY: {
            Dismiss(hwnd, *instance);
            std::lock_guard lock(Associated().mutex);
            std::erase_if(Associated().instanceOf,
                          [&](const auto& association) { return association.second == hwnd; });
            return nullptr;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void RegisterHelpInstanceClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WindowTable::instance().registerClass(
            {kHelpInstanceClass, HelpInstanceProc, 0, 0, WindowKind::Generic});
    });
}

std::string_view FileNameOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

HWND WinCreateHelpInstance(HAB, HELPINIT* init) {
    if (init == nullptr) {
        return 0;
    }
    auto fail = [init](ULONG code) -> HWND {
        init->ulReturnCode = code;
        return 0;
    };
    if (init->cb != sizeof(HELPINIT)) {
        return fail(HMERR_INVALID_INIT);
    }
    if (!CurrentThread().queue) {
        return fail(HMERR_NO_QUEUE);
    }
    const HelpLibraryResource* library = init->pszHelpLibraryName != nullptr
                                             ? FindHelpLibrary(FileNameOf(init->pszHelpLibraryName))
                                             : nullptr;
    if (library == nullptr) {
        return fail(HMERR_OPEN_LIB);
    }
    const HelpTableResource* table = nullptr;
    if (init->phtHelpTable != 0) {
        table = (init->phtHelpTable >> 16) == 0xFFFF
                    ? FindHelpTable(init->hmodHelpTableModule, init->phtHelpTable & 0xFFFF)
                    : nullptr;
        if (table == nullptr) {
            return fail(HMERR_LOAD_TABLE);
        }
    }
    RegisterHelpInstanceClass();
    HWND hwnd = WinCreateWindow(HWND_OBJECT, kHelpInstanceClass, "", 0, 0, 0, 0, 0, HWND_OBJECT,
                                HWND_TOP, 0, nullptr, nullptr);
    Window* w = hwnd != 0 ? OwnWindow(hwnd) : nullptr;
    if (w == nullptr) {
        return fail(HMERR_NO_QUEUE);
    }
    auto instance = std::make_unique<HelpInstance>();
    instance->windowTitle = init->pszHelpWindowTitle != nullptr ? init->pszHelpWindowTitle : "Help";
    instance->showPanelId = init->fShowPanelId == CMIC_SHOW_PANEL_ID;
    instance->library = library;
    instance->table = table;
    instance->tableModule = init->hmodHelpTableModule;
    w->control = std::move(instance);
    init->ulReturnCode = 0;
    return hwnd;
}

BOOL WinAssociateHelpInstance(HWND helpInstance, HWND frame) {
    if (!WinIsWindow(0, frame)) {
        return FALSE;
    }
    if (helpInstance == 0) {
        std::lock_guard lock(Associated().mutex);
        Associated().instanceOf.erase(frame);
        return TRUE;
    }
    bool associated = false;
    OnOwnerThread(helpInstance, [&](Window& w) {
        if (HelpInstance* instance = InstanceOf(w)) {
            std::erase(instance->frames, frame);
            instance->frames.push_back(frame);
            associated = true;
        }
    });
    if (!associated) {
        return FALSE;
    }
    std::lock_guard lock(Associated().mutex);
    Associated().instanceOf[frame] = helpInstance;
    return TRUE;
}

HWND WinQueryHelpInstance(HWND window) {
    for (HWND w = window; w != 0 && WinIsWindow(0, w);) {
        if (HWND instance = InstanceFor(w); instance != 0) {
            return instance;
        }
        HWND owner = WinQueryWindow(w, QW_OWNER);
        w = owner != 0 ? owner : WinQueryWindow(w, QW_PARENT);
    }
    return 0;
}

BOOL WinDestroyHelpInstance(HWND helpInstance) {
    return IsHelpInstance(helpInstance) && WinDestroyWindow(helpInstance) ? TRUE : FALSE;
}

bool HelpForMenuItem(HWND window, USHORT item) {
    HWND instance = InstanceFor(TopLevelOf(window));
    if (instance == 0) {
        return false;
    }
    WinSendMsg(instance, kMenuItemHelp, MPFROMSHORT(item), MPFROMHWND(window));
    return true;
}

bool HelpForSystemCommand(HWND window, USHORT command) {
    HWND instance = InstanceFor(TopLevelOf(window));
    if (instance == 0) {
        return false;
    }
    WinSendMsg(instance, kSystemCommandHelp, MPFROMSHORT(command), MPFROMHWND(window));
    return true;
}

}  // namespace kelvo
