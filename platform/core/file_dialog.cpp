// The standard file dialog. The core keeps a window for it on the calling thread (an object
// window, so no display mirrors it), whose procedure is the caller's hook over the dialog's own.
// The display shows the dialog itself and posts the user's answer to that window, where it
// becomes the press of OK or Cancel; a modal loop runs until then.
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/dialog_api.h"
#include "platform/core/file_dialog_api.h"
#include "platform/core/input_messages.h"
#include "platform/core/temporary_queue.h"
#include "platform/core/window_table.h"

namespace kelvo {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileDialogClass = "#FileDialog";
// The window word after QWL_USER (which holds the caller's FILEDLG): the dialog's own state.
constexpr LONG kStateWord = 4;

// Where the dialog starts, read from the record.
struct StartPoint {
    std::string folder;  // absolute, without a trailing "/" (but "/" itself)
    std::string filter;
    std::string fileName;
};

// What the dialog keeps beside the caller's record.
struct DialogState {
    std::string folder;               // the start folder: relative answers are taken from it
    std::vector<std::string> chosen;  // the user's answer, until WM_COMMAND takes it
};

FILEDLG* RecordOf(HWND hwnd) {
    return static_cast<FILEDLG*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

DialogState* StateOf(HWND hwnd) {
    return static_cast<DialogState*>(WinQueryWindowPtr(hwnd, kStateWord));
}

StartPoint StartOf(const FILEDLG& fild) {
    const std::string& full = fild.szFullFile;
    std::string folder;
    std::string last = full;
    if (std::size_t slash = full.rfind('/'); slash != std::string::npos) {
        folder = slash == 0 ? "/" : full.substr(0, slash);
        last = full.substr(slash + 1);
    }
    if (folder.empty() && fild.pszIDrive != nullptr) {
        folder = fild.pszIDrive;
    }
    std::error_code error;
    fs::path path(folder);
    if (path.empty() || path.is_relative()) {
        path = fs::current_path(error) / path;
    }
    StartPoint start;
    start.folder = path.lexically_normal().string();
    while (start.folder.size() > 1 && start.folder.back() == '/') {
        start.folder.pop_back();
    }
    if (last.find_first_of("*?[") != std::string::npos) {
        start.filter = last;
    } else {
        start.filter = "*";
        start.fileName = last;
    }
    return start;
}

std::string Qualified(const std::string& folder, const std::string& name) {
    fs::path path(name);
    if (path.is_relative()) {
        path = fs::path(folder) / path;
    }
    return path.lexically_normal().string();
}

std::vector<std::string> UnpackNames(const std::string& packed) {
    std::vector<std::string> names;
    for (std::size_t start = 0; start < packed.size();) {
        std::size_t end = packed.find('\0', start);
        if (end == std::string::npos) {
            end = packed.size();
        }
        if (end > start) {
            names.push_back(packed.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

// The class's own procedure takes the screen's answer (input messages never reach a subclass)
// and hands it to the dialog's procedure, hook first, as the press of OK or Cancel.
MRESULT FileDialogClassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WMP_FILECHOICE) {
        return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
    }
    std::vector<std::string> names;
    if (LONGFROMMP(mp2) != FALSE) {
        names = UnpackNames(TakeInputText(LONGFROMMP(mp1)));
    }
    DialogState* state = StateOf(hwnd);
    if (state == nullptr) {
        return nullptr;
    }
    state->chosen = std::move(names);
    USHORT button = state->chosen.empty() ? DID_CANCEL : DID_OK;
    WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(button), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    return nullptr;
}

void RegisterFileDialogClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WindowTable::instance().registerClass(
            {kFileDialogClass, FileDialogClassProc, 0, 8, WindowKind::Generic});
    });
}

}  // namespace

void PostFileChoice(HWND dialog, const std::vector<std::string>& names) {
    if (names.empty()) {
        WinPostMsg(dialog, WMP_FILECHOICE, nullptr, MPFROMLONG(FALSE));
        return;
    }
    std::string packed;
    for (const std::string& name : names) {
        packed += name;
        packed.push_back('\0');
    }
    ULONG ticket = StoreInputText(std::move(packed));
    if (!WinPostMsg(dialog, WMP_FILECHOICE, MPFROMLONG(ticket), MPFROMLONG(TRUE))) {
        TakeInputText(ticket);  // the dialog is gone: nobody will take the names
    }
}

MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
        case WM_HELP:
            return nullptr;
        case WM_COMMAND: {
            FILEDLG* fild = RecordOf(hwnd);
            DialogState* state = StateOf(hwnd);
            if (fild == nullptr || state == nullptr) {
                return nullptr;
            }
            USHORT id = SHORT1FROMMP(mp1);
            if (id == DID_OK && !state->chosen.empty()) {
                std::vector<std::string> names;
                for (const std::string& name : state->chosen) {
                    names.push_back(Qualified(state->folder, name));
                }
                if ((fild->fl & FDS_MULTIPLESEL) == 0) {
                    names.resize(1);
                }
                fild->szFullFile = names.front();
                fild->ulFQFCount = static_cast<ULONG>(names.size());
                if ((fild->fl & FDS_MULTIPLESEL) != 0) {
                    fild->papszFQFilename = std::move(names);
                }
                WinDismissDlg(hwnd, DID_OK);
            } else if (id == DID_CANCEL) {
                WinDismissDlg(hwnd, DID_CANCEL);
            }
            return nullptr;
        }
        case WM_CLOSE:
            WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                       MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

HWND WinFileDlg(HWND, HWND owner, FILEDLG* fild) {
    if (fild == nullptr) {
        return 0;
    }
    if (fild->cbSize != sizeof(FILEDLG)) {
        fild->lSRC = FDS_ERR_INVALID_PARAMETERS;
        return 0;
    }
    fild->lSRC = FDS_SUCCESSFUL;
    // A thread without a queue gets one for as long as the dialog is open.
    TemporaryQueue queue;
    RegisterFileDialogClass();
    const bool save = (fild->fl & FDS_SAVEAS_DIALOG) != 0;
    StartPoint start = StartOf(*fild);
    FileDialogRequest request;
    request.owner = TopLevelOf(owner);
    request.title = fild->pszTitle != nullptr ? fild->pszTitle : save ? "Save as" : "Open";
    request.okText = fild->pszOKButton != nullptr ? fild->pszOKButton : "OK";
    request.folder = start.folder;
    request.filter = start.filter;
    for (const std::string& filter : fild->otherFilters) {
        if (filter != request.filter &&
            std::ranges::find(request.otherFilters, filter) == request.otherFilters.end()) {
            request.otherFilters.push_back(filter);
        }
    }
    request.fileName = start.fileName;
    request.flags = fild->fl;
    DialogState state;
    state.folder = start.folder;

    HWND dialog = WinCreateWindow(HWND_OBJECT, kFileDialogClass, request.title.c_str(), 0, 0, 0, 0,
                                  0, owner, HWND_TOP, 0, nullptr, nullptr);
    if (dialog == 0) {
        fild->lSRC = FDS_ERR_DIALOG_LOAD_ERROR;
    } else {
        WinSetWindowPtr(dialog, QWL_USER, fild);
        WinSetWindowPtr(dialog, kStateWord, &state);
        if (fild->pfnDlgProc != nullptr) {
            WinSubclassWindow(dialog, fild->pfnDlgProc);
        }
        WinSendMsg(dialog, WM_INITDLG, nullptr, MPFROMP(fild));
        // The owner is disabled before the screen shows the dialog; the modal loop keeps it so.
        if (request.owner != 0) {
            LockForModal(request.owner);
        }
        CurrentDisplay().fileDialog(dialog, request);
        ULONG result = RunModalLoop(dialog);
        CurrentDisplay().fileDialogEnded(dialog);
        // A loop ended by the thread's end (or a destroyed dialog) counts as Cancel.
        fild->lReturn = result == DID_ERROR ? DID_CANCEL : static_cast<LONG>(result);
        WinDestroyWindow(dialog);
        if (request.owner != 0) {
            UnlockForModal(request.owner);
        }
    }
    return dialog;
}

BOOL WinFreeFileDlgList(std::vector<std::string>& names) {
    names.clear();
    names.shrink_to_fit();
    return TRUE;
}

}  // namespace kelvo
