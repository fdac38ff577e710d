// The menus, accelerator table and dialog templates, compared item by item with the ids, texts,
// styles and geometry each window must have, and the look-up calls that find them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/advanced_control_constants.h"
#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/resource_registry.h"
#include "resources/program_resources.h"

namespace kelvo {
namespace {

// ---- Menus --------------------------------------------------------------------------------

struct ExpectedItem {
    // id is the command or submenu id, 0 for a separator, and style holds the MIS_ flags. submenu
    // lists the expected children; it is empty for a leaf, so the actual item must have none
    // either.
    USHORT id;
    std::string_view text;
    ULONG style;
    std::span<const ExpectedItem> submenu = {};
};

// Shorthands for item styles: a plain text item, a text item that opens a submenu, and a text item
// marked as a system command.
constexpr ULONG T = MIS_TEXT;
constexpr ULONG S = MIS_TEXT | MIS_SUBMENU;
constexpr ULONG SYS = MIS_TEXT | MIS_SYSCOMMAND;
// Separators carry id 0 and no text, and the mnemonic check skips them.
constexpr ExpectedItem kSep{0, "", MIS_SEPARATOR};

// The text after the tab names the function key. The accelerator test reads it back and matches it
// against the accelerator table.
constexpr std::array<ExpectedItem, 6> kFile = {{
    {1111, "~New... \tF4", T},
    {1112, "~Open... \tF3", T},
    {1113, "~Close \tF2", T},
    {1114, "~Delete", T},
    kSep,
    {1115, "~Settings...", T},
}};
constexpr std::array<ExpectedItem, 6> kEdit = {{
    {1121, "~Add... \tF5", T},
    {1122, "~Extract... \tF6", T},
    {1123, "~Delete \tF7", T},
    {1124, "~View... \tF8", T},
    kSep,
    {1125, "Edit ~Comment...", T},
}};
constexpr std::array<ExpectedItem, 4> kMark = {{
    {1131, "~Mark all", T},
    {1132, "Mark ~choice...", T},
    {1133, "~Unmark all", T},
    {1134, "U~nmark choice...", T},
}};
constexpr std::array<ExpectedItem, 4> kView = {{
    {1321, "~Details View", T},
    {1322, "~Icon View", T},
    {1323, "~Name View", T},
    {1324, "~Text View", T},
}};
constexpr std::array<ExpectedItem, 4> kSort = {{
    {1331, "N~one", T},
    {1332, "~Name", T},
    {1333, "~Length", T},
    {1334, "~Date/Time", T},
}};
// The first three items are system commands and the rest are plain text. Order counts, because
// items are compared by position.
constexpr std::array<ExpectedItem, 6> kHelp = {{
    {32787, "Help ~index", SYS},
    {32788, "~General help", SYS},
    {32786, "~Keys help", SYS},
    {1144, "~Using help", T},
    kSep,
    {1145, "~Product information", T},
}};
// The same kMark, kView and kSort arrays serve the menu bar and the background popup, so both must
// hold identical submenus.
constexpr std::array<ExpectedItem, 3> kOptions = {{
    {1130, "~Mark", S, kMark},
    {1320, "~View", S, kView},
    {1330, "~Sort", S, kSort},
}};
constexpr std::array<ExpectedItem, 4> kMenuBar = {{
    {1110, "~File", S, kFile},
    {1120, "~Edit", S, kEdit},
    {1116, "~Options", S, kOptions},
    {1140, "~Help", S, kHelp},
}};
// The popup reuses the menu bar's command ids but shows no key names after a tab. Its Edit Comment
// item has id 1311, not the bar's 1125.
constexpr std::array<ExpectedItem, 13> kBackgroundPopup = {{
    {1112, "~Open...", T},
    {1111, "~New...", T},
    {1115, "~Settings...", T},
    {1140, "~Help", S, kHelp},
    kSep,
    {1320, "~View", S, kView},
    {1130, "~Mark", S, kMark},
    {1330, "~Sort", S, kSort},
    kSep,
    {1114, "~Delete", T},
    {1311, "~Edit Comment", T},
    kSep,
    {1113, "~Close", T},
}};
constexpr std::array<ExpectedItem, 3> kRecordPopup = {{
    {1122, "~Extract", T},
    {1123, "~Delete", T},
    {1124, "~View", T},
}};
constexpr std::array<ExpectedItem, 1> kCommentFile = {{{1211, "~Save", T}}};
constexpr std::array<ExpectedItem, 3> kCommentEdit = {{
    {1221, "Cu~t", T},
    {1222, "~Copy", T},
    {1223, "~Paste", T},
}};
// Here Help is a plain item with id 1140, while in the main bar 1140 opens the kHelp submenu.
constexpr std::array<ExpectedItem, 3> kCommentBar = {{
    {1210, "~Comment", S, kCommentFile},
    {1220, "~Edit", S, kCommentEdit},
    {1140, "~Help", T},
}};

struct ExpectedMenu {
    // Ties a menu id to its expected top-level items.
    ULONG id;
    std::span<const ExpectedItem> items;
};
// The menu bar and the accelerator table both use id 4000; each look-up searches only its own
// kind.
constexpr std::array<ExpectedMenu, 4> kMenus = {{
    {4000, kMenuBar},
    {1310, kBackgroundPopup},
    {1410, kRecordPopup},
    {4002, kCommentBar},
}};

void ExpectItems(std::span<const ExpectedItem> expected, std::span<const MenuItemResource> actual,
                 const std::string& path) {
    // Counts are asserted first so that indexing actual stays in range. A failed ASSERT here ends
    // only this call, not the whole test.
    ASSERT_EQ(actual.size(), expected.size()) << path;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The path grows by one level per submenu, e.g. 4000/2 ~Options/0 ~Mark/1 Mark ~choice...,
        // so a failure names the exact item.
        const std::string where =
            path + "/" + std::to_string(i) + " " + std::string(expected[i].text);
        EXPECT_EQ(actual[i].id, expected[i].id) << where;
        EXPECT_EQ(actual[i].text, expected[i].text) << where;
        EXPECT_EQ(actual[i].style, expected[i].style) << where;
        EXPECT_EQ(actual[i].attribute, 0u) << where << ": a menu item starts with no attribute";
        // Leaves pass an empty expected span, so any actual submenu under them fails the size
        // assertion.
        ExpectItems(expected[i].submenu, actual[i].submenu, where);
    }
}

TEST(MenuTemplates, EveryMenuHasItsItemTree) {
    for (const ExpectedMenu& menu : kMenus) {
        const MenuResource* actual = FindMenuResource(NULLHANDLE, menu.id);
        // Every listed menu must exist and report its own id.
        ASSERT_NE(actual, nullptr) << menu.id;
        EXPECT_EQ(actual->id, menu.id);
        ExpectItems(menu.items, actual->items, std::to_string(menu.id));
    }
}

// Walks depth first and gathers every non-separator text, submenu titles included.
void CollectTexts(std::span<const MenuItemResource> items, std::vector<std::string_view>& texts) {
    for (const MenuItemResource& item : items) {
        if ((item.style & MIS_SEPARATOR) == 0) {
            texts.push_back(item.text);
        }
        CollectTexts(item.submenu, texts);
    }
}

TEST(MenuTemplates, EveryTextHasOneMnemonicOnALetter) {
    for (const ExpectedMenu& menu : kMenus) {
        std::vector<std::string_view> texts;
        CollectTexts(FindMenuResource(NULLHANDLE, menu.id)->items, texts);
        for (std::string_view text : texts) {
            const auto tilde = text.find('~');
            // Each text needs a tilde, no second one, and a letter right after it. ~New... passes,
            // while a text ending in a tilde fails the bound check before text[tilde + 1] is read.
            ASSERT_NE(tilde, std::string_view::npos) << text;
            EXPECT_EQ(text.find('~', tilde + 1), std::string_view::npos) << text;
            ASSERT_LT(tilde + 1, text.size()) << text;
            // isalpha gets the byte as unsigned char, since a negative char value is undefined for
            // it.
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(text[tilde + 1]))) << text;
        }
    }
}

