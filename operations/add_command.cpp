/*
 * Runs the Add dialog and turns what it holds into one run of zip. AddDlgProc creates an
 * AddDialogState at WM_INITDLG, keeps it in the window word for StateOf to find, and frees it at
 * WM_DESTROY. Initialise sets the controls from the saved add options and, for dropped names,
 * fills the field and may press OK itself. SelectFiles appends names from repeated file-dialog
 * passes. Adding joins the field's names with the overflow, writes them to a list file, dismisses
 * the dialog and starts AddCommand's "zip OPTIONS ARCHIVE -@" under a progress dialog.
 */
#include "operations/add_command.h"

#include <memory>
#include <optional>

#include "operations/add_files.h"
#include "operations/list_files.h"
#include "operations/progress_dialog.h"
#include "operations/run_monitor.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/file_dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/slider_constants.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/load_text.h"
#include "shell/message_boxes.h"
#include "shell/new_archive.h"
#include "shell/open_archive.h"
#include "shell/program_entry.h"

namespace kelvo {

namespace {

namespace d = dialog_id;

constexpr USHORT kRelist = 1;
// Length of each of the slider's kLevels tick marks; tick i is labelled i + 1, so the arm
// positions 0 to 2 read "1" to "3".
constexpr USHORT kTickSize = 4;
constexpr USHORT kLevels = 3;

// The dialog's state, in its window word from WM_INITDLG to WM_DESTROY: the names chosen into
// the field beside the field's own text.
struct AddDialogState {
    std::vector<ChosenName> chosen;
    // Dropped names the field had no room for: added with the field's names all the same.
    std::vector<std::string> beyondField;
    bool immediate = false;  // added at once for a drop, never shown
};

// Null before Initialise stores the pointer and after WM_DESTROY clears it.
AddDialogState* StateOf(HWND hwnd) {
    return static_cast<AddDialogState*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

std::string FieldText(HWND dialog) {
    // One extra character so a full field of kFilesFieldLimit characters and its terminator both
    // fit; the resize drops the unused zeros.
    std::string text(kFilesFieldLimit + 1, '\0');
    const ULONG length =
        WinQueryDlgItemText(dialog, d::kAddFiles, static_cast<LONG>(text.size()), text.data());
    text.resize(length);
    return text;
}

// Pairs the live text with the names chosen so far, so FilesField can still recognise chosen words
// after the user edits around them.
FilesField FieldOf(HWND dialog, const AddDialogState& state) {
    return FilesField{FieldText(dialog), state.chosen};
}

void ShowField(HWND dialog, AddDialogState& state, FilesField field) {
    state.chosen = std::move(field.chosen);
    WinSetDlgItemText(dialog, d::kAddFiles, field.text.c_str());
}

bool Checked(HWND dialog, USHORT id) {
    return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, nullptr, nullptr)) != 0;
}

void Check(HWND dialog, USHORT id, bool on) {
    WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), nullptr);
}

void WarnFieldFull(HWND owner) {
    WinMessageBox(HWND_DESKTOP, owner, LoadText(text_id::kFileDialogText).c_str(),
                  LoadText(text_id::kAttentionTitle).c_str(), 1, MB_OK | MB_WARNING);
}

// Appends names to the field; warns when some did not fit.
void AppendNames(HWND dialog, AddDialogState& state, const std::vector<std::string>& names,
                 HWND warningOwner) {
    FilesField field = FieldOf(dialog, state);
    const std::size_t appended = field.append(names);
    ShowField(dialog, state, std::move(field));
    // Names past the first one that does not fit are not kept anywhere here, unlike dropped names
    // in Initialise.
    if (appended < names.size()) {
        WarnFieldFull(warningOwner);
    }
}

