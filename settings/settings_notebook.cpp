/*
 * Runs the modal settings dialog. On WM_INITDLG it inserts one notebook page per entry of kPages,
 * loads each page dialog and keeps its window in a heap PageTable stored in the dialog's window
 * word. Save sends UM_APPLYPAGE to the pages in kApplyOrder, frees the table, dismisses the
 * dialog, reapplies the container view and starts a new listing. Cancel frees the table and
 * dismisses the dialog without sending anything. WM_DESTROY frees once more and finds the table
 * already gone.
 */
#include "settings/settings_notebook.h"

#include <array>
#include <memory>
#include <string>

#include "catalogue/container_view.h"
#include "platform/core/dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/notebook_constants.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "settings/settings_pages.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/listing_requests.h"
#include "shell/load_text.h"

namespace kelvo {

namespace {

namespace d = dialog_id;

// The five page windows, kept in the dialog's window word from WM_INITDLG until Save or Cancel.
struct PageTable {
    HWND add = 0;
    HWND extract = 0;
    HWND dragDrop = 0;
    HWND setup = 0;
    HWND container = 0;
};

struct PageKind {
    USHORT dialog;
    USHORT tab;
    PFNWP proc;
    // Pointer to this page's PageTable field, so one loop can fill every field.
    HWND PageTable::*window;
};

// The order the user meets the pages in.
constexpr std::array kPages = {
    PageKind{d::kSetupPage, text_id::kSetupTab, SetupPageProc, &PageTable::setup},
    PageKind{d::kContainerPage, text_id::kContainerTab, ContainerPageProc, &PageTable::container},
    PageKind{d::kAddPage, text_id::kAddTab, AddPageProc, &PageTable::add},
    PageKind{d::kExtractPage, text_id::kExtractTab, ExtractPageProc, &PageTable::extract},
    PageKind{d::kDragDropPage, text_id::kDragDropTab, DragDropPageProc, &PageTable::dragDrop},
};

// The order Save stores the pages in: Setup writes the profile, so it comes last.
constexpr std::array kApplyOrder = {&PageTable::add, &PageTable::extract, &PageTable::dragDrop,
                                    &PageTable::container, &PageTable::setup};

PageTable* TableOf(HWND dialog) {
    return static_cast<PageTable*>(WinQueryWindowPtr(dialog, QWL_USER));
}

void FreeTable(HWND dialog) {
    // Deletes the table. When the window word is already null this does nothing, so freeing on
    // Save or Cancel and again on WM_DESTROY never deletes twice.
    std::unique_ptr<PageTable>(TableOf(dialog)).reset();
    WinSetWindowPtr(dialog, QWL_USER, nullptr);
}

void Initialise(HWND dialog) {
    auto table = std::make_unique<PageTable>();
    const HWND notebook = WinWindowFromID(dialog, settings_id::kNotebook);
    for (const PageKind& page : kPages) {
        // Appends a major-tab page and gets back its id, which the next two messages use.
        const ULONG id =
            LONGFROMMR(WinSendMsg(notebook, BKM_INSERTPAGE, nullptr,
                                  MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE, BKA_LAST)));
        const std::string tab = LoadText(page.tab);
        WinSendMsg(notebook, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(tab.c_str()));
        // The dialog is both parent and owner of each page, so keys a page forwards to its owner
        // reach SettingsDlgProc.
        const HWND window = WinLoadDlg(dialog, dialog, page.proc, 0, page.dialog, nullptr);
        (*table).*page.window = window;
        WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(window));
    }
    // Ownership passes to the window word; FreeTable takes it back.
    WinSetWindowPtr(dialog, QWL_USER, table.release());
}

void Save(HWND dialog) {
    // With no table the pages are skipped, but the dialog is still dismissed and the listing
    // restarted.
    if (const PageTable* table = TableOf(dialog)) {
        for (HWND PageTable::*page : kApplyOrder) {
            WinSendMsg(table->*page, UM_APPLYPAGE, nullptr, nullptr);
        }
    }
    FreeTable(dialog);
    WinDismissDlg(dialog, 1);
    // Runs after the pages have stored their options, so the container picks up the new view.
    ApplyContainerView(AppGlobals.hwndContainer);
    StartListing();
}

}  // namespace

void ShowSettingsNotebook(HWND client) {
    WinDlgBox(HWND_DESKTOP, client, SettingsDlgProc, 0, d::kSettings, nullptr);
}

MRESULT SettingsDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            Initialise(hwnd);
            return nullptr;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case DID_OK:
                    Save(hwnd);
                    return MRFROMLONG(1);
                case DID_CANCEL:
                    // No page stores anything: every change is dropped.
                    FreeTable(hwnd);
                    WinDismissDlg(hwnd, 0);
                    return nullptr;
                default:
                    return nullptr;
            }
        case WM_HELP:
            WinSendMsg(AppGlobals.hwndHelpInstance, HM_EXT_HELP, nullptr, nullptr);
            return nullptr;
        case WM_DESTROY:
            FreeTable(hwnd);
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
