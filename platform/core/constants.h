// Message numbers, styles and flags of the window system.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// Messages.
constexpr ULONG WM_NULL = 0x0000;
// Spin buttons push their first state to the screen here, and icon statics load the pointer named
// by a "#id" window text.
constexpr ULONG WM_CREATE = 0x0001;
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_ENABLE = 0x0004;
constexpr ULONG WM_SHOW = 0x0005;
constexpr ULONG WM_MOVE = 0x0006;
constexpr ULONG WM_SIZE = 0x0007;
constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;
constexpr ULONG WM_CALCVALIDRECTS = 0x0009;
constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;
constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000B;
constexpr ULONG WM_ACTIVATE = 0x000D;
constexpr ULONG WM_SETFOCUS = 0x000F;
// TranslateAccelerator sends this, WM_SYSCOMMAND or WM_HELP to the frame, chosen by the entry's
// AF_SYSCOMMAND and AF_HELP flags. mp1 holds the command, and mp2 holds CMDSRC_ACCELERATOR with
// FALSE.
constexpr ULONG WM_COMMAND = 0x0020;
constexpr ULONG WM_SYSCOMMAND = 0x0021;
constexpr ULONG WM_HELP = 0x0022;
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_TIMER = 0x0024;
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002A;
// mp1 packs the control's id in the low word and the notification code in the high word; mp2 is
// the control's window. A spin button sends SPBN_CHANGE this way only for changes the user made.
constexpr ULONG WM_CONTROL = 0x0030;
// A dialog dismissed while handling this message is never shown, and RunModalLoop returns its
// result at once.
constexpr ULONG WM_INITDLG = 0x003B;
constexpr ULONG WM_INITMENU = 0x0031;
constexpr ULONG WM_MENUSELECT = 0x0034;
constexpr ULONG WM_MENUEND = 0x0035;
constexpr ULONG WM_PRESPARAMCHANGED = 0x005E;
constexpr ULONG WM_MOUSEMOVE = 0x0070;
constexpr ULONG WM_BUTTON1DOWN = 0x0071;
constexpr ULONG WM_BUTTON1UP = 0x0072;
constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
constexpr ULONG WM_BUTTON2DOWN = 0x0074;
constexpr ULONG WM_BUTTON2UP = 0x0075;
// mp1's low word holds the KC_ flags. mp2's low word holds the character code and its high word
// the virtual key. Accelerators, spin buttons and text editing all unpack it this way.
constexpr ULONG WM_CHAR = 0x007A;
constexpr ULONG WM_BUTTON1CLICK = 0x0411;
constexpr ULONG WM_BUTTON2CLICK = 0x0416;
constexpr ULONG WM_CONTEXTMENU = 0x0420;
constexpr ULONG WM_SETICON = 0x004B;
constexpr ULONG WM_MINMAXFRAME = 0x0046;
// The built-in controls' message numbers, such as the container's CM_ range from 0x0330 to 0x034C,
// lie below this value.
constexpr ULONG WM_USER = 0x1000;

// Window styles.
constexpr ULONG WS_VISIBLE = 0x80000000;
// TranslateAccelerator translates no key for a frame that has this bit.
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_PARENTCLIP = 0x08000000;
constexpr ULONG WS_SAVEBITS = 0x04000000;
constexpr ULONG WS_SYNCPAINT = 0x02000000;
constexpr ULONG WS_MINIMIZED = 0x01000000;
constexpr ULONG WS_MAXIMIZED = 0x00800000;
constexpr ULONG WS_ANIMATE = 0x00400000;
// WS_GROUP and WS_TABSTOP are the lowest WS_ bits, at 0x00010000 and 0x00020000, so each control
// family's own styles must fit in the low word below them.
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;

// Class styles.
constexpr ULONG CS_MOVENOTIFY = 0x00000001;
constexpr ULONG CS_SIZEREDRAW = 0x00000004;
constexpr ULONG CS_SYNCPAINT = 0x02000000;

// Frame creation flags.
constexpr ULONG FCF_TITLEBAR = 0x00000001;
constexpr ULONG FCF_SYSMENU = 0x00000002;
constexpr ULONG FCF_MENU = 0x00000004;
constexpr ULONG FCF_SIZEBORDER = 0x00000008;
constexpr ULONG FCF_MINBUTTON = 0x00000010;
constexpr ULONG FCF_MAXBUTTON = 0x00000020;
constexpr ULONG FCF_MINMAX = FCF_MINBUTTON | FCF_MAXBUTTON;
constexpr ULONG FCF_VERTSCROLL = 0x00000040;
constexpr ULONG FCF_HORZSCROLL = 0x00000080;
constexpr ULONG FCF_DLGBORDER = 0x00000100;
constexpr ULONG FCF_BORDER = 0x00000200;
constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
constexpr ULONG FCF_TASKLIST = 0x00000800;
constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
constexpr ULONG FCF_NOMOVEWITHOWNER = 0x00002000;
constexpr ULONG FCF_ICON = 0x00004000;
// TranslateAccelerator looks up a table only for a frame created with this flag, using the frame's
// resourceId in its resourceModule.
constexpr ULONG FCF_ACCELTABLE = 0x00008000;
// 0xCC3F is 0x3F (title bar through max button) plus FCF_SHELLPOSITION, FCF_TASKLIST, FCF_ICON and
// FCF_ACCELTABLE. Scroll bars, the dialog border and the thin border are not included.
constexpr ULONG FCF_STANDARD = 0x0000CC3F;