// ---- Accelerators -------------------------------------------------------------------------

const MenuItemResource* FindItem(std::span<const MenuItemResource> items, USHORT id) {
    for (const MenuItemResource& item : items) {
        // Submenu titles are passed over, so only a command item matches. The first match in
        // depth-first order wins.
        if (item.id == id && (item.style & MIS_SUBMENU) == 0) {
            return &item;
        }
        if (const MenuItemResource* found = FindItem(item.submenu, id)) {
            return found;
        }
    }
    return nullptr;
}

TEST(AcceleratorTemplates, FunctionKeysGiveTheirCommands) {
    struct Key {
        LONG key;
        std::string_view name;
        USHORT command;
    };
    // Listed in the table's own order, since entries are compared by index.
    constexpr std::array<Key, 7> kKeys = {{
        {VK_F2, "F2", 1113},
        {VK_F3, "F3", 1112},
        {VK_F4, "F4", 1111},
        {VK_F5, "F5", 1121},
        {VK_F6, "F6", 1122},
        {VK_F7, "F7", 1123},
        {VK_F8, "F8", 1124},
    }};
    const AcceleratorTableResource* table = FindAcceleratorResource(NULLHANDLE, 4000);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->id, 4000u);
    ASSERT_EQ(table->entries.size(), kKeys.size());
    const MenuResource* menuBar = FindMenuResource(NULLHANDLE, 4000);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        SCOPED_TRACE(kKeys[i].name);
        // Each entry must be a plain virtual-key entry, with no other flag added.
        EXPECT_EQ(table->entries[i].flags, AF_VIRTUALKEY);
        EXPECT_EQ(table->entries[i].key, kKeys[i].key);
        EXPECT_EQ(table->entries[i].command, kKeys[i].command);
        // The menu bar shows each key after a tab on the item the key stands for.
        const MenuItemResource* item = FindItem(menuBar->items, kKeys[i].command);
        ASSERT_NE(item, nullptr);
        // For ~Close, a tab and F2, the tab sits at index 7 and the rest is F2. The item is
        // searched for in the menu bar, because the popups show no key names.
        const auto tab = item->text.find('\t');
        ASSERT_NE(tab, std::string_view::npos) << item->text;
        EXPECT_EQ(item->text.substr(tab + 1), kKeys[i].name);
    }
}

