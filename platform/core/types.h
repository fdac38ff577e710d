// Basic types of the window system: handles, message parameters and the helpers that pack and
// unpack them.
#pragma once

#include <cstdint>

namespace kelvo {

using BOOL = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BYTE = std::uint8_t;
using CHAR = char;
using PSZ = char*;
using PCSZ = const char*;
using PVOID = void*;
using APIRET = ULONG;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// A window handle: slot index in the low 16 bits, the slot's generation in the high 16 bits.
// Generations start at 1, so the reserved handles below never name a live window.
using HWND = std::uint32_t;
using HAB = std::uint32_t;  // anchor block: one per thread that initialised the window system
using HMQ = std::uint32_t;  // message queue handle
using HPS = std::uint32_t;  // presentation space (valid between begin and end of painting)
using HPOINTER = std::uint32_t;
using HBITMAP = std::uint32_t;
using HMODULE = std::uint32_t;
using HACCEL = std::uint32_t;
using TID = std::uint32_t;

constexpr std::uint32_t NULLHANDLE = 0;
constexpr HWND HWND_DESKTOP = 1;
constexpr HWND HWND_OBJECT = 2;
constexpr HWND HWND_TOP = 3;
constexpr HWND HWND_BOTTOM = 4;

// Message parameters and results carry a pointer-sized value.
using MPARAM = void*;
using MRESULT = void*;
using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

inline MPARAM MPVOID() {
    return nullptr;
}
inline MPARAM MPFROMP(const void* p) {
    return const_cast<void*>(p);
}
inline MPARAM MPFROMHWND(HWND h) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(h));
}
inline MPARAM MPFROMLONG(std::uint32_t l) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(l));
}
inline MPARAM MPFROMSHORT(std::uint16_t s) {
    return MPFROMLONG(s);
}
inline MPARAM MPFROM2SHORT(std::uint16_t lo, std::uint16_t hi) {
    return MPFROMLONG(static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16));
}
inline void* PVOIDFROMMP(MPARAM mp) {
    return mp;
}
inline HWND HWNDFROMMP(MPARAM mp) {
    return static_cast<HWND>(reinterpret_cast<std::uintptr_t>(mp));
}
inline ULONG LONGFROMMP(MPARAM mp) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp));
}
inline USHORT SHORT1FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp) & 0xFFFF);
}
inline USHORT SHORT2FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp) >> 16);
}

inline MRESULT MRFROMP(const void* p) {
    return const_cast<void*>(p);
}
inline MRESULT MRFROMLONG(std::uint32_t l) {
    return MPFROMLONG(l);
}
inline MRESULT MRFROMSHORT(std::uint16_t s) {
    return MPFROMLONG(s);
}
inline MRESULT MRFROM2SHORT(std::uint16_t lo, std::uint16_t hi) {
    return MPFROM2SHORT(lo, hi);
}
inline ULONG LONGFROMMR(MRESULT mr) {
    return LONGFROMMP(mr);
}
inline USHORT SHORT1FROMMR(MRESULT mr) {
    return SHORT1FROMMP(mr);
}
inline void* PVOIDFROMMR(MRESULT mr) {
    return mr;
}

struct POINTL {
    LONG x = 0;
    LONG y = 0;
};

// Rectangles are inclusive-exclusive: xLeft <= x < xRight, yBottom <= y < yTop, origin lower left.
struct RECTL {
    LONG xLeft = 0;
    LONG yBottom = 0;
    LONG xRight = 0;
    LONG yTop = 0;
};

struct SIZEL {
    LONG cx = 0;
    LONG cy = 0;
};

struct SWP {
    ULONG fl = 0;
    LONG cy = 0;
    LONG cx = 0;
    LONG y = 0;
    LONG x = 0;
    HWND hwndInsertBehind = 0;
    HWND hwnd = 0;
};

struct QMSG {
    HWND hwnd = 0;
    ULONG msg = 0;
    MPARAM mp1 = nullptr;
    MPARAM mp2 = nullptr;
    ULONG time = 0;
    POINTL ptl;
};

}  // namespace kelvo
