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
    // The date keys are the eight digits YYYYMMDD, compared as numbers without writing them out
    // (a sort of a million records compares some twenty million times); only the sign of the
    // result is read, so a differing key gives -1 or 1.
    auto key = [](const CDATE& d) {
        return (unsigned{d.year} % 10000u) * 10000u + (unsigned{d.month} % 100u) * 100u +
               unsigned{d.day} % 100u;
    };
    if (SHORT byDate = Order(key(AsMember(a)->cdateFile), key(AsMember(b)->cdateFile));
        byDate != 0) {
        return byDate;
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