// ---- Dialogs ------------------------------------------------------------------------------

constexpr USHORT kNone = 0xFFFF;  // a static without an id

struct ExpectedControl {
    // cls and text are compared with the template's class name and text, and x, y, cx and cy with
    // its position and size. font is empty when the control names none. data lists the
    // control-data words and is empty for most controls.
    USHORT id;
    std::string_view cls;
    std::string_view text;
    ULONG style;
    SHORT x, y, cx, cy;
    std::string_view font = {};
    std::span<const USHORT> data = {};
};

struct ExpectedDialog {
    // flags are the frame-creation flags, compared with the template's frameFlags. controls are
    // listed in template order.
    ULONG id;
    std::string_view title;
    ULONG style;
    ULONG flags;
    SHORT x, y, cx, cy;
    std::span<const ExpectedControl> controls;
};

constexpr ULONG V = WS_VISIBLE;
constexpr ULONG TAB = WS_TABSTOP;
constexpr ULONG GRP = WS_GROUP;
// Composite styles: the OK-style button is also the default. A radio group starts with kRadio1,
// which carries the group and tab-stop bits, and continues with kRadioN.
constexpr ULONG kOk = V | TAB | BS_PUSHBUTTON | BS_DEFAULT;
constexpr ULONG kButton = V | TAB | BS_PUSHBUTTON;
constexpr ULONG kHelpButton = V | TAB | BS_PUSHBUTTON | BS_HELP;
constexpr ULONG kLabel = V | SS_TEXT;
constexpr ULONG kBox = V | GRP | SS_GROUPBOX;
constexpr ULONG kField = V | TAB | ES_MARGIN | ES_AUTOSCROLL;
constexpr ULONG kCheckBox = V | TAB | BS_AUTOCHECKBOX;
constexpr ULONG kRadio1 = V | GRP | TAB | BS_AUTORADIOBUTTON;
constexpr ULONG kRadioN = V | BS_AUTORADIOBUTTON;
// Dialog frames use kFrame; the notebook pages below take only WS_CLIPSIBLINGS and no frame flags.
constexpr ULONG kFrame = V | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;

