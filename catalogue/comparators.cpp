#include "catalogue/comparators.h"

#include <cstdint>

#include "catalogue/member_record.h"
#include "platform/core/window_system.h"

namespace kelvo {

namespace {

// The difference of the first differing bytes, as unsigned values; 0 when equal.
SHORT ByteDifference(const char* a, const char* b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    while (*x != 0 && *x == *y) {
        ++x;
        ++y;
    }
    return static_cast<SHORT>(int{*x} - int{*y});
}

template <class T>
SHORT Order(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The date key YYYYMMDD as a number, as the date comparison reads it.
unsigned DateKey(const CDATE& d) {
    return (unsigned{d.year} % 10000u) * 10000u + (unsigned{d.month} % 100u) * 100u +
           unsigned{d.day} % 100u;
}

unsigned SecondsOfDay(const CTIME& t) {
    return unsigned{t.hours} * 3600u + unsigned{t.minutes} * 60u + unsigned{t.seconds};
}

// A number's eight bytes, the highest first: they order as the number does.
std::string_view BigEndian(std::uint64_t value, char* room) {
    for (int i = 7; i >= 0; --i) {
        room[i] = static_cast<char>(value & 0xFFu);
        value >>= 8;
    }
    return {room, 8};
}

}  // namespace

SHORT CompareByName(PRECORDCORE a, PRECORDCORE b, PVOID) {
    return ByteDifference(AsMember(a)->szName(), AsMember(b)->szName());
}

SHORT CompareByLength(PRECORDCORE a, PRECORDCORE b, PVOID) {
    return Order(AsMember(a)->cbLength, AsMember(b)->cbLength);
}

SHORT CompareByDateTime(PRECORDCORE a, PRECORDCORE b, PVOID) {
    // The date keys are the eight digits YYYYMMDD, compared as numbers without writing them out
    // (a sort of a million records compares some twenty million times); only the sign of the
    // result is read, so a differing key gives -1 or 1.
    if (SHORT byDate = Order(DateKey(AsMember(a)->cdateFile), DateKey(AsMember(b)->cdateFile));
        byDate != 0) {
        return byDate;
    }
    return Order(SecondsOfDay(AsMember(a)->ctimeFile), SecondsOfDay(AsMember(b)->ctimeFile));
}

std::string_view SortKeyByName(PRECORDCORE record, char*) {
    return AsMember(record)->szName();
}

std::string_view SortKeyByLength(PRECORDCORE record, char* room) {
    return BigEndian(AsMember(record)->cbLength, room);
}

std::string_view SortKeyByDateTime(PRECORDCORE record, char* room) {
    // The date key (below 10^8) above the seconds of the day (below 2^32).
    const MemberRecord& member = *AsMember(record);
    return BigEndian(
        std::uint64_t{DateKey(member.cdateFile)} << 32 | SecondsOfDay(member.ctimeFile), room);
}

PFNCNRSORT ComparatorFor(CnrSort sort) {
    switch (sort) {
        case CnrSort::kName:
            return CompareByName;
        case CnrSort::kLength:
            return CompareByLength;
        case CnrSort::kDateTime:
            return CompareByDateTime;
        default:
            return nullptr;
    }
}

bool SortMembers(HWND container, CnrSort sort) {
    PFNCNRSORTKEY key = nullptr;
    switch (sort) {
        case CnrSort::kName:
            key = SortKeyByName;
            break;
        case CnrSort::kLength:
            key = SortKeyByLength;
            break;
        case CnrSort::kDateTime:
            key = SortKeyByDateTime;
            break;
        default:
            return false;
    }
    WinSendMsg(container, CM_SORTRECORDBYKEY, MPFROMP(reinterpret_cast<void*>(key)), nullptr);
    return true;
}

}  // namespace kelvo
