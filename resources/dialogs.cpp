// Dialog templates: extract 2100, add 2200, progress 2300, name 2400, settings 2500 with its pages
// 2600, 2700, 2710, 2720, 2730, and product information 2990. Positions and sizes are dialog units.
#include <array>
#include <span>

#include "platform/core/advanced_control_constants.h"
#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "resources/program_resources.h"

namespace kelvo {

namespace {

// The id of a static that is never addressed.
constexpr USHORT kNoId = 0xFFFF;

// Shared control styles. A push button is visible and reached with Tab; kDefault adds BS_DEFAULT
// for the dialog's default button.
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kDefault = kPush | BS_DEFAULT;
// Every Help button here uses id 2000, which IdsInRange accepts as a standard id in any dialog.
constexpr ULONG kHelp = kPush | BS_HELP;
// Static text, left-aligned or centred; neither carries WS_GROUP, so a static that must close a
// radio group adds it itself, as "Compression:" on the add page does.
constexpr ULONG kText = WS_VISIBLE | SS_TEXT | DT_LEFT;
constexpr ULONG kCentred = WS_VISIBLE | SS_TEXT | DT_CENTER;
// A group box carries WS_GROUP, so one placed right after a radio group closes that group for
// RadioGroupsDelimited.
constexpr ULONG kGroupBox = WS_VISIBLE | WS_GROUP | SS_GROUPBOX;
// Entry fields keep a margin and scroll their text sideways as it grows.
constexpr ULONG kEntry = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL;
// Check boxes carry no WS_GROUP; one that follows radio buttons must add it, as "Don't use
// pathnames" does in the extract dialog.
constexpr ULONG kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// kRadioFirst opens a radio group: RadioGroupsDelimited demands both WS_GROUP and WS_TABSTOP on
// the first button, and rejects WS_GROUP on the kRadio buttons that follow it.
constexpr ULONG kRadioFirst = WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr ULONG kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;

// Top-level dialogs share one frame style; notebook pages have no frame and are shown by the
// notebook.
constexpr ULONG kDialogStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
// Pages lack WS_VISIBLE and the dialog frame; the notebook shows each one inside itself.
constexpr ULONG kPageStyle = WS_CLIPSIBLINGS;
// One size for every page: InsideDialog checks the page controls against 216 by 135, e.g. the
// container page's group boxes end at x 6 + 200 = 206.
constexpr SHORT kPageCx = 216;
constexpr SHORT kPageCy = 135;

// Two radio groups: All, Marked and Files: end at the entry field 2106, which adds WS_GROUP to
// close them; Always and Never end at "Don't use pathnames", which adds WS_GROUP too. Controls
// reach at most x 5 + 191 = 196 of the 201-unit width.
constexpr auto kExtractControls = std::to_array<ControlTemplate>({
    {WC_BUTTON, "Extract", kDefault, DID_OK, 6, 4, 52, 14},
    {WC_BUTTON, "Cancel", kPush, DID_CANCEL, 61, 4, 52, 14},
    {WC_BUTTON, "Help", kHelp, 2000, 116, 4, 52, 14},
    {WC_STATIC, "Target", kGroupBox, kNoId, 5, 120, 191, 38},
    {WC_STATIC, "To", kText, kNoId, 14, 137, 34, 10},
    {WC_ENTRYFIELD, "", kEntry, 2101, 35, 139, 145, 8},
    {WC_BUTTON, "Create directory with name of archive", kCheck, 2102, 14, 124, 177, 10},
    {WC_STATIC, "Files", kGroupBox, kNoId, 5, 67, 191, 49},
    {WC_BUTTON, "All", kRadioFirst, 2103, 14, 96, 30, 10},
    {WC_BUTTON, "Marked", kRadio, 2104, 91, 96, 53, 10},
    {WC_BUTTON, "Files:", kRadio, 2105, 14, 83, 47, 10},
    {WC_ENTRYFIELD, "", kEntry | WS_GROUP, 2106, 66, 85, 124, 8},
    {WC_BUTTON, "Changed", kCheck, 2107, 14, 70, 76, 10},
    {WC_BUTTON, "Changed or new", kCheck, 2108, 91, 70, 103, 10},
    {WC_STATIC, "Overwrite", kGroupBox, kNoId, 5, 40, 191, 23},
    {WC_BUTTON, "Always", kRadioFirst, 2110, 14, 44, 49, 10},
    {WC_BUTTON, "Never", kRadio, 2111, 91, 44, 48, 10},
    {WC_BUTTON, "Don't use pathnames", kCheck | WS_GROUP, 2109, 14, 25, 130, 10},
});

// The compression slider's scale 1 has 3 increments, scale 2 has 30.
constexpr std::array<USHORT, 2> kCompressionScales = {3, 30};

// Borrows 2103, 2105, 2107, 2108 and 2109 from the extract dialog's range (see kAddBorrows); here
// 2107 and 2108 are radio buttons, where the extract dialog has check boxes with those ids. The
// slider, id 2205, takes kCompressionScales and spans x 66 to 175 of the 250-unit width.
constexpr auto kAddControls = std::to_array<ControlTemplate>({
    {WC_BUTTON, "Add", kDefault, DID_OK, 7, 4, 61, 14},
    {WC_BUTTON, "Cancel", kPush, DID_CANCEL, 71, 4, 60, 14},
    {WC_BUTTON, "Help", kHelp, 2000, 134, 4, 58, 14},
    {WC_STATIC, "Files:", kText, kNoId, 4, 186, 35, 8},
    {WC_ENTRYFIELD, "", kEntry, 2105, 43, 186, 127, 8},
    {WC_BUTTON, "Select Files...", kPush, 2201, 176, 183, 69, 14},
    {WC_STATIC, "Action", kGroupBox, kNoId, 4, 129, 241, 51},
    {WC_BUTTON, "All", kRadioFirst, 2103, 14, 160, 28, 10},
    {WC_BUTTON, "Changed", kRadio, 2107, 53, 160, 62, 10},
    {WC_BUTTON, "Changed or new", kRadio, 2108, 121, 160, 118, 10},
    {WC_BUTTON, "Delete original after adding", kCheck | WS_GROUP, 2202, 14, 147, 130, 10},
    {WC_BUTTON, "simulate PKZIP made zipfile", kCheck, 2203, 14, 134, 159, 10},
    {WC_STATIC, "Directories", kGroupBox, kNoId, 4, 91, 241, 37},
    {WC_BUTTON, "Add directories", kCheck, 2204, 14, 109, 155, 10},
    {WC_BUTTON, "Don't add pathnames", kCheck, 2109, 14, 96, 138, 10},
    {WC_STATIC, "EOL-Conversion", kGroupBox, kNoId, 4, 64, 241, 24},
    {WC_BUTTON, "None", kRadioFirst, 2206, 14, 68, 39, 10},
    {WC_BUTTON, "CR LF -> LF", kRadio, 2207, 70, 68, 66, 10},
    {WC_BUTTON, "LF -> CR LF", kRadio, 2208, 158, 68, 70, 10},
    {WC_STATIC, "Compression", kGroupBox, kNoId, 4, 23, 241, 38},
    {WC_SLIDER, "",
     WS_VISIBLE | WS_TABSTOP | SLS_HORIZONTAL | SLS_SNAPTOINCREMENT | SLS_BUTTONSLEFT, 2205, 66, 25,
     109, 30, "", kCompressionScales},
});

// Each static starts a group; "Action :" is hidden by the dialog while it is minimised. Cancel,
// below the two lines, has an id of its own: Esc and Close must not stop the runs. Its text is
// set from the string table.
constexpr auto kProgressControls = std::to_array<ControlTemplate>({
    {WC_STATIC, "Archive :", kText | WS_GROUP, 2303, 6, 38, 36, 8},
    {WC_STATIC, "", kText | WS_GROUP, 2301, 47, 38, 235, 8},
    {WC_STATIC, "Action :", kText | WS_GROUP, 2304, 6, 24, 36, 8},
    {WC_STATIC, "", kText | WS_GROUP, 2302, 47, 24, 235, 8},
    {WC_BUTTON, "", kPush | WS_GROUP, 2305, 118, 4, 52, 14},
});

// Shared by the new-archive and the mark-choice dialogs; only mark choice shows the check box.
constexpr auto kNameControls = std::to_array<ControlTemplate>({
    {WC_STATIC, "", kText, 2402, 8, 44, 41, 8},
    {WC_ENTRYFIELD, "", kEntry, 2400, 53, 44, 121, 8},
    {WC_BUTTON, "OK", kDefault | WS_DISABLED, DID_OK, 6, 4, 53, 14},
    {WC_BUTTON, "Cancel", kPush, DID_CANCEL, 62, 4, 53, 14},
    {WC_BUTTON, "Help", kHelp, 2000, 118, 4, 53, 14},
    {WC_BUTTON, "Case sensitive search", WS_TABSTOP | BS_AUTOCHECKBOX, 2403, 23, 26, 147, 10},
});

// The notebook 2501 fills most of the dialog, ending at x 6 + 314 = 320 of 322 and y 21 + 167 =
// 188 of 194; its pages are the templates 2600 to 2730 below.
constexpr auto kSettingsControls = std::to_array<ControlTemplate>({
    {WC_BUTTON, "Save", kDefault, DID_OK, 22, 6, 53, 14},
    {WC_BUTTON, "Cancel", kPush, DID_CANCEL, 78, 6, 53, 14},
    {WC_BUTTON, "Help", kHelp, 2000, 134, 6, 53, 14},
    {WC_NOTEBOOK, "",
     WS_VISIBLE | WS_GROUP | WS_TABSTOP | BKS_BACKPAGESBR | BKS_MAJORTABRIGHT | BKS_ROUNDEDTABS,
     2501, 6, 21, 314, 167},
});

// The settings pages give their statics that no code addresses the id 1.
constexpr auto kSetupPage = std::to_array<ControlTemplate>({
    {WC_STATIC, "Default Load Path:", kText, 1, 20, 119, 120, 8},
    {WC_ENTRYFIELD, "", kEntry, 2601, 22, 107, 172, 8},
    {WC_STATIC, "Default Add Path:", kText, 1, 20, 91, 120, 8},
    {WC_ENTRYFIELD, "", kEntry, 2602, 22, 79, 172, 8},
    {WC_STATIC, "Save Window Status", kGroupBox, 1, 20, 7, 176, 61},
    {WC_BUTTON, "Main Window", kCheck, 2603, 43, 45, 117, 10},
    {WC_BUTTON, "1. View Window", kCheck, 2604, 43, 35, 117, 10},
    {WC_BUTTON, "2. View Window", kCheck, 2605, 43, 25, 117, 10},
    {WC_BUTTON, "Comment Window", kCheck, 2606, 43, 15, 117, 10},
});

// Its own ids are 2701 to 2704; the rest come from the add dialog (kAddPageBorrows). 2205 is a
// read-only spin button here where the add dialog has a slider with that id. The EOL radio group
// is closed by the "Compression:" static, which adds WS_GROUP for that reason.
constexpr auto kAddPage = std::to_array<ControlTemplate>({
    {WC_STATIC, "Action", kGroupBox, 1, 6, 82, 205, 49},
    {WC_BUTTON, "All", kRadioFirst, 2701, 12, 112, 31, 10},
    {WC_BUTTON, "Changed", kRadio, 2702, 50, 112, 61, 10},
    {WC_BUTTON, "Changed or new", kRadio, 2703, 117, 112, 87, 10},
    {WC_BUTTON, "Delete original after adding", kCheck | WS_GROUP, 2202, 12, 100, 130, 10},
    {WC_BUTTON, "simulate PKZIP made zipfile", kCheck, 2203, 12, 87, 148, 10},
    {WC_STATIC, "Directories", kGroupBox, 1, 6, 45, 205, 34},
    {WC_BUTTON, "Add directories", kCheck, 2204, 12, 60, 150, 10},
    {WC_BUTTON, "Don't add pathnames", kCheck, 2704, 12, 48, 151, 10},
    {WC_STATIC, "EOL-Conversion", kGroupBox, 1, 6, 21, 205, 21},
    {WC_BUTTON, "None", kRadioFirst, 2206, 12, 24, 39, 10},
    {WC_BUTTON, "CR LF -> LF", kRadio, 2207, 58, 24, 68, 10},
    {WC_BUTTON, "LF -> CR LF", kRadio, 2208, 138, 24, 68, 10},
    {WC_STATIC, "Compression:", kText | WS_GROUP, 1, 13, 5, 58, 8},
    {WC_SPINBUTTON, "", WS_VISIBLE | WS_TABSTOP | SPBS_MASTER | SPBS_READONLY | SPBS_JUSTCENTER,
     2205, 71, 4, 48, 12},
});

// Own ids 2711 to 2713; 2101, 2102, 2110 and 2111 are the extract dialog's (kExtractPageBorrows).
// The Always and Never group is closed by 2713 with WS_GROUP.
constexpr auto kExtractPage = std::to_array<ControlTemplate>({
    {WC_STATIC, "Target", kGroupBox, 1, 12, 88, 189, 38},
    {WC_STATIC, "To", kText, 1, 18, 106, 39, 10},
    {WC_ENTRYFIELD, "", kEntry, 2101, 40, 108, 145, 8},
    {WC_BUTTON, "Create directory with name of archive", kCheck, 2102, 18, 93, 173, 10},
    {WC_STATIC, "Files", kGroupBox, 1, 12, 57, 190, 23},
    {WC_BUTTON, "Changed", kCheck, 2711, 18, 60, 77, 10},
    {WC_BUTTON, "Changed or new", kCheck, 2712, 99, 60, 99, 10},
    {WC_STATIC, "Overwrite", kGroupBox, 1, 12, 25, 152, 23},
    {WC_BUTTON, "Always", kRadioFirst, 2110, 18, 29, 45, 10},
    {WC_BUTTON, "Never", kRadio, 2111, 91, 29, 39, 10},
    {WC_BUTTON, "Don't use Pathnames", kCheck | WS_GROUP, 2713, 18, 9, 139, 10},
});

// Two check boxes and no radio group, so only the group box has to carry WS_GROUP.
constexpr auto kDragDropPage = std::to_array<ControlTemplate>({
    {WC_STATIC, "Show Dialogbox", kGroupBox, 1, 47, 40, 118, 53},
    {WC_BUTTON, "Add", kCheck, 2721, 71, 67, 72, 10},
    {WC_BUTTON, "Extract", kCheck, 2722, 71, 51, 72, 10},
});

// Two radio groups: the view buttons 2731 to 2734 are closed by the "Icons" group box, and the
// sorting buttons 2737 to 2740 end the list, so no control has to close them.
constexpr auto kContainerPage = std::to_array<ControlTemplate>({
    {WC_STATIC, "Standard View", kGroupBox, 1, 6, 93, 200, 38},
    {WC_BUTTON, "Details View", kRadioFirst, 2731, 18, 110, 79, 10},
    {WC_BUTTON, "Icon View", kRadio, 2732, 18, 97, 83, 10},
    {WC_BUTTON, "Name View", kRadio, 2733, 110, 110, 80, 10},
    {WC_BUTTON, "Text View", kRadio, 2734, 110, 97, 77, 10},
    {WC_STATIC, "Icons", kGroupBox, 1, 6, 48, 200, 40},
    {WC_BUTTON, "Show Icons in Details View", kCheck, 2735, 19, 68, 155, 10},
    {WC_SPINBUTTON, "", WS_VISIBLE | WS_TABSTOP | SPBS_MASTER | SPBS_ALLCHARACTERS, 2736, 18, 53,
     26, 12},
    {WC_STATIC, "Icon Size (0 = Standard)", kText, 1, 49, 55, 131, 8},
    {WC_STATIC, "Standard Sorting", kGroupBox, 1, 6, 6, 200, 38},
    {WC_BUTTON, "None", kRadioFirst, 2737, 18, 23, 84, 10},
    {WC_BUTTON, "Name", kRadio, 2738, 18, 11, 84, 10},
    {WC_BUTTON, "Length", kRadio, 2739, 110, 23, 84, 10},
    {WC_BUTTON, "Date / Time", kRadio, 2740, 110, 11, 88, 10},
});

// The contact lines name the project, its licence and where it lives; the icon 4000 is swapped for
// its grey twin by a timer.
constexpr auto kProductInfoControls = std::to_array<ControlTemplate>({
    {WC_STATIC, "Kelvo", kCentred, 1, 50, 116, 104, 18, "20.Tms Rmn"},
    {WC_STATIC, "Version 1.3", kCentred, 1, 4, 100, 173, 12, "15.Tms Rmn"},
    {WC_STATIC, "The Kelvo project", kCentred, 1, 4, 86, 173, 8},
    {WC_STATIC, "Kelvo is free software under the", kCentred, 1, 4, 77, 173, 8},
    {WC_STATIC, "GNU General Public License,", kCentred, 1, 4, 68, 173, 8},
    {WC_STATIC, "version 3 or any later version.", kCentred, 1, 4, 59, 173, 8},
    {WC_STATIC, "Source and issues:", kCentred, 1, 4, 50, 173, 8},
    {WC_STATIC, "https://kelvo.example.org/source", kCentred, 1, 4, 41, 173, 8},
    {WC_STATIC, "https://kelvo.example.org/issues", kCentred, 1, 4, 32, 173, 8},
    {WC_STATIC, "#4000", WS_VISIBLE | SS_ICON, 4000, 27, 116, 20, 16},
    {WC_BUTTON, "OK", kDefault, DID_OK, 72, 4, 40, 14},
});

// The order is fixed by the static_assert after the borrow lists, which picks entries by index (0
// extract, 1 add, 6 add page, 7 extract page, 10 product information); inserting or moving an
// entry means updating those indices. Pages take position 0, 0 and no frame flags. InsideDialog
// compares controls with cx and cy only, so the negative y of some dialogs is not checked.
constexpr std::array kDialogs = {
    DialogTemplate{2100, "Extract files", kDialogStyle, FCF_TITLEBAR, 20, -24, 201, 162, "",
                   kExtractControls},
    DialogTemplate{2200, "Add files", kDialogStyle, FCF_TITLEBAR, 25, -72, 250, 203, "",
                   kAddControls},
    DialogTemplate{2300, "", kDialogStyle, FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON, 50, 83, 288,
                   53, "", kProgressControls},
    DialogTemplate{2400, "", kDialogStyle, FCF_TITLEBAR, 12, 39, 192, 64, "", kNameControls},
    DialogTemplate{2500, "Save Settings", kDialogStyle, FCF_TITLEBAR, 57, -51, 322, 194, "",
                   kSettingsControls},
    DialogTemplate{2600, "", kPageStyle, 0, 0, 0, kPageCx, kPageCy, "", kSetupPage},
    DialogTemplate{2700, "", kPageStyle, 0, 0, 0, kPageCx, kPageCy, "", kAddPage},
    DialogTemplate{2710, "", kPageStyle, 0, 0, 0, kPageCx, kPageCy, "", kExtractPage},
    DialogTemplate{2720, "", kPageStyle, 0, 0, 0, kPageCx, kPageCy, "", kDragDropPage},
    DialogTemplate{2730, "", kPageStyle, 0, 0, 0, kPageCx, kPageCy, "", kContainerPage},
    DialogTemplate{2990, "Product Information", kDialogStyle, FCF_TITLEBAR, 32, -2, 181, 148, "",
                   kProductInfoControls},
};

// Checks run at compile time. A control id is the dialog id plus a small number, apart from the
// standard buttons, unaddressed statics and the ids a dialog borrows from another.
constexpr USHORT kSmallNumber = 50;

// Compares the class name text, so a control counts as static only when its className equals
// WC_STATIC.
constexpr bool IsStatic(const ControlTemplate& c) {
    return c.className == std::string_view(WC_STATIC);
}

// Id 1 may repeat on statics; an addressed control's id is unique within its dialog.
constexpr bool UniqueIds(std::span<const ControlTemplate> controls) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const USHORT id = controls[i].id;
            if (id != controls[j].id || id == kNoId) {
                continue;
            }
            if (id != DID_OK || (!IsStatic(controls[i]) && !IsStatic(controls[j]))) {
                return false;
            }
        }
    }
    return true;
}