const char* const BTN = WC_BUTTON;
const char* const STA = WC_STATIC;
const char* const ENT = WC_ENTRYFIELD;

// The Extract dialog. GRP on field 2106, on checkbox 2109 and on each group box starts a new group
// after the radio buttons before it.
const std::array<ExpectedControl, 18> k2100 = {{
    {1, BTN, "Extract", kOk, 6, 4, 52, 14},
    {2, BTN, "Cancel", kButton, 61, 4, 52, 14},
    {2000, BTN, "Help", kHelpButton, 116, 4, 52, 14},
    {kNone, STA, "Target", kBox, 5, 120, 191, 38},
    {kNone, STA, "To", kLabel, 14, 137, 34, 10},
    {2101, ENT, "", kField, 35, 139, 145, 8},
    {2102, BTN, "Create directory with name of archive", kCheckBox, 14, 124, 177, 10},
    {kNone, STA, "Files", kBox, 5, 67, 191, 49},
    {2103, BTN, "All", kRadio1, 14, 96, 30, 10},
    {2104, BTN, "Marked", kRadioN, 91, 96, 53, 10},
    {2105, BTN, "Files:", kRadioN, 14, 83, 47, 10},
    {2106, ENT, "", kField | GRP, 66, 85, 124, 8},
    {2107, BTN, "Changed", kCheckBox, 14, 70, 76, 10},
    {2108, BTN, "Changed or new", kCheckBox, 91, 70, 103, 10},
    {kNone, STA, "Overwrite", kBox, 5, 40, 191, 23},
    {2110, BTN, "Always", kRadio1, 14, 44, 49, 10},
    {2111, BTN, "Never", kRadioN, 91, 44, 48, 10},
    {2109, BTN, "Don't use pathnames", kCheckBox | GRP, 14, 25, 130, 10},
}};

// Compared word for word with the slider's control data.
constexpr std::array<USHORT, 2> kSliderScales = {3, 30};
// The Add dialog. Its compression control 2205 is a slider carrying kSliderScales as data.
const std::array<ExpectedControl, 21> k2200 = {{
    {1, BTN, "Add", kOk, 7, 4, 61, 14},
    {2, BTN, "Cancel", kButton, 71, 4, 60, 14},
    {2000, BTN, "Help", kHelpButton, 134, 4, 58, 14},
    {kNone, STA, "Files:", kLabel, 4, 186, 35, 8},
    {2105, ENT, "", kField, 43, 186, 127, 8},
    {2201, BTN, "Select Files...", kButton, 176, 183, 69, 14},
    {kNone, STA, "Action", kBox, 4, 129, 241, 51},
    {2103, BTN, "All", kRadio1, 14, 160, 28, 10},
    {2107, BTN, "Changed", kRadioN, 53, 160, 62, 10},
    {2108, BTN, "Changed or new", kRadioN, 121, 160, 118, 10},
    {2202, BTN, "Delete original after adding", kCheckBox | GRP, 14, 147, 130, 10},
    {2203, BTN, "simulate PKZIP made zipfile", kCheckBox, 14, 134, 159, 10},
    {kNone, STA, "Directories", kBox, 4, 91, 241, 37},
    {2204, BTN, "Add directories", kCheckBox, 14, 109, 155, 10},
    {2109, BTN, "Don't add pathnames", kCheckBox, 14, 96, 138, 10},
    {kNone, STA, "EOL-Conversion", kBox, 4, 64, 241, 24},
    {2206, BTN, "None", kRadio1, 14, 68, 39, 10},
    {2207, BTN, "CR LF -> LF", kRadioN, 70, 68, 66, 10},
    {2208, BTN, "LF -> CR LF", kRadioN, 158, 68, 70, 10},
    {kNone, STA, "Compression", kBox, 4, 23, 241, 38},
    {2205, WC_SLIDER, "", V | TAB | SLS_HORIZONTAL | SLS_SNAPTOINCREMENT | SLS_BUTTONSLEFT, 66, 25,
     109, 30, "", kSliderScales},
}};

