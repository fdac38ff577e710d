/*
 * Shows the two modal message boxes over the main frame, with their texts loaded from the
 * resources. AskRetry waits for the answer and tells its caller whether to try again.
 */
#include "shell/message_boxes.h"

#include "platform/core/dialog_api.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/load_text.h"

namespace kelvo {

namespace {

constexpr ULONG kErrorTitle = text_id::kErrorTitle;
constexpr ULONG kDiskTrouble = text_id::kDiskTrouble;

}  // namespace

void ShowErrorBox(const std::string& text) {
    WinMessageBox(HWND_DESKTOP, AppGlobals.hwndFrame, text.c_str(), LoadText(kErrorTitle).c_str(),
                  1, MB_OK | MB_ERROR);
}

bool AskRetry() {
    // Any answer but Retry counts as Cancel.
    return WinMessageBox(HWND_DESKTOP, AppGlobals.hwndFrame, LoadText(kDiskTrouble).c_str(),
                         LoadText(kErrorTitle).c_str(), 1, MB_RETRYCANCEL | MB_ERROR) == MBID_RETRY;
}

}  // namespace kelvo