// An id passes when it is standard (DID_OK, DID_CANCEL, the Help id 2000 or kNoId), lies in the
// dialog's own range, or is listed in borrowed. The range is [dialog.id, dialog.id + 50): for the
// add dialog 2200 that accepts 2201 to 2208 but not 2103, which needs kAddBorrows.
constexpr bool IdsInRange(const DialogTemplate& dialog, std::span<const USHORT> borrowed = {}) {
    for (const ControlTemplate& c : dialog.controls) {
        const bool standard = c.id == DID_OK || c.id == DID_CANCEL || c.id == 2000 || c.id == kNoId;
        const bool own = c.id >= dialog.id && c.id < dialog.id + kSmallNumber;
        bool isBorrowed = false;
        for (USHORT b : borrowed) {
            isBorrowed = isBorrowed || b == c.id;
        }
        if (!standard && !own && !isBorrowed) {
            return false;
        }
    }
    return true;
}

// Each control must start at a non-negative x and y, have a positive width and height, and end
// within the dialog's cx and cy; e.g. the progress dialog's text 2301 ends at 47 + 235 = 282 of
// 288.
constexpr bool InsideDialog(const DialogTemplate& dialog) {
    for (const ControlTemplate& c : dialog.controls) {
        if (c.x < 0 || c.y < 0 || c.cx <= 0 || c.cy <= 0 || c.x + c.cx > dialog.cx ||
            c.y + c.cy > dialog.cy) {
            return false;
        }
    }
    return true;
}

