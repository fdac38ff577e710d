/*
 * Sets up and later updates a container window's view, its seven detail columns and its icon size
 * from the program's container options. The kColumns table drives both directions: SetupContainer
 * builds one detail column per entry, and SortCommandForColumn maps a clicked column back to its
 * entry by the record offset it shows. SetupContainer runs once and inserts the columns with the
 * icon column first. ApplyContainerView relies on that order when it finds the icon column again.
 */
#include "catalogue/container_view.h"

#include <array>
#include <cstddef>

#include "catalogue/member_record.h"
#include "platform/core/container_api.h"
#include "platform/core/resources_api.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"

namespace kelvo {

namespace {

// One detail column: the string resource of its title, its data attribute flags, and the offset in
// MemberRecord of the field it shows.
struct ColumnSpec {
    ULONG titleId;
    ULONG flData;
    ULONG offStruct;
    USHORT sortCommand;  // what a click on the title runs; 0: nothing
};

// Every column but Size gets both lines, so no vertical separator follows the last column.
constexpr ULONG kLines = CFA_SEPARATOR | CFA_HORZSEPARATOR;

// The Sort menu's commands.
constexpr USHORT kSortByName = menu_id::kSortByName;
constexpr USHORT kSortByLength = menu_id::kSortByLength;
constexpr USHORT kSortByDateTime = menu_id::kSortByDateTime;

// Left to right. Lengths and sizes are 64-bit numbers. Date and Time are one sort key; Ratio and
// Size have no sort of their own.
const std::array<ColumnSpec, 7> kColumns{{
    {text_id::kIconColumn, CFA_BITMAPORICON | kLines, offsetof(MemberRecord, hptrFileType), 0},
    {text_id::kNameColumn, CFA_STRING | kLines, offsetof(MemberRecord, pszName), kSortByName},
    {text_id::kDateColumn, CFA_DATE | CFA_RIGHT | kLines, offsetof(MemberRecord, cdateFile),
     kSortByDateTime},
    {text_id::kTimeColumn, CFA_TIME | CFA_RIGHT | kLines, offsetof(MemberRecord, ctimeFile),
     kSortByDateTime},
    {text_id::kLengthColumn, CFA_ULONGLONG | CFA_RIGHT | kLines, offsetof(MemberRecord, cbLength),
     kSortByLength},
    {text_id::kRatioColumn, CFA_STRING | CFA_RIGHT | kLines, offsetof(MemberRecord, pszRatio), 0},
    {text_id::kSizeColumn, CFA_ULONGLONG | CFA_RIGHT | CFA_HORZSEPARATOR,
     offsetof(MemberRecord, cbSize), 0},
}};

// The container keeps pointers to its column titles: they live as long as the program.
std::array<std::array<char, 16>, 7> titles{};

// A zeroed CNRINFO with only its size set; each message that sends it names in its CMA_ flags
// which fields count.
CNRINFO EmptyInfo() {
    CNRINFO info{};
    info.cb = sizeof(CNRINFO);
    return info;
}

}  // namespace

// Matches on offStruct because that is what the container's FIELDINFO carries. Date and Time both
// give kSortByDateTime, and an offset outside the table gives 0.
USHORT SortCommandForColumn(const FIELDINFO& column) {
    for (const ColumnSpec& spec : kColumns) {
        if (spec.offStruct == column.offStruct) {
            return spec.sortCommand;
        }
    }
    return 0;
}

// A value outside the four cases falls through to 0, which ApplyContainerView takes to mean keep
// the current attributes.
ULONG ViewAttributes(CnrView view) {
    switch (view) {
        case CnrView::kDetails:
            return CV_DETAIL | CA_DETAILSVIEWTITLES;
        case CnrView::kIcon:
            return CV_ICON;
        case CnrView::kName:
            return CV_NAME | CV_FLOW;
        case CnrView::kText:
            return CV_TEXT | CV_FLOW;
    }
    return 0;
}

void SetupContainer(HWND container) {
    const ContainerOptions options = ProgramSettings().container;
    CNRINFO info = EmptyInfo();
    info.flWindowAttr = ViewAttributes(options.view());
    WinSendMsg(container, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));