// Every control here starts a group. 2301, 2302 and the button 2305 have empty text in the
// template.
const std::array<ExpectedControl, 5> k2300 = {{
    {2303, STA, "Archive :", kLabel | GRP, 6, 38, 36, 8},
    {2301, STA, "", kLabel | GRP, 47, 38, 235, 8},
    {2304, STA, "Action :", kLabel | GRP, 6, 24, 36, 8},
    {2302, STA, "", kLabel | GRP, 47, 24, 235, 8},
    {2305, BTN, "", kButton | GRP, 118, 4, 52, 14},
}};

// The OK button starts disabled, and checkbox 2403 lacks WS_VISIBLE.
const std::array<ExpectedControl, 6> k2400 = {{
    {2402, STA, "", kLabel, 8, 44, 41, 8},
    {2400, ENT, "", kField, 53, 44, 121, 8},
    {1, BTN, "OK", kOk | WS_DISABLED, 6, 4, 53, 14},
    {2, BTN, "Cancel", kButton, 62, 4, 53, 14},
    {2000, BTN, "Help", kHelpButton, 118, 4, 53, 14},
    {2403, BTN, "Case sensitive search", TAB | BS_AUTOCHECKBOX, 23, 26, 147, 10},  // hidden
}};

// The settings dialog holds only its three buttons and notebook 2501; the pages are separate
// templates.
const std::array<ExpectedControl, 4> k2500 = {{
    {1, BTN, "Save", kOk, 22, 6, 53, 14},
    {2, BTN, "Cancel", kButton, 78, 6, 53, 14},
    {2000, BTN, "Help", kHelpButton, 134, 6, 53, 14},
    {2501, WC_NOTEBOOK, "", V | GRP | TAB | BKS_BACKPAGESBR | BKS_MAJORTABRIGHT | BKS_ROUNDEDTABS,
     6, 21, 314, 167},
}};

// Pages give their statics id 1 instead of kNone, so one page may hold several controls with id 1.
const std::array<ExpectedControl, 9> k2600 = {{
    {1, STA, "Default Load Path:", kLabel, 20, 119, 120, 8},
    {2601, ENT, "", kField, 22, 107, 172, 8},
    {1, STA, "Default Add Path:", kLabel, 20, 91, 120, 8},
    {2602, ENT, "", kField, 22, 79, 172, 8},
    {1, STA, "Save Window Status", kBox, 20, 7, 176, 61},
    {2603, BTN, "Main Window", kCheckBox, 43, 45, 117, 10},
    {2604, BTN, "1. View Window", kCheckBox, 43, 35, 117, 10},
    {2605, BTN, "2. View Window", kCheckBox, 43, 25, 117, 10},
    {2606, BTN, "Comment Window", kCheckBox, 43, 15, 117, 10},
}};

