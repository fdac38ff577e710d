// The slider control's messages, attributes and notifications (its styles are SLS_* in
// advanced_control_constants.h). A slider's scale 1 has a fixed number of increments, numbered
// from 0 at the left; the arm always rests on one of them.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// mp1 = MPFROM2SHORT(tick, size): the tick mark's length in pixels (0 hides it); tick
// SMA_SETALLTICKS sets every tick. Returns TRUE, FALSE for a tick beyond the scale.
constexpr ULONG SLM_SETTICKSIZE = 0x0370;
// mp1 = MPFROMSHORT(tick): returns the tick's size.
constexpr ULONG SLM_QUERYTICKSIZE = 0x0371;
// mp1 = MPFROMSHORT(tick), mp2 = the text shown under the tick (nullptr removes it).
constexpr ULONG SLM_SETSCALETEXT = 0x0372;
// mp1 = MPFROM2SHORT(tick, buffer size), mp2 = the buffer: copies the text, returns its length.
constexpr ULONG SLM_QUERYSCALETEXT = 0x0373;
// mp1 = MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), mp2 = the increment to rest
// the arm on (kept inside the scale). Returns TRUE; FALSE for another attribute or mode.
constexpr ULONG SLM_SETSLIDERINFO = 0x0374;
// mp1 as for SLM_SETSLIDERINFO: returns the increment the arm rests on.
constexpr ULONG SLM_QUERYSLIDERINFO = 0x0375;

// Attributes and modes of SLM_SETSLIDERINFO and SLM_QUERYSLIDERINFO. Only the arm's position,
// counted in increments, is kept: other attributes and pixel modes are refused (FALSE, 0).
constexpr USHORT SMA_SLIDERARMPOSITION = 0x0001;
constexpr USHORT SMA_RANGEVALUE = 0x0000;
constexpr USHORT SMA_INCREMENTVALUE = 0x0001;
constexpr USHORT SMA_SETALLTICKS = 0xFFFF;

// Notifications (WM_CONTROL) for what the user does; mp2 = the increment the arm rests on.
// SLN_CHANGE: the arm came to rest on another increment.
constexpr USHORT SLN_CHANGE = 1;
constexpr USHORT SLN_SLIDERTRACK = 2;

// A slider's control data (WinCreateWindow's, as dialog templates give it) is the address of a
// std::span<const USHORT>: the increments of scale 1, then of scale 2. Scale 2 is accepted for
// the template's sake but never shown: only scale 1's increments place the arm.

}  // namespace kelvo
