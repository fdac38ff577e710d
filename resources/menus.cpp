// Menus 4000 (menu bar), 1310 and 1410 (pop-up menus) and 4002 (the comment editor's menu bar).
#include <array>
#include <span>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace kelvo {

namespace {

namespace m = menu_id;

// Style words for the three kinds of item; a separator uses MIS_SEPARATOR alone.
constexpr ULONG kCommand = MIS_TEXT;
constexpr ULONG kSubmenu = MIS_TEXT | MIS_SUBMENU;
constexpr ULONG kSystemCommand = MIS_TEXT | MIS_SYSCOMMAND;
// A separator carries id 0, empty text and no submenu, which is exactly what WellFormed demands of
// one.
constexpr MenuItemResource kSeparator{0, "", MIS_SEPARATOR, 0, {}};

// A plain command with no submenu; the fourth field is left 0 for every item built here.
constexpr auto Item(USHORT id, std::string_view text) {
    return MenuItemResource{id, text, kCommand, 0, {}};
}

// The submenu span views an array defined above it, so item arrays must come before the menus that
// name them. The same arrays back several menus, and an edit to one shows up in each.
constexpr auto Submenu(USHORT id, std::string_view text, std::span<const MenuItemResource> items) {
    return MenuItemResource{id, text, kSubmenu, 0, items};
}

// The blank before each tab belongs to the texts.
constexpr std::array kFileItems = {
    Item(m::kNew, "~New... \tF4"),
    Item(m::kOpen, "~Open... \tF3"),
    Item(m::kClose, "~Close \tF2"),
    Item(m::kDeleteArchive, "~Delete"),
    kSeparator,
    Item(m::kSettings, "~Settings..."),
};

constexpr std::array kEditItems = {
    Item(m::kAdd, "~Add... \tF5"),
    Item(m::kExtract, "~Extract... \tF6"),
    Item(m::kDeleteMembers, "~Delete \tF7"),
    Item(m::kView, "~View... \tF8"),
    kSeparator,
    Item(m::kEditComment, "Edit ~Comment..."),
};

// Mark, View, Sort and Help are shared by the menu bar and the container's pop-up menu.
constexpr std::array kMarkItems = {
    Item(m::kMarkAll, "~Mark all"),
    Item(m::kMarkChoice, "Mark ~choice..."),
    Item(m::kUnmarkAll, "~Unmark all"),
    Item(m::kUnmarkChoice, "U~nmark choice..."),
};

constexpr std::array kViewItems = {
    Item(m::kDetailsView, "~Details View"),
    Item(m::kIconView, "~Icon View"),
    Item(m::kNameView, "~Name View"),
    Item(m::kTextView, "~Text View"),
};

constexpr std::array kSortItems = {
    Item(m::kSortNone, "N~one"),
    Item(m::kSortByName, "~Name"),
    Item(m::kSortByLength, "~Length"),
    Item(m::kSortByDateTime, "~Date/Time"),
};

// The three help commands are system commands that the help manager answers.
constexpr std::array kHelpItems = {
    MenuItemResource{SC_HELPINDEX, "Help ~index", kSystemCommand, 0, {}},
    MenuItemResource{SC_HELPEXTENDED, "~General help", kSystemCommand, 0, {}},
    MenuItemResource{SC_HELPKEYS, "~Keys help", kSystemCommand, 0, {}},
    Item(m::kUsingHelp, "~Using help"),
    kSeparator,
    Item(m::kProductInfo, "~Product information"),
};

constexpr std::array kOptionsItems = {
    Submenu(m::kMark, "~Mark", kMarkItems),
    Submenu(m::kViews, "~View", kViewItems),
    Submenu(m::kSort, "~Sort", kSortItems),
};

constexpr std::array kMainMenu = {
    Submenu(m::kFile, "~File", kFileItems),
    Submenu(m::kEdit, "~Edit", kEditItems),
    Submenu(m::kOptions, "~Options", kOptionsItems),
    Submenu(m::kHelp, "~Help", kHelpItems),
};

// Ids are checked only within one menu, so this pop-up reuses the bar's ids such as kOpen; its
// Edit Comment uses kPopupEditComment instead of kEditComment.
constexpr std::array kContainerPopup = {
    Item(m::kOpen, "~Open..."),
    Item(m::kNew, "~New..."),
    Item(m::kSettings, "~Settings..."),
    Submenu(m::kHelp, "~Help", kHelpItems),
    kSeparator,
    Submenu(m::kViews, "~View", kViewItems),
    Submenu(m::kMark, "~Mark", kMarkItems),
    Submenu(m::kSort, "~Sort", kSortItems),
    kSeparator,
    Item(m::kDeleteArchive, "~Delete"),
    Item(m::kPopupEditComment, "~Edit Comment"),
    kSeparator,
    Item(m::kClose, "~Close"),
};

constexpr std::array kRecordPopup = {
    Item(m::kExtract, "~Extract"),
    Item(m::kDeleteMembers, "~Delete"),
    Item(m::kView, "~View"),
};

constexpr std::array kCommentSaveItems = {
    Item(m::kCommentSave, "~Save"),
};

constexpr std::array kCommentEditItems = {
    Item(m::kCommentCut, "Cu~t"),
    Item(m::kCommentCopy, "~Copy"),
    Item(m::kCommentPaste, "~Paste"),
};

// Help here is a plain command: the editor shows its own panel for it.
constexpr std::array kCommentMenu = {
    Submenu(m::kComment, "~Comment", kCommentSaveItems),
    Submenu(m::kCommentEdit, "~Edit", kCommentEditItems),
    Item(m::kHelp, "~Help"),
};

// Resource ids match menu_id's kMainMenu, kContainerPopup, kRecordPopup and kCommentMenu.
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
        // The submenu flag and a non-empty item list must agree. For example, Submenu(m::kMark,
        // "~Mark", {}) gives submenu true and empty true, so it fails, and so does a command that
        // carries items.
        if (submenu == item.submenu.empty()) {
            return false;
        }
        // A separator may not carry an id or text; it must have neither.
        if ((item.style & MIS_SEPARATOR) != 0 && (item.id != 0 || !item.text.empty())) {
            return false;
        }
        if ((item.style & MIS_SEPARATOR) == 0 && item.text.empty()) {
            return false;
        }
        // Recurses so that nested levels, such as Options then Mark, obey the same rules.
        if (submenu && !WellFormed(item.submenu)) {
            return false;
        }
    }
    return true;
}

// Ids of one menu, submenus included, are distinct apart from separators.
constexpr bool CollectIds(std::span<const MenuItemResource> items, std::span<USHORT> ids,
                          std::size_t& count) {
    // Walks the tree depth first. Every non-separator id is compared with those already gathered
    // and then appended; count is shared by reference, so ids from all levels land in one list.
    for (const MenuItemResource& item : items) {
        if ((item.style & MIS_SEPARATOR) == 0) {
            for (std::size_t i = 0; i < count; ++i) {
                if (ids[i] == item.id) {
                    return false;
                }
            }
            // The list holds 64 ids, while kMainMenu needs 34. A menu with more ids than that
            // returns false, failing the static_assert instead of writing past the array.
            if (count == ids.size()) {
                return false;
            }
            ids[count++] = item.id;
        }
        // Runs for every item; for commands and separators the submenu is empty, so nothing
        // happens.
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
// A malformed menu or a repeated id stops the build, so no bad table ever reaches the window
// system.
static_assert(CheckMenus());

}  // namespace

std::span<const MenuResource> ProgramMenus() {
    return kMenus;
}

}  // namespace kelvo