// Spin button 2736 has the style the spin-button tests give their control.
const std::array<ExpectedControl, 14> k2730 = {{
    {1, STA, "Standard View", kBox, 6, 93, 200, 38},
    {2731, BTN, "Details View", kRadio1, 18, 110, 79, 10},
    {2732, BTN, "Icon View", kRadioN, 18, 97, 83, 10},
    {2733, BTN, "Name View", kRadioN, 110, 110, 80, 10},
    {2734, BTN, "Text View", kRadioN, 110, 97, 77, 10},
    {1, STA, "Icons", kBox, 6, 48, 200, 40},
    {2735, BTN, "Show Icons in Details View", kCheckBox, 19, 68, 155, 10},
    {2736, WC_SPINBUTTON, "", V | TAB | SPBS_MASTER | SPBS_ALLCHARACTERS, 18, 53, 26, 12},
    {1, STA, "Icon Size (0 = Standard)", kLabel, 49, 55, 131, 8},
    {1, STA, "Standard Sorting", kBox, 6, 6, 200, 38},
    {2737, BTN, "None", kRadio1, 18, 23, 84, 10},
    {2738, BTN, "Name", kRadioN, 18, 11, 84, 10},
    {2739, BTN, "Length", kRadioN, 110, 23, 84, 10},
    {2740, BTN, "Date / Time", kRadioN, 110, 11, 88, 10},
}};

// This page reuses the Add dialog's ids 2202 to 2208, but here 2205 is a read-only, centred spin
// button, not a slider.
const std::array<ExpectedControl, 15> k2700 = {{
    {1, STA, "Action", kBox, 6, 82, 205, 49},
    {2701, BTN, "All", kRadio1, 12, 112, 31, 10},
    {2702, BTN, "Changed", kRadioN, 50, 112, 61, 10},
    {2703, BTN, "Changed or new", kRadioN, 117, 112, 87, 10},
    {2202, BTN, "Delete original after adding", kCheckBox | GRP, 12, 100, 130, 10},
    {2203, BTN, "simulate PKZIP made zipfile", kCheckBox, 12, 87, 148, 10},
    {1, STA, "Directories", kBox, 6, 45, 205, 34},
    {2204, BTN, "Add directories", kCheckBox, 12, 60, 150, 10},
    {2704, BTN, "Don't add pathnames", kCheckBox, 12, 48, 151, 10},
    {1, STA, "EOL-Conversion", kBox, 6, 21, 205, 21},
    {2206, BTN, "None", kRadio1, 12, 24, 39, 10},
    {2207, BTN, "CR LF -> LF", kRadioN, 58, 24, 68, 10},
    {2208, BTN, "LF -> CR LF", kRadioN, 138, 24, 68, 10},
    {1, STA, "Compression:", kLabel | GRP, 13, 5, 58, 8},
    {2205, WC_SPINBUTTON, "", V | TAB | SPBS_MASTER | SPBS_READONLY | SPBS_JUSTCENTER, 71, 4, 48,
     12},
}};

// The extract page shares 2101, 2102, 2110 and 2111 with the Extract dialog; its path option has
// its own id, 2713.
const std::array<ExpectedControl, 11> k2710 = {{
    {1, STA, "Target", kBox, 12, 88, 189, 38},
    {1, STA, "To", kLabel, 18, 106, 39, 10},
    {2101, ENT, "", kField, 40, 108, 145, 8},
    {2102, BTN, "Create directory with name of archive", kCheckBox, 18, 93, 173, 10},
    {1, STA, "Files", kBox, 12, 57, 190, 23},
    {2711, BTN, "Changed", kCheckBox, 18, 60, 77, 10},
    {2712, BTN, "Changed or new", kCheckBox, 99, 60, 99, 10},
    {1, STA, "Overwrite", kBox, 12, 25, 152, 23},
    {2110, BTN, "Always", kRadio1, 18, 29, 45, 10},
    {2111, BTN, "Never", kRadioN, 91, 29, 39, 10},
    {2713, BTN, "Don't use Pathnames", kCheckBox | GRP, 18, 9, 139, 10},
}};

const std::array<ExpectedControl, 3> k2720 = {{
    {1, STA, "Show Dialogbox", kBox, 47, 40, 118, 53},
    {2721, BTN, "Add", kCheckBox, 71, 67, 72, 10},
    {2722, BTN, "Extract", kCheckBox, 71, 51, 72, 10},
}};

