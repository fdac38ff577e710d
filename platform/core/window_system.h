// The window-system calls the program is written against: threads' anchor blocks and queues,
// windows and their classes, messages, timers, painting, pointers and system values.
#pragma once

#include "platform/core/constants.h"
#include "platform/core/types.h"
#include "platform/core/window_hints.h"

namespace kelvo {

// Anchor blocks and queues: one of each per thread that owns windows.
HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG queueSize);
BOOL WinDestroyMsgQueue(HMQ hmq);
HAB WinQueryAnchorBlock(HWND hwnd);

// Window classes, registered per process by name; a class registered again takes the new values.
BOOL WinRegisterClass(HAB hab, PCSZ className, PFNWP proc, ULONG classStyle, ULONG windowWords);

struct CREATESTRUCT {
    PVOID pPresParams = nullptr;
    PVOID pCtlData = nullptr;
    ULONG id = 0;
    HWND hwndInsertBehind = 0;
    HWND hwndOwner = 0;
    LONG cy = 0;
    LONG cx = 0;
    LONG y = 0;
    LONG x = 0;
    ULONG flStyle = 0;
    PCSZ pszText = nullptr;
    PCSZ pszClass = nullptr;
    HWND hwndParent = 0;
};

HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx,
                     LONG cy, HWND owner, HWND insertBehind, ULONG id, PVOID ctlData,
                     PVOID presParams);
HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, ULONG* createFlags, PCSZ clientClass,
                        PCSZ title, ULONG clientStyle, HMODULE resources, ULONG resourceId,
                        HWND* client);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinWindowFromID(HWND parent, ULONG id);
constexpr LONG QW_PARENT = 5;
constexpr LONG QW_OWNER = 6;
HWND WinQueryWindow(HWND hwnd, LONG which);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);  // QWS_ID only
constexpr LONG QWS_ID = -1;

// Window words and subclassing.
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Presentation parameters. Values are bytes; a font is its zero-terminated text ("10.Helv").
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cb, PVOID value);
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, ULONG* foundId, ULONG cb, PVOID value,
                        ULONG options);
BOOL WinRemovePresParam(HWND hwnd, ULONG id);

// Text, state and geometry.
BOOL WinSetWindowText(HWND hwnd, PCSZ text);
LONG WinQueryWindowText(HWND hwnd, LONG cb, PSZ buffer);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL enable);
// The window's tooltip and accessible name and description (window_hints.h); the display is told
// only when they change.
BOOL WinSetWindowHints(HWND hwnd, const WindowHints& hints);
WindowHints WinQueryWindowHints(HWND hwnd);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinShowWindow(HWND hwnd, BOOL show);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinSetWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, SWP* swp);
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect);
BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren);
BOOL WinMapWindowPoints(HWND from, HWND to, POINTL* points, LONG count);

// Messages.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinGetMsg(HAB hab, QMSG* qmsg, HWND filter, ULONG first, ULONG last);
constexpr ULONG PM_REMOVE = 1;
constexpr ULONG PM_NOREMOVE = 0;
BOOL WinPeekMsg(HAB hab, QMSG* qmsg, HWND filter, ULONG first, ULONG last, ULONG options);
MRESULT WinDispatchMsg(HAB hab, const QMSG* qmsg);
// What waits in the calling thread's queue: QS_* bits.
constexpr ULONG QS_SENDMSG = 0x0001;
constexpr ULONG QS_POSTMSG = 0x0002;
constexpr ULONG QS_PAINT = 0x0004;
constexpr ULONG QS_TIMER = 0x0008;
ULONG WinQueryQueueStatus(HWND desktop);

// Timers: WM_TIMER with mp1 = the timer id, after posted messages and painting.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG id, ULONG milliseconds);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG id);

// Painting: the presentation space records the drawing calls; ending the paint hands the list to
// the display.
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* update);
BOOL WinEndPaint(HPS hps);
BOOL GpiErase(HPS hps);
BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color);
BOOL GpiSetColor(HPS hps, LONG color);
BOOL GpiMove(HPS hps, const POINTL* point);
LONG GpiLine(HPS hps, const POINTL* point);
LONG GpiPolyLine(HPS hps, LONG count, const POINTL* points);
LONG WinDrawText(HPS hps, LONG cch, PCSZ text, RECTL* rect, LONG foreground, LONG background,
                 ULONG flags);
BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER pointer, ULONG flags);

// Pointers, system values and the keyboard.
HPOINTER WinLoadPointer(HWND desktop, HMODULE module, ULONG id);
BOOL WinDestroyPointer(HPOINTER pointer);
HPOINTER WinQuerySysPointer(HWND desktop, LONG id, BOOL copy);
BOOL WinSetPointer(HWND desktop, HPOINTER pointer);
HPOINTER WinQueryPointer(HWND desktop);
ULONG QueryPointerResourceId(HPOINTER pointer);        // 0 for system and unknown pointers
HMODULE QueryPointerResourceModule(HPOINTER pointer);  // the module the pointer came from
BOOL WinQueryPointerPos(HWND desktop, POINTL* point);
LONG WinQuerySysValue(HWND desktop, LONG id);
LONG WinGetKeyState(HWND desktop, LONG virtualKey);  // 0x8000 set while the key is down

}  // namespace kelvo
