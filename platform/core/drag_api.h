// Direct manipulation: drag information and its items, the string handles they carry, the
// drag of a window's items out to the desktop, and the container's drag notifications.
#pragma once

#include <string>
#include <vector>

#include "platform/core/container_api.h"
#include "platform/core/types.h"

namespace kelvo {

using HSTR = ULONG;

// One dragged object.
struct DRAGITEM {
    HWND hwndItem = 0;  // the window that renders it
    ULONG ulItemID = 0;
    HSTR hstrType = 0;           // "Unknown", or a file's type
    HSTR hstrRMF = 0;            // rendering mechanisms and formats, "<DRM_OS2FILE,DRF_UNKNOWN>"
    HSTR hstrContainerName = 0;  // a file's folder, ending in "/"
    HSTR hstrSourceName = 0;     // a file's name in its folder
    HSTR hstrTargetName = 0;     // the name suggested for the copy at the target
    SHORT cxOffset = 0;
    SHORT cyOffset = 0;
    USHORT fsControl = 0;       // DC_*
    USHORT fsSupportedOps = 0;  // DO_COPYABLE | DO_MOVEABLE | DO_LINKABLE
};
using PDRAGITEM = DRAGITEM*;

// A drag: the operation the user chose and the items, kept by the platform (DrgAllocDraginfo).
struct DRAGINFO {
    ULONG cbDraginfo = 0;
    USHORT cbDragitem = 0;
    USHORT usOperation = 0;  // DO_*
    HWND hwndSource = 0;     // 0 for a drag from outside the program
    SHORT xDrop = 0;
    SHORT yDrop = 0;
    USHORT cditem = 0;  // the items; 0 while a desktop drag's items are not known yet
    USHORT usReserved = 0;
    // Our own extension: files the source has already made of its items, offered as they are
    // to drop targets that name no folder of their own. Empty for none.
    std::vector<std::string> renderedFiles;
};
using PDRAGINFO = DRAGINFO*;

// The picture of one dragged item.
struct DRAGIMAGE {
    USHORT cb = 0;
    ULONG cptl = 0;
    ULONG hImage = 0;  // an HPOINTER with DRG_ICON
    SIZEL sizlStretch;
    ULONG fl = 0;  // DRG_*
    SHORT cxOffset = 0;
    SHORT cyOffset = 0;
};
using PDRAGIMAGE = DRAGIMAGE*;

// A request to render an item, from the target to the source.
struct DRAGTRANSFER {
    ULONG cb = 0;
    HWND hwndClient = 0;  // the target; 0 for a target outside the program
    PDRAGITEM pditem = nullptr;
    HSTR hstrSelectedRMF = 0;
    HSTR hstrRenderToName = 0;  // the full name the target asks the item to be rendered to
    ULONG ulTargetInfo = 0;
    USHORT usOperation = 0;
    USHORT fsReply = 0;
};
using PDRAGTRANSFER = DRAGTRANSFER*;

// Notification data of CN_INITDRAG: the record under the pointer (or none) and where it is.
struct CNRDRAGINIT {
    HWND hwndCnr = 0;
    PRECORDCORE pRecord = nullptr;
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;
};
using PCNRDRAGINIT = CNRDRAGINIT*;

// Notification data of CN_DRAGOVER, CN_DROP and CN_DROPHELP.
struct CNRDRAGINFO {
    PDRAGINFO pDragInfo = nullptr;
    PRECORDCORE pRecord = nullptr;
};
using PCNRDRAGINFO = CNRDRAGINFO*;

// Operations.
constexpr USHORT DO_DEFAULT = 0xBFFE;  // no key held
constexpr USHORT DO_UNKNOWN = 0xBFFF;
constexpr USHORT DO_COPY = 0x0010;  // Ctrl
constexpr USHORT DO_MOVE = 0x0020;  // Shift
constexpr USHORT DO_LINK = 0x0018;  // Ctrl and Shift
constexpr USHORT DO_COPYABLE = 0x0001;
constexpr USHORT DO_MOVEABLE = 0x0002;
constexpr USHORT DO_LINKABLE = 0x0004;

// Drop indicators: the first word of a drag-over reply.
constexpr USHORT DOR_NODROP = 0;
constexpr USHORT DOR_DROP = 1;
constexpr USHORT DOR_NODROPOP = 2;
constexpr USHORT DOR_NEVERDROP = 3;

// Drag images.
constexpr ULONG DRG_ICON = 0x0001;
constexpr ULONG DRG_BITMAP = 0x0002;

// Messages between source and target.
constexpr ULONG DM_DROP = 0x0360;
constexpr ULONG DM_DRAGOVER = 0x0361;
constexpr ULONG DM_DRAGLEAVE = 0x0362;
constexpr ULONG DM_DROPHELP = 0x0363;
constexpr ULONG DM_ENDCONVERSATION = 0x0364;  // mp1 the item id, mp2 DMFL_TARGET*
constexpr ULONG DM_PRINTOBJECT = 0x0365;
constexpr ULONG DM_DISCARDOBJECT = 0x0366;
constexpr ULONG DM_RENDER = 0x0367;          // mp1 the DRAGTRANSFER
constexpr ULONG DM_RENDERCOMPLETE = 0x0368;  // mp1 the DRAGTRANSFER, mp2 DMFL_RENDER*
constexpr ULONG DM_RENDERPREPARE = 0x0369;

// Flags of DM_ENDCONVERSATION and DM_RENDERCOMPLETE.
constexpr ULONG DMFL_TARGETSUCCESSFUL = 0x0001;
constexpr ULONG DMFL_TARGETFAIL = 0x0002;
constexpr ULONG DMFL_RENDEROK = 0x0004;
constexpr ULONG DMFL_RENDERRETRY = 0x0008;
constexpr ULONG DMFL_RENDERFAIL = 0x0010;

// String handles: a text kept by the platform, shared by the drag's partners.
HSTR DrgAddStrHandle(PCSZ text);
BOOL DrgDeleteStrHandle(HSTR hstr);
// The text's length without its terminator; 0 for an unknown handle.
ULONG DrgQueryStrNameLen(HSTR hstr);
// Copies at most cbBuffer - 1 bytes and a terminator; returns the bytes copied without it.
ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer);
// Whole, as a string (our own convenience: a name is never cut).
std::string DrgQueryStrText(HSTR hstr);