void Initialise(HWND dialog, const AddDropList* dropped) {
    // Ownership passes to the window word on release; WM_DESTROY wraps the pointer in a unique_ptr
    // again to free it.
    auto state = std::make_unique<AddDialogState>();
    WinSetWindowPtr(dialog, QWL_USER, state.get());
    AddDialogState& s = *state.release();
    // OK stays off until the field holds a non-blank character (see WM_CONTROL) or names are
    // dropped.
    WinEnableControl(dialog, DID_OK, FALSE);
    const AddOptions options = ProgramSettings().add;
    switch (options.action()) {
        case AddAction::kAll:
            Check(dialog, d::kAddAll, true);
            break;
        case AddAction::kChanged:
            Check(dialog, d::kAddChanged, true);
            break;
        case AddAction::kChangedOrNew:
            Check(dialog, d::kAddChangedOrNew, true);
            break;
    }
    Check(dialog, d::kAddMove, options.move());
    Check(dialog, d::kAddPkzipCompatible, options.pkzipCompatible());
    Check(dialog, d::kAddRecurse, options.recurse());
    Check(dialog, d::kAddJunkPaths, options.junkPaths());
    WinSendDlgItemMsg(dialog, d::kAddFiles, EM_SETTEXTLIMIT, MPFROMSHORT(kFilesFieldLimit),
                      nullptr);
    switch (options.eolConversion()) {
        case EolConversion::kNone:
            Check(dialog, d::kAddEolNone, true);
            break;
        case EolConversion::kCrLfToLf:
            Check(dialog, d::kAddEolCrLfToLf, true);
            break;
        case EolConversion::kLfToCrLf:
            Check(dialog, d::kAddEolLfToCrLf, true);
            break;
    }
    for (USHORT tick = 0; tick < kLevels; ++tick) {
        WinSendDlgItemMsg(dialog, d::kAddLevel, SLM_SETTICKSIZE, MPFROM2SHORT(tick, kTickSize),
                          nullptr);
        const std::string text = std::to_string(tick + 1);
        WinSendDlgItemMsg(dialog, d::kAddLevel, SLM_SETSCALETEXT, MPFROMSHORT(tick),
                          MPFROMP(text.c_str()));
    }
    // Arm position is compression − 1: a saved compression of 3 puts the arm at position 2,
    // labelled "3".
    WinSendDlgItemMsg(dialog, d::kAddLevel, SLM_SETSLIDERINFO,
                      MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE),
                      MPFROMLONG(static_cast<ULONG>(options.compression() - 1)));
    if (dropped != nullptr) {
        FilesField field = FieldOf(dialog, s);
        const std::size_t appended = field.append(dropped->names);
        ShowField(dialog, s, std::move(field));
        // Everything from the first name that did not fit: with 10 dropped names of which 7 fit,
        // names 8 to 10 land here and Adding still adds them.
        s.beyondField.assign(dropped->names.begin() + static_cast<std::ptrdiff_t>(appended),
                             dropped->names.end());
        if (!options.showDialog()) {
            s.immediate = true;
            // WinSendMsg runs Adding synchronously inside WM_INITDLG; every path of Adding
            // dismisses the dialog in immediate mode, so it is never shown.
            WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        } else {
            // Enabled even when no dropped name fitted into the field, since beyondField still
            // holds names for Adding.
            WinEnableControl(dialog, DID_OK, TRUE);
            if (!s.beyondField.empty()) {
                WarnFieldFull(AppGlobals.hwndClient);  // about the field only: all are added
            }
        }
    }
}

// The saved source folder followed by the all-files pattern, with a "/" added when missing: a
// source of "/home/u" gives "/home/u/" plus the pattern; an empty source gives the pattern alone.
std::string StartPattern() {
    std::string source = ProgramSettings().source;
    const std::string all = LoadText(text_id::kAllFiles);
    if (source.empty()) {
        return all;
    }
    if (source.back() != '/') {
        source += '/';
    }
    return source + all;
}

