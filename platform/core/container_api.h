// The container control: records that the caller fills, shown in details, icon, name or text
// views, with columns, emphasis, sorting and searching.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/types.h"

namespace kelvo {

// Records. The container allocates a record with room for the caller's own data right after
// the record core; the caller's data may hold texts that its own pointers point to, so a record
// never refers to memory outside itself.
struct MINIRECORDCORE {
    ULONG cb = 0;
    ULONG flRecordAttr = 0;  // CRA_*
    POINTL ptlIcon;
    MINIRECORDCORE* preccNextRecord = nullptr;
    PSZ pszIcon = nullptr;  // the record's text in every view
    HPOINTER hptrIcon = 0;
};
using PMINIRECORDCORE = MINIRECORDCORE*;
using RECORDCORE = MINIRECORDCORE;
using PRECORDCORE = MINIRECORDCORE*;

struct CDATE {
    BYTE day = 0;
    BYTE month = 0;
    USHORT year = 0;
};

struct CTIME {
    BYTE hours = 0;
    BYTE minutes = 0;
    BYTE seconds = 0;
    BYTE ucReserved = 0;
};

// Columns of the details view.
struct FIELDINFO {
    ULONG cb = 0;
    ULONG flData = 0;            // CFA_* of the cells
    ULONG flTitle = 0;           // CFA_* of the title
    PVOID pTitleData = nullptr;  // the title text
    ULONG offStruct = 0;         // where the column's field lies in the record
    PVOID pUserData = nullptr;
    FIELDINFO* pNextFieldInfo = nullptr;
    ULONG cxWidth = 0;
};
using PFIELDINFO = FIELDINFO*;

struct FIELDINFOINSERT {
    ULONG cb = 0;
    PFIELDINFO pFieldInfoOrder = nullptr;  // CMA_FIRST, CMA_END or the column to follow
    ULONG fInvalidateFieldInfo = 0;
    ULONG cFieldInfoInsert = 0;
};

struct RECORDINSERT {
    ULONG cb = 0;
    PRECORDCORE pRecordOrder = nullptr;  // CMA_FIRST, CMA_END or the record to follow
    PRECORDCORE pRecordParent = nullptr;
    ULONG fInvalidateRecord = 0;
    ULONG zOrder = 0;  // CMA_TOP or CMA_BOTTOM
    ULONG cRecordsInsert = 0;
};

struct CNRINFO {
    ULONG cb = 0;
    PVOID pSortRecord = nullptr;
    PFIELDINFO pFieldInfoLast = nullptr;
    PFIELDINFO pFieldInfoObject = nullptr;
    PSZ pszCnrTitle = nullptr;
    ULONG flWindowAttr = 0;  // CV_* | CA_*
    POINTL ptlOrigin;
    ULONG cDelta = 0;
    ULONG cRecords = 0;
    SIZEL slBitmapOrIcon;
    SIZEL slTreeBitmapOrIcon;
    HBITMAP hbmExpanded = 0;
    HBITMAP hbmCollapsed = 0;
    HPOINTER hptrExpanded = 0;
    HPOINTER hptrCollapsed = 0;
    LONG cyLineSpacing = 0;
    LONG cxTreeIndent = 0;
    LONG cxTreeLine = 0;
    ULONG cFields = 0;
    LONG xVertSplitbar = 0;
};

struct SEARCHSTRING {
    ULONG cb = 0;
    PSZ pszSearch = nullptr;
    ULONG fsPrefix = 0;  // TRUE: only at the start of the text
    ULONG fsCaseSensitive = 0;
    ULONG usView = 0;  // CV_*
};

// A comparator for CM_SORTRECORD: negative when the first record sorts first.
using PFNCNRSORT = SHORT (*)(PRECORDCORE, PRECORDCORE, PVOID);

// A record's sort key for CM_SORTRECORDBYKEY: a key the record holds is returned where it lies;
// one made on the spot is written to `room` (kCnrSortKeyRoom bytes) and returned from there.
constexpr std::size_t kCnrSortKeyRoom = 16;
using PFNCNRSORTKEY = std::string_view (*)(PRECORDCORE record, char* room);

// Notification data of CN_CONTEXTMENU is the record under the pointer (or none); CN_ENTER
// carries this.
struct NOTIFYRECORDENTER {
    HWND hwndCnr = 0;
    ULONG fKey = 0;
    PRECORDCORE pRecord = nullptr;
};

// Notification data of CN_EMPHASIS: the record whose emphasis the user changed.
struct NOTIFYRECORDEMPHASIS {
    HWND hwndCnr = 0;
    PRECORDCORE pRecord = nullptr;
    ULONG fEmphasisMask = 0;  // CRA_*
};

// Messages.
constexpr ULONG CM_ALLOCDETAILFIELDINFO = 0x0330;
constexpr ULONG CM_ALLOCRECORD = 0x0331;
constexpr ULONG CM_ARRANGE = 0x0332;
constexpr ULONG CM_ERASERECORD = 0x0333;
constexpr ULONG CM_FILTER = 0x0334;
constexpr ULONG CM_FREEDETAILFIELDINFO = 0x0335;
constexpr ULONG CM_FREERECORD = 0x0336;
constexpr ULONG CM_HORZSCROLLSPLITWINDOW = 0x0337;
constexpr ULONG CM_INSERTDETAILFIELDINFO = 0x0338;
constexpr ULONG CM_INSERTRECORD = 0x0339;
constexpr ULONG CM_INVALIDATEDETAILFIELDINFO = 0x033A;
constexpr ULONG CM_INVALIDATERECORD = 0x033B;
constexpr ULONG CM_PAINTBACKGROUND = 0x033C;
constexpr ULONG CM_QUERYCNRINFO = 0x033D;
constexpr ULONG CM_QUERYDETAILFIELDINFO = 0x033E;
constexpr ULONG CM_QUERYDRAGIMAGE = 0x033F;
constexpr ULONG CM_QUERYRECORD = 0x0340;
constexpr ULONG CM_QUERYRECORDEMPHASIS = 0x0341;
constexpr ULONG CM_QUERYRECORDFROMRECT = 0x0342;
constexpr ULONG CM_QUERYRECORDRECT = 0x0343;
constexpr ULONG CM_QUERYVIEWPORTRECT = 0x0344;
constexpr ULONG CM_REMOVEDETAILFIELDINFO = 0x0345;
constexpr ULONG CM_REMOVERECORD = 0x0346;
constexpr ULONG CM_SCROLLWINDOW = 0x0347;
constexpr ULONG CM_SEARCHSTRING = 0x0348;
constexpr ULONG CM_SETCNRINFO = 0x0349;
constexpr ULONG CM_SETRECORDEMPHASIS = 0x034A;
constexpr ULONG CM_SORTRECORD = 0x034B;
// Our own extension: sorts by a key taken once per record (mp1 the PFNCNRSORTKEY) rather than
// by a comparator called for pairs, which in a long list reaches for two records in memory per
// comparison. Keys order by their bytes as unsigned values, a key that begins another first;
// records with equal keys keep their order. Returns TRUE.
constexpr ULONG CM_SORTRECORDBYKEY = 0x034C;

// Notifications (WM_CONTROL high word).
constexpr USHORT CN_DRAGAFTER = 101;
constexpr USHORT CN_DRAGLEAVE = 102;
constexpr USHORT CN_DRAGOVER = 103;
constexpr USHORT CN_DROP = 104;
constexpr USHORT CN_DROPHELP = 105;
constexpr USHORT CN_ENTER = 106;
constexpr USHORT CN_INITDRAG = 107;
constexpr USHORT CN_EMPHASIS = 108;
constexpr USHORT CN_KILLFOCUS = 109;
constexpr USHORT CN_SETFOCUS = 110;
constexpr USHORT CN_CONTEXTMENU = 111;
constexpr USHORT CN_HELP = 112;
// Our own extension: the user clicked the title of a details-view column. The notification
// data is the column's FIELDINFO.
constexpr USHORT CN_COLUMNTITLECLICK = 200;

// Record attributes (emphasis).
constexpr ULONG CRA_SELECTED = 0x0001;
constexpr ULONG CRA_TARGET = 0x0002;
constexpr ULONG CRA_CURSORED = 0x0004;
constexpr ULONG CRA_INUSE = 0x0008;
constexpr ULONG CRA_FILTERED = 0x0010;
constexpr ULONG CRA_DROPONABLE = 0x0020;
constexpr ULONG CRA_RECORDREADONLY = 0x0040;

// Positions and options in mp1/mp2 (a position that stands where a record pointer goes is
// passed as that pointer: reinterpret_cast<PRECORDCORE>(CMA_END)).
constexpr USHORT CMA_TOP = 0x0001;
constexpr USHORT CMA_BOTTOM = 0x0002;
constexpr USHORT CMA_LEFT = 0x0004;
constexpr USHORT CMA_RIGHT = 0x0008;
constexpr USHORT CMA_FIRST = 0x0010;
constexpr USHORT CMA_LAST = 0x0020;
constexpr USHORT CMA_END = 0x0040;
constexpr USHORT CMA_PREV = 0x0080;
constexpr USHORT CMA_NEXT = 0x0100;
constexpr USHORT CMA_HORIZONTAL = 0x0200;
constexpr USHORT CMA_VERTICAL = 0x0400;
constexpr USHORT CMA_ICON = 0x0800;
constexpr USHORT CMA_TEXT = 0x1000;
constexpr USHORT CMA_PARTIAL = 0x2000;
constexpr USHORT CMA_COMPLETE = 0x4000;
constexpr USHORT CMA_PARENT = 0x0001;
constexpr USHORT CMA_FIRSTCHILD = 0x0002;
constexpr USHORT CMA_LASTCHILD = 0x0004;
constexpr USHORT CMA_CNRTITLE = 0x0001;
constexpr USHORT CMA_DELTA = 0x0002;
constexpr USHORT CMA_FLWINDOWATTR = 0x0004;
constexpr USHORT CMA_LINESPACING = 0x0008;
constexpr USHORT CMA_PFIELDINFOLAST = 0x0010;
constexpr USHORT CMA_PSORTRECORD = 0x0020;
constexpr USHORT CMA_PTLORIGIN = 0x0040;
constexpr USHORT CMA_SLBITMAPORICON = 0x0080;
constexpr USHORT CMA_XVERTSPLITBAR = 0x0100;
constexpr USHORT CMA_PFIELDINFOOBJECT = 0x0200;
constexpr USHORT CMA_FREE = 0x0001;
constexpr USHORT CMA_REPOSITION = 0x0002;
constexpr USHORT CMA_INVALIDATE = 0x0004;
constexpr USHORT CMA_NOREPOSITION = 0x0008;
constexpr USHORT CMA_TEXTCHANGED = 0x0010;
constexpr USHORT CMA_ERASE = 0x0020;
constexpr USHORT CMA_ITEMORDER = 0x0001;
constexpr USHORT CMA_WINDOW = 0x0002;
constexpr USHORT CMA_WORKSPACE = 0x0004;
constexpr USHORT CMA_ZORDER = 0x0008;

// Views and attributes (CNRINFO flWindowAttr).
constexpr ULONG CV_TEXT = 0x00000001;
constexpr ULONG CV_NAME = 0x00000002;
constexpr ULONG CV_ICON = 0x00000004;
constexpr ULONG CV_DETAIL = 0x00000008;
constexpr ULONG CV_FLOW = 0x00000010;
constexpr ULONG CV_MINI = 0x00000020;
constexpr ULONG CV_TREE = 0x00000040;
constexpr ULONG CA_CONTAINERTITLE = 0x00000200;
constexpr ULONG CA_TITLESEPARATOR = 0x00000400;
constexpr ULONG CA_TITLELEFT = 0x00000800;
constexpr ULONG CA_TITLERIGHT = 0x00001000;
constexpr ULONG CA_TITLECENTER = 0x00002000;
constexpr ULONG CA_OWNERDRAW = 0x00004000;
constexpr ULONG CA_DETAILSVIEWTITLES = 0x00008000;
constexpr ULONG CA_ORDEREDTARGETEMPH = 0x00010000;
constexpr ULONG CA_DRAWBITMAP = 0x00020000;
constexpr ULONG CA_DRAWICON = 0x00040000;
constexpr ULONG CA_TITLEREADONLY = 0x00080000;
constexpr ULONG CA_OWNERPAINTBACKGROUND = 0x00100000;
constexpr ULONG CA_MIXEDTARGETEMPH = 0x00200000;
constexpr ULONG CA_TREELINE = 0x00400000;

// Column data kinds and attributes (FIELDINFO flData, flTitle).
constexpr ULONG CFA_LEFT = 0x00000001;
constexpr ULONG CFA_RIGHT = 0x00000002;
constexpr ULONG CFA_CENTER = 0x00000004;
constexpr ULONG CFA_TOP = 0x00000008;
constexpr ULONG CFA_VCENTER = 0x00000010;
constexpr ULONG CFA_BOTTOM = 0x00000020;
constexpr ULONG CFA_INVISIBLE = 0x00000040;
constexpr ULONG CFA_BITMAPORICON = 0x00000100;
constexpr ULONG CFA_SEPARATOR = 0x00000200;
constexpr ULONG CFA_HORZSEPARATOR = 0x00000400;
constexpr ULONG CFA_STRING = 0x00000800;
constexpr ULONG CFA_OWNER = 0x00001000;
constexpr ULONG CFA_DATE = 0x00002000;
constexpr ULONG CFA_TIME = 0x00004000;
constexpr ULONG CFA_FIREADONLY = 0x00008000;
constexpr ULONG CFA_FITITLEREADONLY = 0x00010000;
constexpr ULONG CFA_ULONG = 0x00020000;
// A 64-bit unsigned number (member sizes beyond 4 GiB).
constexpr ULONG CFA_ULONGLONG = 0x00040000;

}  // namespace kelvo
