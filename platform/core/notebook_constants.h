// The notebook control's messages, page attributes and notifications (its styles are BKS_* in
// advanced_control_constants.h). A notebook holds pages in order, each with a tab text and a
// window (a dialog of its own) that the notebook shows while the page is on top.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// mp1 = the page id the order refers to (0 for BKA_FIRST and BKA_LAST), mp2 =
// MPFROM2SHORT(page style BKA_MAJOR | BKA_AUTOPAGESIZE ..., order BKA_*). Returns the new page's
// id (never 0), 0 when the order or the reference page is not one the notebook knows.
constexpr ULONG BKM_INSERTPAGE = 0x0360;
// mp1 = page id, mp2 = the tab text ("~" before the mnemonic). Returns TRUE, FALSE for no page.
constexpr ULONG BKM_SETTABTEXT = 0x0361;
// mp1 = page id, mp2 = the page's window. The notebook shows it while the page is on top, moved
// over the notebook's page area, and hides it otherwise. Returns TRUE, FALSE for no page.
constexpr ULONG BKM_SETPAGEWINDOWHWND = 0x0362;
// mp1 = page id: returns the page's window, 0 for none.
constexpr ULONG BKM_QUERYPAGEWINDOWHWND = 0x0363;
// mp1 = page id: that page comes on top. Returns TRUE, FALSE for no page.
constexpr ULONG BKM_TURNTOPAGE = 0x0364;
// mp1 = the page id the order refers to, mp2 = MPFROM2SHORT(BKA_TOP, BKA_FIRST, BKA_LAST,
// BKA_NEXT or BKA_PREV, 0): returns that page's id, 0 for none.
constexpr ULONG BKM_QUERYPAGEID = 0x0365;

// Page orders (BKM_INSERTPAGE, BKM_QUERYPAGEID).
constexpr USHORT BKA_FIRST = 0x0004;
constexpr USHORT BKA_LAST = 0x0002;
constexpr USHORT BKA_NEXT = 0x0008;
constexpr USHORT BKA_PREV = 0x0010;
constexpr USHORT BKA_TOP = 0x0020;

// Page styles (BKM_INSERTPAGE). Every page here has a major tab and takes the page area's size.
constexpr USHORT BKA_MAJOR = 0x0040;
constexpr USHORT BKA_AUTOPAGESIZE = 0x0100;

// Notification (WM_CONTROL) when the user brings another page on top: mp2 = the new top page's
// id.
constexpr USHORT BKN_PAGESELECTED = 130;

}  // namespace kelvo
