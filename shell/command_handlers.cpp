/*
 * Carries out the main window's menu commands, each given the client window: New, Open, Close and
 * Delete of the archive, marking, container view and sort, help and product information. Most act
 * on the container and archive path kept in AppGlobals, then refresh the status text, toolbar or
 * title. View and sort choices are also stored in ProgramSettings' container word, so the next
 * write of the profile keeps them.
 */
#include "shell/command_handlers.h"

#include <cstdio>
#include <string>

#include "catalogue/comparators.h"
#include "catalogue/container_view.h"
#include "catalogue/listing_thread.h"
#include "catalogue/marking.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/help_requests.h"
#include "shell/listing_requests.h"
#include "shell/load_text.h"
#include "shell/main_window_data.h"
#include "shell/new_archive.h"
#include "shell/open_archive.h"
#include "shell/product_info.h"
#include "shell/program_entry.h"
#include "shell/status_line.h"
#include "shell/toolbar.h"

namespace kelvo {

namespace {

// The mode goes by address as the mark-choice dialog's creation data; 0 asks it to mark, 1 to
// unmark.
constexpr ULONG kMarkMode = 0;
constexpr ULONG kUnmarkMode = 1;

// The dialog is modal, so the status text and toolbar are refreshed only after it closes, when the
// marks are final.
void RunMarkChoice(HWND client, ULONG mode) {
    WinDlgBox(HWND_DESKTOP, client, MarkChoiceDlgProc, 0, dialog_id::kNameEntry, &mode);
    UpdateStatusText();
    UpdateToolbar();
}

// The container is switched through ViewAttributes, and the same view is stored in the settings
// word.
void SetView(CnrView view) {
    SetContainerView(AppGlobals.hwndContainer, ViewAttributes(view));
    ProgramSettings().container.setView(view);
}

// Sorts the records now and stores the order for the settings.
void SortRecords(CnrSort sort) {
    SortMembers(AppGlobals.hwndContainer, sort);
    ProgramSettings().container.setSort(sort);
}

}  // namespace

void NewArchiveCommand(HWND client) {
    WinDlgBox(HWND_DESKTOP, client, NewArchiveDlgProc, 0, dialog_id::kNameEntry, nullptr);
}

void OpenArchiveCommand(HWND client) {
    if (MainWindowData* data = DataOf(client)) {
        OpenArchiveDialog(data->lastOpenDir);
    }
    UpdateTitle();
    StartListing();  // also after Cancel: the archive shown is listed again
}

// Listings still running are abandoned before the container is emptied, so a late listing cannot
// fill it again.
void CloseArchiveCommand(HWND client) {
    AbandonListings();
    AppGlobals.ArchivePath.clear();
    if (MainWindowData* data = DataOf(client)) {
        data->lastOpenDir.clear();
    }
    // A null array with a count of 0 removes every record; CMA_FREE frees them and CMA_INVALIDATE
    // repaints.
    WinSendMsg(AppGlobals.hwndContainer, CM_REMOVERECORD, nullptr,
               MPFROM2SHORT(0, CMA_FREE | CMA_INVALIDATE));
    AppGlobals.szStatus.clear();
    UpdateToolbar();
    UpdateTitle();
    InvalidateStatusLine();
}

// No is preselected: Enter must never destroy the whole file.
void DeleteArchiveCommand(HWND client) {
    ULONG answer = WinMessageBox(
        HWND_DESKTOP, AppGlobals.hwndFrame, LoadText(text_id::kDeleteArchiveQuestion).c_str(),
        LoadText(text_id::kAttentionTitle).c_str(), 1, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer != MBID_YES) {
        return;
    }
    // The path may be in double quotes when it holds a blank, and these come off before the file
    // name is handed to remove.
    if (std::string archive = AppGlobals.ArchivePath.get(); !archive.empty()) {
        std::remove(WithoutEnclosingQuotes(archive).c_str());  // a failure is not reported
    }
    // The Close command is sent rather than called, so the deleted archive is closed by the same
    // WM_COMMAND path as the menu's Close.
    WinSendMsg(client, WM_COMMAND, MPFROMSHORT(menu_id::kClose), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

void MarkAllCommand(HWND) {
    MarkAll(AppGlobals.hwndContainer, true);
    UpdateStatusText();
    UpdateToolbar();
}

void MarkChoiceCommand(HWND client) {
    RunMarkChoice(client, kMarkMode);
}

void UnmarkAllCommand(HWND) {
    MarkAll(AppGlobals.hwndContainer, false);
    UpdateStatusText();
    UpdateToolbar();
}

void UnmarkChoiceCommand(HWND client) {
    RunMarkChoice(client, kUnmarkMode);
}

void DetailsViewCommand(HWND) {
    SetView(CnrView::kDetails);
}
void IconViewCommand(HWND) {
    SetView(CnrView::kIcon);
}
void NameViewCommand(HWND) {
    SetView(CnrView::kName);
}
void TextViewCommand(HWND) {
    SetView(CnrView::kText);
}

void SortNoneCommand(HWND) {
    ProgramSettings().container.setSort(CnrSort::kNone);
    StartListing(CnrSort::kNone);  // the archiver's own order comes back with a new listing
}

void SortByNameCommand(HWND) {
    SortRecords(CnrSort::kName);
}
void SortByLengthCommand(HWND) {
    SortRecords(CnrSort::kLength);
}
void SortByDateTimeCommand(HWND) {
    SortRecords(CnrSort::kDateTime);
}

void ToolbarHelpCommand(HWND) {
    DisplayHelpPanel(panel_id::kToolbar);
}

void UsingHelpCommand(HWND) {
    DisplayHelpPanel(panel_id::kUsingHelp);
}

void ProductInfoCommand(HWND client) {
    WinDlgBox(HWND_DESKTOP, client, ProductInfoDlgProc, 0, dialog_id::kProductInfo, nullptr);
}

}  // namespace kelvo
