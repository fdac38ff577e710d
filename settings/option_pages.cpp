// The Container, Add, Extract and Drag & Drop pages: each shows its option word's fields when it
// is created and stores them back on UM_APPLYPAGE. A radio group in which no button is checked
// leaves its field as it was.
#include <array>
#include <span>

#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/spin_button_constants.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "settings/settings_pages.h"
#include "settings/settings_record.h"
#include "shell/app_messages.h"

namespace kelvo {

namespace {

namespace s = settings_id;

// A button's place in each of these arrays is the number stored for it. CheckChoice indexes with
// the stored value, and CheckedChoice returns the index cast back to the option's enum, so the
// order here must match the enum's order.
constexpr std::array<USHORT, 4> kViewButtons = {s::kDetailsView, s::kIconView, s::kNameView,
                                                s::kTextView};
// Index 0 is kSortNone and index 3 is kSortDateTime; the same rule, place equals stored value,
// holds.
constexpr std::array<USHORT, 4> kSortButtons = {s::kSortNone, s::kSortName, s::kSortLength,
                                                s::kSortDateTime};
// Three add actions; checking the third button stores AddAction value 2.
constexpr std::array<USHORT, 3> kActionButtons = {s::kAddAll, s::kAddChanged, s::kAddChangedOrNew};
// A stored EolConversion of 1 checks the second button, and checking that button stores 1.
constexpr std::array<USHORT, 3> kEolButtons = {s::kAddEolNone, s::kAddEolCrLfToLf,
                                               s::kAddEolLfToCrLf};

// Upper limit of the icon size spin button; 99 also fits the 7-bit field that StoreContainer masks
// to.
constexpr LONG kIconSizeMax = 99;
// Compression levels offered by the Add page's spin button, 1 to 3 inclusive.
constexpr LONG kCompressionMin = 1;
constexpr LONG kCompressionMax = 3;
// The compression spin button shows one digit: its text fits 3 bytes.
constexpr USHORT kCompressionText = 3;
// Two digits for a size up to 99, plus the terminator, fit in these 4 bytes.
constexpr USHORT kIconSizeText = 4;

// Checks the group's button for `value`; a value no button stands for checks none.
void CheckChoice(HWND page, std::span<const USHORT> buttons, unsigned value) {
    if (value < buttons.size()) {
        SetCheck(page, buttons[value], true);
    }
}

// The checked button's place in the group, or -1 for none.
int CheckedChoice(HWND page, std::span<const USHORT> buttons) {
    // Buttons are tested in array order, so if more than one were checked the earliest would win.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (IsChecked(page, buttons[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The spin button takes the upper limit in the first parameter and the lower one in the second,
// hence the swapped order.
void SetLimits(HWND page, USHORT id, LONG lower, LONG upper) {
    WinSendDlgItemMsg(page, id, SPBM_SETLIMITS, MPFROMLONG(static_cast<ULONG>(upper)),
                      MPFROMLONG(static_cast<ULONG>(lower)));
}

void SetSpinValue(HWND page, USHORT id, LONG value) {
    WinSendDlgItemMsg(page, id, SPBM_SETCURRENTVALUE, MPFROMLONG(static_cast<ULONG>(value)),
                      nullptr);
}

void ShowContainer(HWND page) {
    // A copy of the container options: showing the page reads them but never changes the stored
    // record.
    const ContainerOptions options = ProgramSettings().container;
    SetCheck(page, s::kShowIcons, options.showIcons());
    SetLimits(page, s::kIconSize, 0, kIconSizeMax);
    SetSpinValue(page, s::kIconSize, options.iconSize());
    CheckChoice(page, kSortButtons, static_cast<unsigned>(options.sort()));
    // The view group is not checked here but when UM_INITRADIO is handled, after this WM_INITDLG
    // handling has returned. The posted message reads the view from the settings record at that
    // time.
    WinPostMsg(page, UM_INITRADIO, nullptr, nullptr);
}

void StoreContainer(HWND page) {
    ContainerOptions& options = ProgramSettings().container;
    if (const int view = CheckedChoice(page, kViewButtons); view >= 0) {
        options.setView(static_cast<CnrView>(view));
    }
    options.setShowIcons(IsChecked(page, s::kShowIcons));
    // The field holds 7 bits; the spin button keeps to 0..99.
    options.setIconSize(static_cast<int>(SpinValue(page, s::kIconSize, kIconSizeText) & 0x7F));
    if (const int sort = CheckedChoice(page, kSortButtons); sort >= 0) {
        options.setSort(static_cast<CnrSort>(sort));
    }
}

void ShowAdd(HWND page) {
    // Like ShowContainer, this works on a copy, and the action group is checked later through
    // UM_INITRADIO.
    const AddOptions options = ProgramSettings().add;
    CheckChoice(page, kEolButtons, static_cast<unsigned>(options.eolConversion()));
    SetCheck(page, s::kAddMove, options.move());
    SetCheck(page, s::kAddPkzipCompatible, options.pkzipCompatible());
    SetCheck(page, s::kAddRecurse, options.recurse());
    SetCheck(page, s::kAddJunkPaths, options.junkPaths());
    SetLimits(page, s::kAddLevel, kCompressionMin, kCompressionMax);
    SetSpinValue(page, s::kAddLevel, options.compression());
    WinPostMsg(page, UM_INITRADIO, nullptr, nullptr);
}

void StoreAdd(HWND page) {
    AddOptions& options = ProgramSettings().add;
    options.setMove(IsChecked(page, s::kAddMove));
    options.setPkzipCompatible(IsChecked(page, s::kAddPkzipCompatible));
    options.setRecurse(IsChecked(page, s::kAddRecurse));
    options.setJunkPaths(IsChecked(page, s::kAddJunkPaths));
    options.setCompression(static_cast<int>(SpinValue(page, s::kAddLevel, kCompressionText)));
    if (const int action = CheckedChoice(page, kActionButtons); action >= 0) {
        options.setAction(static_cast<AddAction>(action));
    }
    if (const int eol = CheckedChoice(page, kEolButtons); eol >= 0) {
        options.setEolConversion(static_cast<EolConversion>(eol));
    }
}

void ShowExtract(HWND page) {
    const SettingsRecord& settings = ProgramSettings();
    // The length limit is set before the stored path is put in, and StoreExtract reads the path
    // back with the same kPathLimit.
    WinSendDlgItemMsg(page, s::kTarget, EM_SETTEXTLIMIT, MPFROMSHORT(kPathLimit), nullptr);
    WinSetDlgItemText(page, s::kTarget, settings.target.c_str());
    SetCheck(page, s::kCreateDirectory, settings.extract.createDirectory());
    SetCheck(page, s::kExtractChanged, settings.extract.changed());
    SetCheck(page, s::kExtractChangedOrNew, settings.extract.changedOrNew());
    // Overwrite is one flag shown as two radio buttons: true checks Always and false checks Never,
    // so exactly one of them ends up checked.
    SetCheck(page, settings.extract.overwrite() ? s::kOverwriteAlways : s::kOverwriteNever, true);
    SetCheck(page, s::kExtractJunkPaths, settings.extract.junkPaths());
}

void StoreExtract(HWND page) {
    SettingsRecord& settings = ProgramSettings();
    // A folder that does not exist yet is taken: the extraction makes it, or says why not.
    settings.target = FieldText(page, s::kTarget, kPathLimit);
    settings.extract.setCreateDirectory(IsChecked(page, s::kCreateDirectory));
    settings.extract.setChanged(IsChecked(page, s::kExtractChanged));
    settings.extract.setChangedOrNew(IsChecked(page, s::kExtractChangedOrNew));
    settings.extract.setJunkPaths(IsChecked(page, s::kExtractJunkPaths));
    // Only the Always button is read, so Never, or neither button checked, stores false.
    settings.extract.setOverwrite(IsChecked(page, s::kOverwriteAlways));
}

}  // namespace

// Each page procedure answers WM_INITDLG by showing the settings and UM_APPLYPAGE by storing them,
// and passes everything else to PageDefaultProc.
MRESULT ContainerPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            ShowContainer(hwnd);
            return nullptr;
        case UM_INITRADIO:
            // Runs after WM_INITDLG because ShowContainer posted this message; it checks the
            // button for the stored view.
            CheckChoice(hwnd, kViewButtons,
                        static_cast<unsigned>(ProgramSettings().container.view()));
            return nullptr;
        case UM_APPLYPAGE:
            StoreContainer(hwnd);
            return nullptr;
        default:
            return PageDefaultProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT AddPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            ShowAdd(hwnd);
            return nullptr;
        case UM_INITRADIO:
            // The same deferred step as the Container page, here for the add action group.
            CheckChoice(hwnd, kActionButtons,
                        static_cast<unsigned>(ProgramSettings().add.action()));
            return nullptr;
        case UM_APPLYPAGE:
            StoreAdd(hwnd);
            return nullptr;
        default:
            return PageDefaultProc(hwnd, msg, mp1, mp2);
    }
}

// The Extract page has no deferred radio step, because ShowExtract checks its overwrite pair
// directly.
MRESULT ExtractPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            ShowExtract(hwnd);
            return nullptr;
        case UM_APPLYPAGE:
            StoreExtract(hwnd);
            return nullptr;
        default:
            return PageDefaultProc(hwnd, msg, mp1, mp2);
    }
}

// Unlike the other pages, this one handles its two messages and then still passes every message,
// these two included, to PageDefaultProc.
MRESULT DragDropPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // A reference to the shared record, so UM_APPLYPAGE changes it in place.
    SettingsRecord& settings = ProgramSettings();
    switch (msg) {
        case WM_INITDLG:
            SetCheck(hwnd, s::kDropShowsAdd, settings.add.showDialog());
            SetCheck(hwnd, s::kDragShowsExtract, settings.extract.showDialog());
            break;
        case UM_APPLYPAGE:
            settings.add.setShowDialog(IsChecked(hwnd, s::kDropShowsAdd));
            settings.extract.setShowDialog(IsChecked(hwnd, s::kDragShowsExtract));
            break;
        default:
            break;
    }
    return PageDefaultProc(hwnd, msg, mp1, mp2);
}

}  // namespace kelvo