// Passes of the file dialog until the user cancels it; each pass appends its names.
void SelectFiles(HWND dialog) {
    AddDialogState* state = StateOf(dialog);
    const std::string title = LoadText(text_id::kSelectFiles);
    const std::string okText = LoadText(text_id::kSelect);
    // One FILEDLG serves every pass, so settings from one pass carry into the next.
    FILEDLG fild;
    InitFileDlg(fild);
    fild.fl |= FDS_MULTIPLESEL;
    fild.pszTitle = title.c_str();
    fild.pszOKButton = okText.c_str();
    fild.szFullFile = StartPattern();
    // Declared outside the loop because pszIDrive points into it while the next WinFileDlg call
    // runs.
    std::string folder;
    for (;;) {
        // WinFileDlg returns 0 when the dialog could not be run; nothing more is appended.
        if (WinFileDlg(HWND_DESKTOP, dialog, &fild) == 0) {
            return;
        }
        if (fild.lReturn == DID_OK) {
            AppendNames(dialog, *state, fild.papszFQFilename, dialog);
            WinFreeFileDlgList(fild.papszFQFilename);
            // The next pass starts where this one ended.
            const std::size_t slash = fild.szFullFile.rfind('/');
            // The folder of the last chosen file: "/home/u/a.txt" gives "/home/u", "/a.txt" gives
            // "/", a name without "/" gives an empty string.
            folder = slash == std::string::npos ? std::string()
                     : slash == 0               ? std::string("/")
                                                : fild.szFullFile.substr(0, slash);
            fild.pszIDrive = folder.c_str();
            fild.szFullFile = LoadText(text_id::kAllFiles);
            WinEnableControl(dialog, DID_OK, TRUE);
        }
        // After OK the loop opens the dialog again; only Cancel or a failure ends it.
        if (fild.lReturn == DID_CANCEL) {
            return;
        }
    }
}

AddOptions OptionsFromControls(HWND dialog) {
    AddOptions options;
    // Cleared first so no bit outside the fields set below survives from construction.
    options.word = 0;
    options.setMove(Checked(dialog, d::kAddMove));
    options.setPkzipCompatible(Checked(dialog, d::kAddPkzipCompatible));
    options.setRecurse(Checked(dialog, d::kAddRecurse));
    options.setJunkPaths(Checked(dialog, d::kAddJunkPaths));
    // When neither Changed nor Changed-or-New is checked, the action is All; likewise no
    // conversion unless one EOL button is checked.
    options.setAction(Checked(dialog, d::kAddChanged)        ? AddAction::kChanged
                      : Checked(dialog, d::kAddChangedOrNew) ? AddAction::kChangedOrNew
                                                             : AddAction::kAll);
    options.setEolConversion(Checked(dialog, d::kAddEolCrLfToLf)   ? EolConversion::kCrLfToLf
                             : Checked(dialog, d::kAddEolLfToCrLf) ? EolConversion::kLfToCrLf
                                                                   : EolConversion::kNone);
    const ULONG level = LONGFROMMR(
        WinSendDlgItemMsg(dialog, d::kAddLevel, SLM_QUERYSLIDERINFO,
                          MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), nullptr));
    // Arm positions 0 to 2 become compression levels 1 to 3.
    options.setCompression(static_cast<int>(level & 0xF) + 1);
    return options;
}

// Shows a line feed as "^J" and a carriage return as "^M", so "a\nb" reads "a^Jb" on one line of
// the message.
std::string CaretForm(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        if (c == '\n') {
            shown += "^J";
        } else if (c == '\r') {
            shown += "^M";
        } else {
            shown += c;
        }
    }
    return shown;
}

void Adding(HWND dialog) {
    AddDialogState* state = StateOf(dialog);
    // Field names in text order first, then the dropped names that did not fit.
    std::vector<std::string> names = FieldOf(dialog, *state).names();
    names.insert(names.end(), state->beyondField.begin(), state->beyondField.end());
    for (const std::string& name : names) {
        // zip reads one name per line of the list, so a single name with a line break stops the
        // whole add and is named in the error.
        if (AnyNameHasLineBreak({name})) {
            // In immediate mode the dialog was never shown, so the main client owns the box and
            // the dialog is dismissed; otherwise the dialog stays open for the user to edit the
            // field.
            WinMessageBox(HWND_DESKTOP, state->immediate ? AppGlobals.hwndClient.load() : dialog,
                          (LoadText(text_id::kNameWithLineBreak) + CaretForm(name)).c_str(),
                          LoadText(text_id::kErrorTitle).c_str(), 1, MB_OK | MB_ERROR);
            if (state->immediate) {
                WinDismissDlg(dialog, 1);
            }
            return;
        }
    }
    std::optional<ListFile> file = CreateListFile(AskRetry);
    if (!file) {
        WinDismissDlg(dialog, 1);
        return;
    }
    const bool written = WriteListFileNames(file->stream, names);
    file->stream.close();
    // Read before WinDismissDlg, while the controls still exist.
    const AddOptions options = OptionsFromControls(dialog);
    WinDismissDlg(dialog, 1);
    // The dialog is already gone here, so a failed write ends with the error box and no run.
    if (!written || !file->stream) {
        // Adding only part of the names would be wrong.
        ShowErrorBox(LoadText(text_id::kDiskTrouble));
        return;
    }
    HWND progress = OpenProgressDialog(kRelist, text_id::kAddProgressTitle);
    StartAdd(progress, file->name, options);
    AllRunsStarted(progress);
}

}  // namespace

