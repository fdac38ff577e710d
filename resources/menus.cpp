// Menus 4000 (menu bar), 1310 and 1410 (pop-up menus) and 4002 (the comment editor's menu bar).
#include <array>
#include <span>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "resources/program_resources.h"

namespace kelvo {

namespace {

constexpr ULONG kCommand = MIS_TEXT;
constexpr ULONG kSubmenu = MIS_TEXT | MIS_SUBMENU;
constexpr ULONG kSystemCommand = MIS_TEXT | MIS_SYSCOMMAND;
constexpr MenuItemResource kSeparator{0, "", MIS_SEPARATOR, 0, {}};

constexpr auto Item(USHORT id, std::string_view text) {
    return MenuItemResource{id, text, kCommand, 0, {}};
}

constexpr auto Submenu(USHORT id, std::string_view text, std::span<const MenuItemResource> items) {
    return MenuItemResource{id, text, kSubmenu, 0, items};
}

// The blank before each tab belongs to the texts.
constexpr std::array kFileItems = {
    Item(1111, "~New... \tF4"),
    Item(1112, "~Open... \tF3"),
    Item(1113, "~Close \tF2"),
    Item(1114, "~Delete"),
    kSeparator,
    Item(1115, "~Settings..."),
};

constexpr std::array kEditItems = {
    Item(1121, "~Add... \tF5"),
    Item(1122, "~Extract... \tF6"),
    Item(1123, "~Delete \tF7"),
    Item(1124, "~View... \tF8"),
    kSeparator,
    Item(1125, "Edit ~Comment..."),
};

// Mark, View, Sort and Help are shared by the menu bar and the container's pop-up menu.
constexpr std::array kMarkItems = {
    Item(1131, "~Mark all"),
    Item(1132, "Mark ~choice..."),
    Item(1133, "~Unmark all"),
    Item(1134, "U~nmark choice..."),
};

constexpr std::array kViewItems = {
    Item(1321, "~Details View"),
    Item(1322, "~Icon View"),
    Item(1323, "~Name View"),
    Item(1324, "~Text View"),
};

constexpr std::array kSortItems = {
    Item(1331, "N~one"),
    Item(1332, "~Name"),
    Item(1333, "~Length"),
    Item(1334, "~Date/Time"),
};

// The three help commands are system commands that the help manager answers.
constexpr std::array kHelpItems = {
    MenuItemResource{SC_HELPINDEX, "Help ~index", kSystemCommand, 0, {}},
    MenuItemResource{SC_HELPEXTENDED, "~General help", kSystemCommand, 0, {}},
    MenuItemResource{SC_HELPKEYS, "~Keys help", kSystemCommand, 0, {}},
    Item(1144, "~Using help"),
    kSeparator,
    Item(1145, "~Product information"),
};

constexpr std::array kOptionsItems = {
    Submenu(1130, "~Mark", kMarkItems),
    Submenu(1320, "~View", kViewItems),
    Submenu(1330, "~Sort", kSortItems),
};

constexpr std::array kMainMenu = {
    Submenu(1110, "~File", kFileItems),
    Submenu(1120, "~Edit", kEditItems),
    Submenu(1116, "~Options", kOptionsItems),
    Submenu(1140, "~Help", kHelpItems),
};

constexpr std::array kContainerPopup = {
    Item(1112, "~Open..."),
    Item(1111, "~New..."),
    Item(1115, "~Settings..."),
    Submenu(1140, "~Help", kHelpItems),
    kSeparator,
    Submenu(1320, "~View", kViewItems),
    Submenu(1130, "~Mark", kMarkItems),
    Submenu(1330, "~Sort", kSortItems),
    kSeparator,
    Item(1114, "~Delete"),
    Item(1311, "~Edit Comment"),
    kSeparator,
    Item(1113, "~Close"),
};

constexpr std::array kRecordPopup = {
    Item(1122, "~Extract"),
    Item(1123, "~Delete"),
    Item(1124, "~View"),
};

constexpr std::array kCommentSaveItems = {
    Item(1211, "~Save"),
};

constexpr std::array kCommentEditItems = {
    Item(1221, "Cu~t"),
    Item(1222, "~Copy"),
    Item(1223, "~Paste"),
};

// Help here is a plain command: the editor shows its own panel for it.
constexpr std::array kCommentMenu = {
    Submenu(1210, "~Comment", kCommentSaveItems),
    Submenu(1220, "~Edit", kCommentEditItems),
    Item(1140, "~Help"),
};

constexpr std::array kMenus = {
    MenuResource{4000, kMainMenu},
    MenuResource{1310, kContainerPopup},
    MenuResource{1410, kRecordPopup},
    MenuResource{4002, kCommentMenu},
};

// A submenu item needs items and a command item none; a separator carries no id and no text.
constexpr bool WellFormed(std::span<const MenuItemResource> items) {
    for (const MenuItemResource& item : items) {
        const bool submenu = (item.style & MIS_SUBMENU) != 0;
        if (submenu == item.submenu.empty()) {
            return false;
        }
        if ((item.style & MIS_SEPARATOR) != 0 && (item.id != 0 || !item.text.empty())) {
            return false;
        }
        if ((item.style & MIS_SEPARATOR) == 0 && item.text.empty()) {
            return false;
        }
        if (submenu && !WellFormed(item.submenu)) {
            return false;
        }
    }
    return true;
}

// Ids of one menu, submenus included, are distinct apart from separators.
constexpr bool CollectIds(std::span<const MenuItemResource> items, std::span<USHORT> ids,
                          std::size_t& count) {
    for (const MenuItemResource& item : items) {
        if ((item.style & MIS_SEPARATOR) == 0) {
            for (std::size_t i = 0; i < count; ++i) {
                if (ids[i] == item.id) {
                    return false;
                }
            }
            if (count == ids.size()) {
                return false;
            }
            ids[count++] = item.id;
        }
        if (!CollectIds(item.submenu, ids, count)) {
            return false;
        }
    }
    return true;
}

constexpr bool UniqueIds(std::span<const MenuItemResource> items) {
    std::array<USHORT, 64> ids{};
    std::size_t count = 0;
    return CollectIds(items, ids, count);
}

constexpr bool CheckMenus() {
    for (const MenuResource& menu : kMenus) {
        if (!WellFormed(menu.items) || !UniqueIds(menu.items)) {
            return false;
        }
    }
    return true;
}
static_assert(CheckMenus());

}  // namespace

std::span<const MenuResource> ProgramMenus() {
    return kMenus;
}

}  // namespace kelvo