// Frame styles.
constexpr ULONG FS_ICON = 0x00000001;
// This frame style is separate from FCF_ACCELTABLE; TranslateAccelerator tests only the FCF_ bit
// in the frame's creation flags.
constexpr ULONG FS_ACCELTABLE = 0x00000002;
constexpr ULONG FS_SHELLPOSITION = 0x00000004;
constexpr ULONG FS_TASKLIST = 0x00000008;
constexpr ULONG FS_NOBYTEALIGN = 0x00000010;
constexpr ULONG FS_NOMOVEWITHOWNER = 0x00000020;
constexpr ULONG FS_SYSMODAL = 0x00000040;
constexpr ULONG FS_DLGBORDER = 0x00000080;
constexpr ULONG FS_BORDER = 0x00000100;
constexpr ULONG FS_SCREENALIGN = 0x00000200;
constexpr ULONG FS_MOUSEALIGN = 0x00000400;
constexpr ULONG FS_SIZEBORDER = 0x00000800;

// Frame control ids.
constexpr USHORT FID_SYSMENU = 0x8002;
constexpr USHORT FID_TITLEBAR = 0x8003;
constexpr USHORT FID_MINMAX = 0x8004;
constexpr USHORT FID_MENU = 0x8005;
constexpr USHORT FID_VERTSCROLL = 0x8006;
constexpr USHORT FID_HORZSCROLL = 0x8007;
constexpr USHORT FID_CLIENT = 0x8008;

// Window positioning.
constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_NOREDRAW = 0x0020;
constexpr ULONG SWP_NOADJUST = 0x0040;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_DEACTIVATE = 0x0100;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_RESTORE = 0x1000;

// Window words.
constexpr LONG QWL_USER = 0;

// Presentation parameters.
constexpr ULONG PP_FOREGROUNDCOLOR = 1;
constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2;
constexpr ULONG PP_BACKGROUNDCOLOR = 3;
constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;
constexpr ULONG PP_FONTNAMESIZE = 15;
constexpr ULONG QPF_NOINHERIT = 0x0001;
constexpr ULONG QPF_ID1COLORINDEX = 0x0002;

// Colour indexes.
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PINK = 3;
constexpr LONG CLR_GREEN = 4;
constexpr LONG CLR_CYAN = 5;
constexpr LONG CLR_YELLOW = 6;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG CLR_DARKGRAY = 8;
constexpr LONG CLR_DARKBLUE = 9;
constexpr LONG CLR_DARKRED = 10;
constexpr LONG CLR_DARKPINK = 11;
constexpr LONG CLR_DARKGREEN = 12;
constexpr LONG CLR_DARKCYAN = 13;
constexpr LONG CLR_BROWN = 14;
constexpr LONG CLR_PALEGRAY = 15;

// Text drawing flags.
constexpr ULONG DT_LEFT = 0x0000;
constexpr ULONG DT_QUERYEXTENT = 0x0002;
constexpr ULONG DT_UNDERSCORE = 0x0010;
constexpr ULONG DT_STRIKEOUT = 0x0020;
constexpr ULONG DT_TEXTATTRS = 0x0040;
constexpr ULONG DT_EXTERNALLEADING = 0x0080;
constexpr ULONG DT_CENTER = 0x0100;
constexpr ULONG DT_RIGHT = 0x0200;
constexpr ULONG DT_TOP = 0x0000;
constexpr ULONG DT_VCENTER = 0x0400;
constexpr ULONG DT_BOTTOM = 0x0800;
constexpr ULONG DT_HALFTONE = 0x1000;
constexpr ULONG DT_MNEMONIC = 0x2000;
constexpr ULONG DT_WORDBREAK = 0x4000;
constexpr ULONG DT_ERASERECT = 0x8000;

// Pointer drawing.
constexpr ULONG DP_NORMAL = 0x0000;
constexpr ULONG DP_HALFTONED = 0x0001;
constexpr ULONG DP_INVERTED = 0x0002;
constexpr ULONG DP_MINI = 0x0004;

// System values.
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;
constexpr LONG SV_CXVSCROLL = 22;
constexpr LONG SV_CYHSCROLL = 23;
constexpr LONG SV_CYTITLEBAR = 30;
constexpr LONG SV_CXSIZEBORDER = 4;
constexpr LONG SV_CYSIZEBORDER = 5;
constexpr LONG SV_CXBORDER = 9;
constexpr LONG SV_CYBORDER = 10;
constexpr LONG SV_CXDLGFRAME = 11;
constexpr LONG SV_CYDLGFRAME = 12;
constexpr LONG SV_CXICON = 38;
constexpr LONG SV_CYICON = 39;
constexpr LONG SV_CYMENU = 47;
constexpr LONG SV_CXPOINTER = 40;
constexpr LONG SV_CYPOINTER = 41;
constexpr LONG SV_DBLCLKTIME = 1;

