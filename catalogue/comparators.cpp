#include "catalogue/comparators.h"

#include "catalogue/member_record.h"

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

}  // namespace

SHORT CompareByName(PRECORDCORE a, PRECORDCORE b, PVOID) {
    return ByteDifference(AsMember(a)->szName(), AsMember(b)->szName());
}

SHORT CompareByLength(PRECORDCORE a, PRECORDCORE b, PVOID) {
    return Order(AsMember(a)->cbLength, AsMember(b)->cbLength);
}

SHORT CompareByDateTime(PRECORDCORE a, PRECORDCORE b, PVOID) {
    // The date keys are the eight digits YYYYMMDD; they are compared digit by digit as numbers,
    // without writing them out (a sort of a million records compares some twenty million times).
    auto key = [](const CDATE& d) {
        return (unsigned{d.year} % 10000u) * 10000u + (unsigned{d.month} % 100u) * 100u +
               unsigned{d.day} % 100u;
    };
    const unsigned keyA = key(AsMember(a)->cdateFile);
    const unsigned keyB = key(AsMember(b)->cdateFile);
    if (keyA != keyB) {
        // The difference of the first differing digits, as of the keys' characters.
        for (unsigned place = 10000000u; place != 0; place /= 10) {
            const int digitA = static_cast<int>(keyA / place % 10);
            const int digitB = static_cast<int>(keyB / place % 10);
            if (digitA != digitB) {
                return static_cast<SHORT>(digitA - digitB);
            }
        }
    }
    auto seconds = [](const CTIME& t) { return t.hours * 3600 + t.minutes * 60 + t.seconds; };
    return Order(seconds(AsMember(a)->ctimeFile), seconds(AsMember(b)->ctimeFile));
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

}  // namespace kelvo