// Drag information for `cditem` items, zero-filled, in use once; freed when every use has ended.
PDRAGINFO DrgAllocDraginfo(ULONG cditem);
BOOL DrgAccessDraginfo(PDRAGINFO pdinfo);  // one more use
BOOL DrgFreeDraginfo(PDRAGINFO pdinfo);    // one use less
// Deletes the string handles of every item.
BOOL DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo);
PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG index);
// Copies item `index` into pditem (cbBuffer bytes of it); returns TRUE when there is such an item.
BOOL DrgQueryDragitem(PDRAGINFO pdinfo, ULONG cbBuffer, PDRAGITEM pditem, ULONG index);
BOOL DrgSetDragitem(PDRAGINFO pdinfo, const DRAGITEM* pditem, ULONG cbBuffer, ULONG index);
// Whether the item's rendering mechanisms and formats name `mechanism` (and `format`, unless
// it is null).
BOOL DrgVerifyRMF(const DRAGITEM* pditem, PCSZ mechanism, PCSZ format);

// Drags the items out of `hwndSource`: the display carries the drag, and this runs the calling
// thread's messages until the display reports the drag over. A target that names a folder later
// (also after this has returned) reaches the source as DM_RENDER with the name the item is to
// take there (the folder, "/" and the item's target name), then DM_ENDCONVERSATION. Returns 0:
// the target is never a window of the program.
HWND DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg, LONG vkTerminate,
             PVOID reserved);

BOOL DrgPostTransferMsg(HWND hwnd, ULONG msg, PDRAGTRANSFER pdxfer, ULONG fl, ULONG ulReserved,
                        BOOL fRetry);
// Frees a transfer the platform made for DM_RENDER, with its item and string handles.
BOOL DrgFreeDragtransfer(PDRAGTRANSFER pdxfer);

}  // namespace kelvo