// System pointers.
constexpr LONG SPTR_ARROW = 1;
constexpr LONG SPTR_TEXT = 2;
constexpr LONG SPTR_WAIT = 3;

// Virtual keys and key-state bits.
constexpr LONG VK_BUTTON1 = 0x01;
constexpr LONG VK_BUTTON2 = 0x02;
constexpr LONG VK_BUTTON3 = 0x03;
// With VK_DELETE, these are EditByKey's deleting keys. They act only on key-down and never in a
// read-only control.
constexpr LONG VK_BACKSPACE = 0x05;
constexpr LONG VK_TAB = 0x06;
// With VK_ENTER, this inserts a line end only in a multi-line field.
constexpr LONG VK_NEWLINE = 0x08;
constexpr LONG VK_SHIFT = 0x09;
constexpr LONG VK_CTRL = 0x0A;
constexpr LONG VK_ALT = 0x0B;
constexpr LONG VK_ESC = 0x0F;
constexpr LONG VK_SPACE = 0x10;
constexpr LONG VK_PAGEUP = 0x11;
constexpr LONG VK_PAGEDOWN = 0x12;
// VK_HOME, VK_END, VK_LEFT and VK_RIGHT move a text field's cursor and drop its selection.
constexpr LONG VK_END = 0x13;
constexpr LONG VK_HOME = 0x14;
constexpr LONG VK_LEFT = 0x15;
// VK_UP and VK_DOWN step a spin button by one, clamped to its limits; the spin button forwards
// other keys to its owner.
constexpr LONG VK_UP = 0x16;
constexpr LONG VK_RIGHT = 0x17;
constexpr LONG VK_DOWN = 0x18;
constexpr LONG VK_INSERT = 0x1A;
constexpr LONG VK_DELETE = 0x1B;
constexpr LONG VK_ENTER = 0x1E;
constexpr LONG VK_F1 = 0x20;
constexpr LONG VK_F2 = 0x21;
constexpr LONG VK_F3 = 0x22;
constexpr LONG VK_F4 = 0x23;
constexpr LONG VK_F5 = 0x24;
constexpr LONG VK_F6 = 0x25;
constexpr LONG VK_F7 = 0x26;
constexpr LONG VK_F8 = 0x27;
constexpr LONG VK_F9 = 0x28;
constexpr LONG VK_F10 = 0x29;
constexpr LONG VK_F11 = 0x2A;
constexpr LONG VK_F12 = 0x2B;
constexpr LONG VK_ENDDRAG = 0x35;

// WM_CHAR flags (low word of mp1).
constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SCANCODE = 0x0004;
// An accelerator matches only when KC_SHIFT, KC_CTRL and KC_ALT together equal the entry's
// AF_SHIFT, AF_CONTROL and AF_ALT. Extra held modifiers therefore prevent a match.
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
// Key releases never become accelerator commands, spin steps or edits.
constexpr USHORT KC_KEYUP = 0x0040;

// Sources of WM_COMMAND (low word of mp2).
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;
// TranslateAccelerator puts this value in the low word of mp2.
constexpr USHORT CMDSRC_ACCELERATOR = 3;
constexpr USHORT CMDSRC_OTHER = 0;

// Button styles.
constexpr ULONG BS_PUSHBUTTON = 0;
constexpr ULONG BS_CHECKBOX = 1;
constexpr ULONG BS_AUTOCHECKBOX = 2;
constexpr ULONG BS_RADIOBUTTON = 3;
constexpr ULONG BS_AUTORADIOBUTTON = 4;
// BS_PUSHBUTTON through BS_AUTORADIOBUTTON are values in this four-bit field, not bits. Compare
// (style & BS_PRIMARYSTYLES) with one of them: testing (style & BS_CHECKBOX) would also hold for
// BS_RADIOBUTTON, which is 3.
constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
// These flags lie above the primary field, so they can be OR-ed onto any primary style.
constexpr ULONG BS_BITMAP = 0x0040;
constexpr ULONG BS_ICON = 0x0080;
constexpr ULONG BS_HELP = 0x0100;
constexpr ULONG BS_SYSCOMMAND = 0x0200;
constexpr ULONG BS_DEFAULT = 0x0400;
constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;
constexpr ULONG BS_NOBORDER = 0x1000;
constexpr ULONG BS_NOCURSORSELECT = 0x2000;
constexpr ULONG BS_AUTOSIZE = 0x4000;

// Button notifications.
constexpr USHORT BN_CLICKED = 1;

// Window class names of the built-in classes.
inline constexpr PCSZ WC_FRAME = "#1";
// Built-in classes are named by a '#' and a number rather than by a word.
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_STATIC = "#5";

}  // namespace kelvo