// The name, version and contact lines may sit anywhere; their texts, fonts and centring are
// fixed, and so are the icon and the button.
constexpr ULONG kCentre = V | SS_TEXT | DT_CENTER;
// Only the first two lines name a font. The icon control has id 4000 and SS_ICON, and the OK
// button is the default.
const std::array<ExpectedControl, 11> k2990 = {{
    {1, STA, "Kelvo", kCentre, 50, 116, 104, 18, "20.Tms Rmn"},
    {1, STA, "Version 1.3", kCentre, 4, 100, 173, 12, "15.Tms Rmn"},
    {1, STA, "The Kelvo project", kCentre, 4, 86, 173, 8},
    {1, STA, "Kelvo is free software under the", kCentre, 4, 77, 173, 8},
    {1, STA, "GNU General Public License,", kCentre, 4, 68, 173, 8},
    {1, STA, "version 3 or any later version.", kCentre, 4, 59, 173, 8},
    {1, STA, "Source and issues:", kCentre, 4, 50, 173, 8},
    {1, STA, "https://kelvo.example.org/source", kCentre, 4, 41, 173, 8},
    {1, STA, "https://kelvo.example.org/issues", kCentre, 4, 32, 173, 8},
    {4000, STA, "#4000", V | SS_ICON, 27, 116, 20, 16},
    {1, BTN, "OK", kOk, 72, 4, 40, 14},
}};

// Some dialogs have a negative y. The five pages all sit at 0, 0 with a size of 216 by 135 and no
// title.
const std::array<ExpectedDialog, 11> kDialogs = {{
    {2100, "Extract files", kFrame, FCF_TITLEBAR, 20, -24, 201, 162, k2100},
    {2200, "Add files", kFrame, FCF_TITLEBAR, 25, -72, 250, 203, k2200},
    {2300, "", kFrame, FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON, 50, 83, 288, 53, k2300},
    {2400, "", kFrame, FCF_TITLEBAR, 12, 39, 192, 64, k2400},
    {2500, "Save Settings", kFrame, FCF_TITLEBAR, 57, -51, 322, 194, k2500},
    {2600, "", WS_CLIPSIBLINGS, 0, 0, 0, 216, 135, k2600},
    {2700, "", WS_CLIPSIBLINGS, 0, 0, 0, 216, 135, k2700},
    {2710, "", WS_CLIPSIBLINGS, 0, 0, 0, 216, 135, k2710},
    {2720, "", WS_CLIPSIBLINGS, 0, 0, 0, 216, 135, k2720},
    {2730, "", WS_CLIPSIBLINGS, 0, 0, 0, 216, 135, k2730},
    {2990, "Product Information", kFrame, FCF_TITLEBAR, 32, -2, 181, 148, k2990},
}};

TEST(DialogTemplates, EveryDialogHasItsFrameAndControls) {
    for (const ExpectedDialog& want : kDialogs) {
        SCOPED_TRACE("dialog " + std::to_string(want.id));
        // The template must exist; ASSERT ends this test at the first missing one.
        const DialogTemplate* got = FindDialogTemplate(NULLHANDLE, want.id);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->id, want.id);
        EXPECT_EQ(got->title, want.title);
        EXPECT_EQ(got->style, want.style);
        EXPECT_EQ(got->frameFlags, want.flags);
        EXPECT_EQ(got->x, want.x);
        EXPECT_EQ(got->y, want.y);
        EXPECT_EQ(got->cx, want.cx);
        EXPECT_EQ(got->cy, want.cy);
        // No dialog template names a font.
        EXPECT_EQ(got->font, "");
        // Controls are compared by index, so their order is checked, not just which controls are
        // present.
        ASSERT_EQ(got->controls.size(), want.controls.size());
        for (std::size_t i = 0; i < want.controls.size(); ++i) {
            const ExpectedControl& w = want.controls[i];
            const ControlTemplate& c = got->controls[i];
            SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(w.id) + " \"" +
                         std::string(w.text) + "\"");
            EXPECT_EQ(c.id, w.id);
            EXPECT_EQ(c.className, w.cls);
            EXPECT_EQ(c.text, w.text);
            // The style is also printed in hex, where its bits are easier to read.
            EXPECT_EQ(c.style, w.style) << std::hex << c.style << " != " << w.style;
            EXPECT_EQ(c.x, w.x);
            EXPECT_EQ(c.y, w.y);
            EXPECT_EQ(c.cx, w.cx);
            EXPECT_EQ(c.cy, w.cy);
            EXPECT_EQ(c.font, w.font);
            // Most controls expect an empty span, so any control data they carry fails here.
            EXPECT_TRUE(std::ranges::equal(c.controlData, w.data));
        }
    }
}