// Masking with BS_PRIMARYSTYLES ignores extra bits such as WS_GROUP and WS_TABSTOP, so kRadioFirst
// and kRadio both count; other button kinds do not.
constexpr bool IsRadio(const ControlTemplate& c) {
    return c.className == std::string_view(WC_BUTTON) &&
           (c.style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON;
}

// A radio group opens with WS_GROUP and WS_TABSTOP, holds no other WS_GROUP, and the next control
// closes it with WS_GROUP.
constexpr bool RadioGroupsDelimited(std::span<const ControlTemplate> controls) {
    // The first condition applies at each edge of a run of radio buttons: a radio that opens a run
    // needs WS_GROUP and WS_TABSTOP, and the first non-radio after a run needs WS_GROUP. In the
    // extract dialog, entry 2106 follows radio 2105, so radio is false and follows true, and
    // kEntry | WS_GROUP supplies the bit. Non-radio after non-radio is not checked.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const bool radio = IsRadio(controls[i]);
        const bool follows = i > 0 && IsRadio(controls[i - 1]);
        const ULONG starts = radio ? (WS_GROUP | WS_TABSTOP) : WS_GROUP;
        if (radio != follows && (controls[i].style & starts) != starts) {
            return false;
        }
        if (radio && follows && (controls[i].style & WS_GROUP) != 0) {
            return false;
        }
    }
    return true;
}

