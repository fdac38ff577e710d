// The sort orders over member records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/comparators.h"
#include "catalogue/member_record.h"

namespace kelvo {
namespace {

// A record with its name behind it, laid out as the container allocates one.
class Record {
  public:
    // Allocates, in one block, the MINIRECORDCORE header plus the extra bytes
    // MemberRecordExtraBytes asks for this name. A MemberRecord is built in that block and filled
    // from a ListedMember that has only a name and length. The date and time are then set after
    // FillMemberRecord, so the record carries the ones the case gives.
    Record(const std::string& name, std::uint64_t length = 0, CDATE date = {}, CTIME time = {}) {
        storage_ = std::make_unique<std::byte[]>(sizeof(MINIRECORDCORE) +
                                                 MemberRecordExtraBytes(name.size()));
        // record_ points into storage_, which owns the bytes and frees them with the Record.
        record_ = new (storage_.get()) MemberRecord{};
        ListedMember m;
        m.name = name;
        m.length = length;
        FillMemberRecord(*record_, m, 0);
        record_->cdateFile = date;
        record_->ctimeFile = time;
    }
    PRECORDCORE core() { return &record_->core; }

  private:
    std::unique_ptr<std::byte[]> storage_;
    MemberRecord* record_;
};

// Reduces any comparison result to -1, 0 or 1, so Sign(-7) is -1, and cases can state only the
// order they expect.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// How the keys of two records order, as the container compares them.
int KeySign(PFNCNRSORTKEY key, Record& a, Record& b) {
    // Each key gets its own buffer of kCnrSortKeyRoom bytes, so building the second key cannot
    // write over the first before compare runs.
    char roomA[kCnrSortKeyRoom];
    char roomB[kCnrSortKeyRoom];
    return Sign(key(a.core(), roomA).compare(key(b.core(), roomB)));
}

TEST(ComparatorsTest, NamesCompareByteByByte) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"B.TXT", "a.txt", -1},                           // upper case first
        {"DIR/", "DIR/FILE", -1},                         // a prefix first
        {"DIR/x", "DIRa", -1},                            // "/" before letters
        {"DIR/x", "DIR0", -1},                            // and digits
        {"same", "same", 0},      {"Grüße", "Gruse", 1},  // bytes beyond ASCII are unsigned
    };
    // Each pair is checked both ways round and through the sort key, so the comparator and the key
    // must agree. The ü of "Grüße" starts with a byte above 0x7F, which sorts after 'u' only when
    // bytes compare unsigned.
    for (const auto& c : cases) {
        Record a(c.a);
        Record b(c.b);
        EXPECT_EQ(Sign(CompareByName(a.core(), b.core(), nullptr)), c.sign) << c.a << " " << c.b;
        EXPECT_EQ(Sign(CompareByName(b.core(), a.core(), nullptr)), -c.sign);
        EXPECT_EQ(KeySign(SortKeyByName, a, b), c.sign) << c.a << " " << c.b;
    }
}

// 3000000000 does not fit a signed 32-bit int, and the second pair are both 4 GiB or more.
TEST(ComparatorsTest, LengthsCompareUnsignedAndBeyondFourGiB) {
    const struct {
        std::uint64_t a;
        std::uint64_t b;
        int sign;
    } cases[] = {
        {5, 3000000000ULL, -1},
        {5368709120ULL, 4294967296ULL, 1},
        {7, 7, 0},
    };
    for (const auto& c : cases) {
        Record a("a", c.a);
        Record b("b", c.b);
        // The result is compared to the sign unwrapped, so CompareByLength itself must return
        // exactly -1, 0 or 1.
        EXPECT_EQ(CompareByLength(a.core(), b.core(), nullptr), c.sign) << c.a << " " << c.b;
        EXPECT_EQ(KeySign(SortKeyByLength, a, b), c.sign) << c.a << " " << c.b;
    }
}

// CDATE is given as day, month, year, and CTIME as hours, minutes, seconds and a fourth field left
// 0. The date decides first: year, then month, then day. So 2 January sorts before 1 February, and
// year 0 sorts before 95 whatever the times. The time only breaks ties, down to the seconds.
TEST(ComparatorsTest, DatesThenTimesOfDay) {
    const struct {
        CDATE a;
        CTIME ta;
        CDATE b;
        CTIME tb;
        int sign;
    } cases[] = {
        {{22, 3, 95}, {9, 5, 0, 0}, {22, 3, 95}, {16, 48, 0, 0}, -1},
        {{22, 3, 95}, {16, 48, 0, 0}, {22, 3, 95}, {16, 48, 0, 0}, 0},
        {{1, 1, 0}, {23, 0, 0, 0}, {22, 3, 95}, {1, 0, 0, 0}, -1},  // two-digit years as printed
        {{31, 12, 2025}, {0, 0, 0, 0}, {1, 1, 2026}, {0, 0, 0, 0}, -1},
        {{2, 1, 2026}, {0, 0, 0, 0}, {1, 2, 2026}, {0, 0, 0, 0}, -1},  // month before day
        {{22, 3, 95}, {9, 5, 30, 0}, {22, 3, 95}, {9, 5, 0, 0}, 1},    // seconds count
    };
    // Both orders are checked for the comparator and for the key, so equal date and time must give
    // 0 from each.
    for (const auto& c : cases) {
        Record a("a", 0, c.a, c.ta);
        Record b("b", 0, c.b, c.tb);
        EXPECT_EQ(Sign(CompareByDateTime(a.core(), b.core(), nullptr)), c.sign);
        EXPECT_EQ(Sign(CompareByDateTime(b.core(), a.core(), nullptr)), -c.sign);
        EXPECT_EQ(KeySign(SortKeyByDateTime, a, b), c.sign);
        EXPECT_EQ(KeySign(SortKeyByDateTime, b, a), -c.sign);
    }
}

}  // namespace
}  // namespace kelvo
