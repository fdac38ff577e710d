// A member record's layout: what a million of them cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "catalogue/member_record.h"

namespace kelvo {
namespace {

// The name lies right behind the ratio text, in the bytes the struct would leave as padding,
// and the record asks for no more than its fields and its name (never less than the struct).
TEST(MemberRecordTest, TheNameFollowsTheRatioAndTheRecordAsksForNoMoreThanItHolds) {
    const std::size_t fields = offsetof(MemberRecord, szRatio) + sizeof(MemberRecord::szRatio);
    for (const std::string& name : {std::string(), std::string("a"),
                                    std::string("d001/f0001000.txt"), std::string(300, 'n')}) {
        SCOPED_TRACE(name.size());
        const std::size_t asked = sizeof(MINIRECORDCORE) + MemberRecordExtraBytes(name.size());
        EXPECT_EQ(asked, std::max(fields + name.size() + 1, sizeof(MemberRecord)));

        auto storage = std::make_unique<std::byte[]>(asked);
        auto* record = new (storage.get()) MemberRecord{};
        ListedMember member;
        member.name = name;
        member.ratioText = "65535 %";
        FillMemberRecord(*record, member, 7);
        EXPECT_EQ(record->szName(), record->szRatio + sizeof record->szRatio);
        EXPECT_EQ(record->pszName, record->szName());
        EXPECT_EQ(record->core.pszIcon, record->szName());
        EXPECT_EQ(std::string(record->szName()), name);
        EXPECT_STREQ(record->pszRatio, "65535 %");
        EXPECT_LE(record->szName() + name.size() + 1,
                  reinterpret_cast<char*>(storage.get()) + asked)
            << "the name lies within the record";
    }
}

}  // namespace
}  // namespace kelvo