const ControlTemplate* FindControl(const DialogTemplate& dialog, USHORT id) {
    // Returns the first control with the id. Id 1 repeats on pages, but the shared-id test never
    // looks it up.
    for (const ControlTemplate& c : dialog.controls) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

// A settings page reuses ids of the add and extract dialogs so the same code can drive both; the
// shared controls must then be the same kind of control with the same text.
TEST(DialogTemplates, SharedIdsNameTheSameControlOnPageAndDialog) {
    struct Shared {
        ULONG dialog;
        ULONG page;
        USHORT id;
    };
    // Each row names a dialog, the settings page that mirrors it, and an id both hold.
    constexpr std::array<Shared, 11> kShared = {{
        {2100, 2710, 2101},
        {2100, 2710, 2102},
        {2100, 2710, 2110},
        {2100, 2710, 2111},
        {2200, 2700, 2202},
        {2200, 2700, 2203},
        {2200, 2700, 2204},
        {2200, 2700, 2206},
        {2200, 2700, 2207},
        {2200, 2700, 2208},
        {2200, 2700, 2205},
    }};
    for (const Shared& s : kShared) {
        SCOPED_TRACE(std::to_string(s.id));
        const ControlTemplate* inDialog =
            FindControl(*FindDialogTemplate(NULLHANDLE, s.dialog), s.id);
        const ControlTemplate* onPage = FindControl(*FindDialogTemplate(NULLHANDLE, s.page), s.id);
        ASSERT_NE(inDialog, nullptr);
        ASSERT_NE(onPage, nullptr);
        // The text must match for every row, including the slider and spin button pair, whose
        // texts are both empty.
        EXPECT_EQ(inDialog->text, onPage->text);
        if (s.id != 2205) {  // a slider in the dialog, a spin button on the page
            EXPECT_EQ(inDialog->className, onPage->className);
            // BS_PRIMARYSTYLES keeps only the button kind, so a checkbox must stay a checkbox
            // while extra bits such as WS_GROUP may differ.
            EXPECT_EQ(inDialog->style & BS_PRIMARYSTYLES, onPage->style & BS_PRIMARYSTYLES);
        }
    }
}

// ---- Look-up ------------------------------------------------------------------------------

TEST(ResourceLookup, UnknownIdsGiveNothing) {
    // Ids of other resource kinds and neighbours of real ids.
    for (ULONG id : {0u, 1u, 1110u, 1311u, 2101u, 2990u, 3001u, 4001u, 0xFFFFu}) {
        // These ids belong to other kinds of resource, such as 1110 for a menu item or 3001 for a
        // string, or sit next to a real id, like 4001.
        SCOPED_TRACE(id);
        EXPECT_EQ(FindMenuResource(NULLHANDLE, id), nullptr);
        EXPECT_EQ(FindAcceleratorResource(NULLHANDLE, id), nullptr);
    }
    // Menu ids 1310 and 4000, control ids 2000, 2101 and 2501, and 2800, near the page ids, must
    // not be taken for dialogs.
    for (ULONG id : {0u, 1u, 1310u, 2000u, 2101u, 2501u, 2800u, 4000u, 0xFFFFu}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FindDialogTemplate(NULLHANDLE, id), nullptr);
    }
    // Each look-up searches only its own kind: a dialog id is not a menu, and a menu id is not an
    // accelerator table.
    EXPECT_EQ(FindMenuResource(NULLHANDLE, 2100), nullptr);
    EXPECT_EQ(FindAcceleratorResource(NULLHANDLE, 1310), nullptr);
}

}  // namespace
}  // namespace kelvo