// Example: with move and recurse set, the words are "zip -m -r", then the archive path, then "-@";
// zip takes the names from listFile on standard input.
ToolCommand AddCommand(const AddOptions& options, const std::string& archive,
                       const std::string& listFile) {
    ToolCommand command;
    command.words = {"zip"};
    for (std::string& word : AddOptionWords(options)) {
        command.words.push_back(std::move(word));
    }
    // The archive is a full path, so it can never be read as an option.
    command.words.push_back(WithoutEnclosingQuotes(archive));
    command.words.emplace_back("-@");
    command.stdinFile = listFile;
    command.mergeStderr = true;    // zip's complaints on either stream reach the report
    command.outliveReader = true;  // should we end halfway, zip still puts the new archive in place
    return command;
}

void StartAdd(HWND progress, const std::string& listFile, const AddOptions& options) {
    StartRun(progress, AddCommand(options, AppGlobals.ArchivePath.get(), listFile));
}

void ShowAddDialog(const AddDropList* dropped) {
    // WinDlgBox is modal, so the dropped list outlives the dialog; the const_cast only fits the
    // creation-parameter type, and Initialise only reads the list.
    WinDlgBox(HWND_DESKTOP, AppGlobals.hwndClient, AddDlgProc, 0, d::kAdd,
              const_cast<AddDropList*>(dropped));
}

void AddDroppedFiles(std::unique_ptr<AddDropList> dropped) {
    if (!dropped) {
        return;
    }
    // With no archive open, the new-archive dialog must end with 1 before the Add dialog appears.
    if (AppGlobals.ArchivePath.get().empty() &&
        WinDlgBox(HWND_DESKTOP, AppGlobals.hwndClient, NewArchiveDlgProc, 0, d::kNameEntry,
                  nullptr) != 1) {
        return;
    }
    ShowAddDialog(dropped.get());
}

void AddFilesCommand(HWND) {
    // Does nothing while no archive is open.
    if (!AppGlobals.ArchivePath.get().empty()) {
        ShowAddDialog(nullptr);
    }
}

MRESULT AddDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            Initialise(hwnd, static_cast<const AddDropList*>(PVOIDFROMMP(mp2)));
            return nullptr;
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == d::kAddFiles && SHORT2FROMMP(mp1) == EN_CHANGE) {
                // Only the field's text counts here, not beyondField: a field of blanks turns OK
                // off.
                const bool named = FieldText(hwnd).find_first_not_of(' ') != std::string::npos;
                WinEnableControl(hwnd, DID_OK, named ? TRUE : FALSE);
            }
            return nullptr;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case d::kAddSelectFiles:
                    SelectFiles(hwnd);
                    return nullptr;
                case DID_OK:
                    Adding(hwnd);
                    return nullptr;
                case DID_CANCEL:
                    WinDismissDlg(hwnd, 1);
                    return nullptr;
                default:
                    return nullptr;
            }
        case WM_HELP:
            WinSendMsg(AppGlobals.hwndHelpInstance, HM_EXT_HELP, nullptr, nullptr);
            return nullptr;
        case WM_DESTROY:
            // Takes back the state released in Initialise and frees it, then clears the word so
            // StateOf returns null afterwards.
            std::unique_ptr<AddDialogState>(StateOf(hwnd)).reset();
            WinSetWindowPtr(hwnd, QWL_USER, nullptr);
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
