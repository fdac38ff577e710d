// The Setup page: the default load and add paths, and which window states Save captures. Its
// UM_APPLYPAGE comes last of all pages, as it writes the profile.
#include <string>

#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "settings/settings_pages.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/app_messages.h"
#include "shell/message_boxes.h"

namespace kelvo {

namespace {

namespace s = settings_id;

constexpr LONG kFontLimit = 30;

// A window's state can be saved only while it is open.
void OfferWindow(HWND page, USHORT id, HWND frame) {
    if (WinIsWindow(0, frame)) {
        SetCheck(page, id, true);
    } else {
        WinEnableControl(page, id, FALSE);
    }
}

std::string FontOf(HWND hwnd) {
    char font[kFontLimit] = {};
    WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof font - 1, font, 0);
    return font;
}

void Show(HWND page) {
    const SettingsRecord& settings = ProgramSettings();
    for (const USHORT id : {s::kLoadPath, s::kAddPath}) {
        WinSendDlgItemMsg(page, id, EM_SETTEXTLIMIT, MPFROMSHORT(kPathLimit), nullptr);
    }
    WinSetDlgItemText(page, s::kLoadPath, settings.work.c_str());
    WinSetDlgItemText(page, s::kAddPath, settings.source.c_str());
    SetCheck(page, s::kSaveMain, true);
    OfferWindow(page, s::kSaveViewer1, AppGlobals.hwndViewFrame[0]);
    OfferWindow(page, s::kSaveViewer2, AppGlobals.hwndViewFrame[1]);
    OfferWindow(page, s::kSaveComment, AppGlobals.hwndCommentFrame);
}

void CaptureMainWindow(SettingsRecord& settings) {
    SWP swp;
    if (WinQueryWindowPos(AppGlobals.hwndFrame, &swp)) {
        settings.main = WindowPlace{swp.x, swp.y, swp.cx, swp.cy};
    }
    settings.statuslineFont = FontOf(AppGlobals.hwndClient);
    settings.listboxFont = FontOf(AppGlobals.hwndContainer);
}

void Apply(HWND page) {
    SettingsRecord& settings = ProgramSettings();
    // Folders that do not exist yet are taken: they are made, or the user is told, when used.
    settings.work = FieldText(page, s::kLoadPath, kPathLimit);
    settings.source = FieldText(page, s::kAddPath, kPathLimit);
    const SaveGroups groups{IsChecked(page, s::kSaveMain), IsChecked(page, s::kSaveViewer1),
                            IsChecked(page, s::kSaveViewer2), IsChecked(page, s::kSaveComment)};
    if (groups.main) {
        CaptureMainWindow(settings);
    }
    // Each window copies its own state on its own thread; a window closed meanwhile answers
    // nothing and its stored state stays.
    if (groups.viewer1) {
        WinSendMsg(AppGlobals.hwndViewFrame[0], UM_SAVESTATE, MPFROMLONG(1), nullptr);
    }
    if (groups.viewer2) {
        WinSendMsg(AppGlobals.hwndViewFrame[1], UM_SAVESTATE, MPFROMLONG(2), nullptr);
    }
    if (groups.comment) {
        WinSendMsg(AppGlobals.hwndCommentFrame, UM_SAVESTATE, MPFROMLONG(0), nullptr);
    }
    SaveSettings(settings, SettingsFilePath(AppGlobals.szIniDir), groups, AskRetry);
}

}  // namespace

MRESULT SetupPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            Show(hwnd);
            return nullptr;
        case UM_APPLYPAGE:
            Apply(hwnd);
            return nullptr;
        default:
            return PageDefaultProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
