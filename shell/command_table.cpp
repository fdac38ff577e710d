/*
 * Holds the main window's commands as one constant table and answers questions about it. Commands
 * hands out the whole table. FindCommand maps a menu item, background pop-up item or toolbar
 * button id to its row. IsOffered and IsChecked decide a row's enabling and check mark from the
 * archive state and the container options. RunCommand dispatches an id to its handler, but only in
 * the procedure the row's stage names. The rows hold no state; whatever changes is done by the
 * handlers.
 */
#include "shell/command_table.h"

#include <array>

#include "comment/comment_editor.h"
#include "operations/add_command.h"
#include "operations/delete_members.h"
#include "operations/extract_files.h"
#include "platform/core/constants.h"
#include "resources/resource_ids.h"
#include "settings/settings_notebook.h"
#include "shell/command_handlers.h"
#include "viewer/member_viewer.h"

namespace kelvo {

namespace {

using O = Offered;
using C = Checked;
using S = Stage;
namespace m = menu_id;
namespace b = button_id;
namespace p = panel_id;

// name, menu item, submenu, background pop-up item, on the record pop-up, button, key, panel,
// offered, checked, choice, stage, handler.
constexpr std::array kCommands = std::to_array<Command>({
    {"New", m::kNew, m::kFile, m::kNew, false, b::kNew, VK_F4, p::kNew, O::kAlways, C::kNever, 0,
     S::kWindow, NewArchiveCommand},
    {"Open", m::kOpen, m::kFile, m::kOpen, false, b::kOpen, VK_F3, p::kOpen, O::kAlways, C::kNever,
     0, S::kWindow, OpenArchiveCommand},
    {"Close", m::kClose, m::kFile, m::kClose, false, b::kClose, VK_F2, p::kClose, O::kAlways,
     C::kNever, 0, S::kWindow, CloseArchiveCommand},
    {"Delete archive", m::kDeleteArchive, m::kFile, m::kDeleteArchive, false, 0, 0,
     p::kDeleteArchive, O::kAlways, C::kNever, 0, S::kWindow, DeleteArchiveCommand},
    {"Settings", m::kSettings, m::kFile, m::kSettings, false, 0, 0, p::kSettings, O::kAlways,
     C::kNever, 0, S::kWindow, ShowSettingsNotebook},
    {"Add", m::kAdd, m::kEdit, 0, false, b::kAdd, VK_F5, p::kAdd, O::kArchiveOpen, C::kNever, 0,
     S::kWindow, AddFilesCommand},
    {"Extract", m::kExtract, m::kEdit, 0, true, b::kExtract, VK_F6, p::kExtract, O::kRecords,
     C::kNever, 0, S::kWindow, ExtractFiles},
    {"Delete members", m::kDeleteMembers, m::kEdit, 0, true, b::kDeleteMembers, VK_F7,
     p::kDeleteMembers, O::kMarked, C::kNever, 0, S::kWindow, DeleteMembers},
    {"View", m::kView, m::kEdit, 0, true, b::kView, VK_F8, p::kView, O::kMarkedViewerFree,
     C::kNever, 0, S::kWindow, StartViewer},
    {"Edit comment", m::kEditComment, m::kEdit, m::kPopupEditComment, false, b::kEditComment, 0,
     p::kComment, O::kOpenCommentFree, C::kNever, 0, S::kWindow, StartCommentEditor},
    {"Mark all", m::kMarkAll, m::kMark, 0, false, b::kMarkAll, 0, p::kMarkAll, O::kRecords,
     C::kNever, 0, S::kWindow, MarkAllCommand},
    {"Mark choice", m::kMarkChoice, m::kMark, 0, false, b::kMarkChoice, 0, p::kMarkChoice,
     O::kRecords, C::kNever, 0, S::kWindow, MarkChoiceCommand},
    {"Unmark all", m::kUnmarkAll, m::kMark, 0, false, b::kUnmarkAll, 0, p::kUnmarkAll, O::kRecords,
     C::kNever, 0, S::kWindow, UnmarkAllCommand},
    {"Unmark choice", m::kUnmarkChoice, m::kMark, 0, false, b::kUnmarkChoice, 0,
     p::kUnmarkChoiceOfMenu, O::kRecords, C::kNever, 0, S::kWindow, UnmarkChoiceCommand},
    {"Details view", m::kDetailsView, m::kViews, 0, false, 0, 0, p::kViews, O::kAlways, C::kView,
     static_cast<int>(CnrView::kDetails), S::kSubclass, DetailsViewCommand},
    {"Icon view", m::kIconView, m::kViews, 0, false, 0, 0, p::kViews, O::kAlways, C::kView,
     static_cast<int>(CnrView::kIcon), S::kSubclass, IconViewCommand},
    {"Name view", m::kNameView, m::kViews, 0, false, 0, 0, p::kViews, O::kAlways, C::kView,
     static_cast<int>(CnrView::kName), S::kSubclass, NameViewCommand},
    {"Text view", m::kTextView, m::kViews, 0, false, 0, 0, p::kViews, O::kAlways, C::kView,
     static_cast<int>(CnrView::kText), S::kSubclass, TextViewCommand},
    {"Sort none", m::kSortNone, m::kSort, 0, false, 0, 0, p::kSorting, O::kAlways, C::kSort,
     static_cast<int>(CnrSort::kNone), S::kSubclass, SortNoneCommand},
    {"Sort by name", m::kSortByName, m::kSort, 0, false, 0, 0, p::kSorting, O::kAlways, C::kSort,
     static_cast<int>(CnrSort::kName), S::kSubclass, SortByNameCommand},
    {"Sort by length", m::kSortByLength, m::kSort, 0, false, 0, 0, p::kSorting, O::kAlways,
     C::kSort, static_cast<int>(CnrSort::kLength), S::kSubclass, SortByLengthCommand},
    {"Sort by date and time", m::kSortByDateTime, m::kSort, 0, false, 0, 0, p::kSorting, O::kAlways,
     C::kSort, static_cast<int>(CnrSort::kDateTime), S::kSubclass, SortByDateTimeCommand},
    {"Using help", m::kUsingHelp, m::kHelp, 0, false, 0, 0, p::kUsingHelpItem, O::kAlways,
     C::kNever, 0, S::kWindow, UsingHelpCommand},
    {"Product information", m::kProductInfo, m::kHelp, 0, false, 0, 0, p::kProductInfo, O::kAlways,
     C::kNever, 0, S::kWindow, ProductInfoCommand},
    {"Toolbar help", 0, 0, 0, false, b::kHelp, 0, p::kToolbar, O::kAlways, C::kNever, 0, S::kWindow,
     ToolbarHelpCommand},
});

}  // namespace

// The span views the static array, which lasts as long as the program, so callers may keep it.
std::span<const Command> Commands() {
    return kCommands;
}

const Command* FindCommand(USHORT id) {
    // Every id column uses 0 for "none". Without this test, id 0 would match the first row that
    // lacks one of the ids, such as "Delete archive" with button 0.
    if (id == 0) {
        return nullptr;
    }
    // Rows are searched in table order, and the first row whose menu item, pop-up item or button
    // equals the id wins. The first three File rows use the same id for menu and pop-up item, so
    // either finds them.
    for (const Command& command : kCommands) {
        if (command.item == id || command.popupItem == id || command.button == id) {
            return &command;
        }
    }
    return nullptr;
}

// Records and marks count only with an archive open, as a listing never leaves records behind
// without one.
bool IsOffered(const Command& command, const ArchiveState& s) {
    // Each condition builds on the one before it: with s.open false and s.records true, records is
    // false, so "Mark all" (kRecords) is not offered.
    const bool records = s.open && s.records;
    const bool marked = records && s.marked;
    switch (command.offered) {
        case Offered::kAlways:
            return true;
        case Offered::kArchiveOpen:
            return s.open;
        case Offered::kRecords:
            return records;
        case Offered::kMarked:
            return marked;
        case Offered::kMarkedViewerFree:
            return marked && s.viewerFree;
        case Offered::kOpenCommentFree:
            return s.open && s.commentFree;
    }
    // Reached only by a value outside the enumerators; such a command is never offered.
    return false;
}

// The container's current view or sort, as an int, is compared with the row's choice. The "Icon
// view" row holds static_cast<int>(CnrView::kIcon), so it is checked only while view() is kIcon.
bool IsChecked(const Command& command, const ContainerOptions& options) {
    switch (command.checked) {
        case Checked::kNever:
            return false;
        case Checked::kView:
            return static_cast<int>(options.view()) == command.choice;
        case Checked::kSort:
            return static_cast<int>(options.sort()) == command.choice;
    }
    return false;
}

void RunCommand(HWND client, USHORT id, Stage stage) {
    // A call with the other stage does nothing, so each handler runs only from the procedure its
    // row names. Ids with no row do nothing at all.
    if (const Command* command = FindCommand(id); command != nullptr && command->stage == stage) {
        command->run(client);
    }
}

}  // namespace kelvo