    // The container allocates a chain of seven FIELDINFOs linked by pNextFieldInfo; the loop below
    // stops early if the chain is null or shorter.
    auto* first = static_cast<PFIELDINFO>(
        PVOIDFROMMP(WinSendMsg(container, CM_ALLOCDETAILFIELDINFO,
                               MPFROMLONG(static_cast<ULONG>(kColumns.size())), nullptr)));
    const HAB hab = WinQueryAnchorBlock(container);
    PFIELDINFO column = first;
    for (std::size_t i = 0; i < kColumns.size() && column != nullptr; ++i) {
        // WinLoadString writes at most 15 characters plus the terminator into each 16-byte title
        // buffer.
        WinLoadString(hab, 0, kColumns[i].titleId, static_cast<LONG>(titles[i].size()),
                      titles[i].data());
        column->pTitleData = titles[i].data();
        column->flTitle = CFA_STRING | CFA_CENTER | CFA_FITITLEREADONLY;
        column->flData = kColumns[i].flData;
        // The icon column is hidden rather than left out, so ApplyContainerView can show it again
        // by clearing CFA_INVISIBLE.
        if (i == 0 && !options.showIcons()) {
            column->flData |= CFA_INVISIBLE;
        }
        column->offStruct = kColumns[i].offStruct;
        column = column->pNextFieldInfo;
    }
    FIELDINFOINSERT insert{};
    insert.cb = sizeof(FIELDINFOINSERT);
    // CMA_FIRST places the chain before any existing columns, so the icon column ends up first,
    // which ApplyContainerView depends on.
    insert.pFieldInfoOrder = reinterpret_cast<PFIELDINFO>(CMA_FIRST);
    insert.fInvalidateFieldInfo = TRUE;
    insert.cFieldInfoInsert = static_cast<ULONG>(kColumns.size());
    WinSendMsg(container, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&insert));

    // A size of 0 leaves the container's default icon size in place.
    if (int size = options.iconSize(); size != 0) {
        info.slBitmapOrIcon = SIZEL{size, size};
        WinSendMsg(container, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_SLBITMAPORICON));
        WinSendMsg(container, CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, 0));
    }
}

// Sends only CMA_FLWINDOWATTR, so columns and icon size stay as they are.
void SetContainerView(HWND container, ULONG attributes) {
    CNRINFO info = EmptyInfo();
    info.flWindowAttr = attributes;
    WinSendMsg(container, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));
}

void ApplyContainerView(HWND container) {
    const ContainerOptions options = ProgramSettings().container;
    CNRINFO info = EmptyInfo();
    // Queries first, so that a view value giving 0 sends the container's current flWindowAttr back
    // unchanged.
    WinSendMsg(container, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info));
    if (ULONG attributes = ViewAttributes(options.view()); attributes != 0) {
        info.flWindowAttr = attributes;
    }
    // The first detail column is the icon column, as SetupContainer inserted it.
    auto* icons = static_cast<PFIELDINFO>(PVOIDFROMMP(
        WinSendMsg(container, CM_QUERYDETAILFIELDINFO, nullptr, MPFROMSHORT(CMA_FIRST))));
    if (icons != nullptr) {
        if (options.showIcons()) {
            icons->flData &= ~CFA_INVISIBLE;
        } else {
            icons->flData |= CFA_INVISIBLE;
        }
    }
    info.pFieldInfoObject = icons;
    // Unlike SetupContainer, this always sends the icon size, even when it is 0.
    info.slBitmapOrIcon = SIZEL{options.iconSize(), options.iconSize()};
    WinSendMsg(container, CM_SETCNRINFO, MPFROMP(&info),
               MPFROMLONG(CMA_FLWINDOWATTR | CMA_SLBITMAPORICON | CMA_PFIELDINFOOBJECT));
    // Redraws the columns so the changed visibility of the icon column shows.
    WinSendMsg(container, CM_INVALIDATEDETAILFIELDINFO, nullptr, nullptr);
}

}  // namespace kelvo