// Runs the three per-dialog checks over every entry of kDialogs; IdsInRange is asserted separately
// because each dialog needs its own borrow list.
constexpr bool CheckAll() {
    for (const DialogTemplate& dialog : kDialogs) {
        if (!UniqueIds(dialog.controls) || !InsideDialog(dialog) ||
            !RadioGroupsDelimited(dialog.controls)) {
            return false;
        }
    }
    return true;
}
static_assert(CheckAll());

// Ids each dialog uses outside its own range: the add dialog borrows from the extract dialog's
// 2100 range, the add page from the add dialog's 2200 range, the extract page from 2100, and
// product information takes its icon's id 4000.
constexpr std::array<USHORT, 5> kAddBorrows = {2103, 2105, 2107, 2108, 2109};
constexpr std::array<USHORT, 7> kAddPageBorrows = {2202, 2203, 2204, 2205, 2206, 2207, 2208};
constexpr std::array<USHORT, 4> kExtractPageBorrows = {2101, 2102, 2110, 2111};
constexpr std::array<USHORT, 1> kProductInfoBorrows = {4000};
// Each index must match the order of kDialogs; a dialog with no borrow list passes only with
// standard and own ids.
static_assert(IdsInRange(kDialogs[0]) && IdsInRange(kDialogs[1], kAddBorrows) &&
              IdsInRange(kDialogs[2]) && IdsInRange(kDialogs[3]) && IdsInRange(kDialogs[4]) &&
              IdsInRange(kDialogs[5]) && IdsInRange(kDialogs[6], kAddPageBorrows) &&
              IdsInRange(kDialogs[7], kExtractPageBorrows) && IdsInRange(kDialogs[8]) &&
              IdsInRange(kDialogs[9]) && IdsInRange(kDialogs[10], kProductInfoBorrows));

}  // namespace

// The span refers to the static constexpr array, so it stays valid for the whole run of the
// program.
std::span<const DialogTemplate> ProgramDialogs() {
    return kDialogs;
}

}  // namespace kelvo
