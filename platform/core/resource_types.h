// The shapes of a module's resources: strings, menus, accelerator tables, dialog templates,
// images, help tables and help libraries. A program keeps its tables as constant data and
// registers them with the window system (resources_api.h), which looks them up by module and id.
#pragma once

#include <span>
#include <string_view>

#include "platform/core/types.h"

namespace kelvo {

struct StringResource {
    ULONG id = 0;
    std::string_view text;
};

struct MenuItemResource {
    USHORT id = 0;
    std::string_view text;  // "~" marks the mnemonic; "\t" separates the accelerator text
    ULONG style = 0;        // MIS_*
    ULONG attribute = 0;    // MIA_*
    std::span<const MenuItemResource> submenu;
};

struct MenuResource {
    ULONG id = 0;
    std::span<const MenuItemResource> items;
};

struct AcceleratorResource {
    USHORT flags = 0;  // AF_*
    USHORT key = 0;    // VK_* with AF_VIRTUALKEY, else the character
    USHORT command = 0;
};

struct AcceleratorTableResource {
    ULONG id = 0;
    std::span<const AcceleratorResource> entries;
};

// A control of a dialog template. Position and size are in dialog units, origin at the dialog's
// lower left.
struct ControlTemplate {
    std::string_view className;  // WC_* or a registered class
    std::string_view text;       // "#N" names a bitmap or icon resource for BS_BITMAP, SS_ICON
    ULONG style = 0;             // WS_* | the class's styles
    USHORT id = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    std::string_view font{};  // the control's own font ("20.Tms Rmn"); empty: the dialog's
    std::span<const USHORT> controlData{};  // WC_SLIDER: the increments of scale 1, then of scale 2
};

struct DialogTemplate {
    ULONG id = 0;
    std::string_view title;
    ULONG style = 0;       // WS_* | FS_*
    ULONG frameFlags = 0;  // FCF_*
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    std::string_view font;  // "8.Helv"; empty for the default
    std::span<const ControlTemplate> controls;
};

// A help table: for each window (a frame's or a dialog's resource id), the subtable that gives
// the help panels of its menu items and controls, and its extended-help panel.
struct HelpTableEntry {
    USHORT window = 0;
    USHORT subtable = 0;
    USHORT extendedPanel = 0;
};

struct HelpTableResource {
    ULONG id = 0;
    std::span<const HelpTableEntry> entries;
};

struct HelpSubtableEntry {
    USHORT item = 0;  // a menu item's or a control's id
    USHORT panel = 0;
};

struct HelpSubtableResource {
    ULONG id = 0;
    std::span<const HelpSubtableEntry> entries;
};

// A help library: its panels by id, each a title and a text whose paragraphs are separated by an
// empty line.
struct HelpPanelResource {
    USHORT id = 0;
    std::string_view title;
    std::string_view text;
};

struct HelpLibraryResource {
    std::string_view name;  // the library's file name ("KELVO.HLP")
    std::span<const HelpPanelResource> panels;
};

// A pointer (icon) or bitmap, as XPM text; the window system only names it by id, a display
// turns the text into a picture.
struct ImageResource {
    ULONG id = 0;
    // The XPM lines: "WIDTH HEIGHT COLOURS 1", one line per colour, then one per row.
    std::span<const char* const> xpm;
};

// Every table of one module. The tables are not copied: they must outlive the registration.
struct ResourceModule {
    std::span<const StringResource> strings;
    std::span<const MenuResource> menus;
    std::span<const AcceleratorTableResource> accelerators;
    std::span<const DialogTemplate> dialogs;
    std::span<const ImageResource> images;
    std::span<const HelpTableResource> helpTables;
    std::span<const HelpSubtableResource> helpSubtables;
    std::span<const HelpLibraryResource> helpLibraries;
};

}  // namespace kelvo
