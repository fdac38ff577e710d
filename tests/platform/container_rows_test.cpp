// The screen's packed rows: every text comes back as it went in, across many blocks, through
// truncation and copies.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/container_rows.h"

namespace kelvo::testing {
namespace {

ContainerRow Row(int i) {
    // Names grow long now and then, so rows of many sizes share the blocks.
    std::string name = "dir/" + std::string(static_cast<std::size_t>(i % 97) * 7, 'n') +
                       std::to_string(i) + ".txt";
    return ContainerRow{{"", name, std::to_string(i * 3), "12-31-99"},
                        name,
                        static_cast<HPOINTER>(i % 10),
                        i % 3 == 0};
}

void ExpectRow(const ContainerRows& rows, std::size_t at, const ContainerRow& want) {
    const ContainerRow got = rows[at];
    EXPECT_EQ(got.cells, want.cells) << "row " << at;
    EXPECT_EQ(got.text, want.text) << "row " << at;
    EXPECT_EQ(got.icon, want.icon) << "row " << at;
    EXPECT_EQ(got.selected, want.selected) << "row " << at;
}

TEST(ContainerRows, ManyRowsComeBackWholeInOrderAcrossBlocks) {
    ContainerRows rows;
    constexpr int kRows = 20000;  // some megabytes: many blocks
    for (int i = 0; i < kRows; ++i) {
        rows.append(Row(i));
    }
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows));
    for (int i = 0; i < kRows; i += 997) {
        ExpectRow(rows, static_cast<std::size_t>(i), Row(i));
    }
    ExpectRow(rows, kRows - 1, Row(kRows - 1));
    EXPECT_EQ(rows.cell(5, 4), "") << "no cell beyond the row's";
    rows.setSelected(1, true);
    EXPECT_TRUE(rows.selected(1));
}

TEST(ContainerRows, TheRecordTextStandsAloneOrRepeatsACell) {
    const std::vector<ContainerRow> cases = {
        {{"a.txt", "1"}, "a.txt", 1, false},  // the name column's text
        {{"1", "a.txt"}, "a.txt", 2, true},   // not the first cell
        {{"a.txt", "1"}, "other", 3, false},  // a text of its own
        {{}, "no columns", 4, false},         // the list views only
        {{"", ""}, "", 5, false},             // empty texts
        {{"x", "x"}, "x", 6, true},           // the same text twice
    };
    ContainerRows rows;
    for (const ContainerRow& c : cases) {
        rows.append(c);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ExpectRow(rows, i, cases[i]);
    }
}

TEST(ContainerRows, TruncatedCopiedAndMovedRowsKeepTheirTexts) {
    ContainerRows rows;
    for (int i = 0; i < 5000; ++i) {
        rows.append(Row(i));
    }
    rows.truncate(3001);
    ASSERT_EQ(rows.size(), 3001u);
    ExpectRow(rows, 3000, Row(3000));
    // New rows go where the dropped ones were.
    rows.append(Row(7));
    ExpectRow(rows, 3001, Row(7));
    ExpectRow(rows, 2999, Row(2999));

    ContainerRows copy = rows;
    ContainerRows picked;
    for (std::size_t i : {3001u, 0u, 1234u}) {
        picked.appendFrom(rows, i);
    }
    rows.clear();
    EXPECT_TRUE(rows.empty());
    ExpectRow(copy, 1234, Row(1234));
    ExpectRow(picked, 0, Row(7));
    ExpectRow(picked, 2, Row(1234));
    ContainerRows moved = std::move(copy);
    ExpectRow(moved, 3001, Row(7));
}

TEST(ContainerRows, AZeroInsideATextEndsIt) {
    ContainerRows rows;
    rows.append(ContainerRow{{std::string("ab\0cd", 5), "next"}, "own", 0, false});
    EXPECT_EQ(rows.cell(0, 0), "ab");
    EXPECT_EQ(rows.cell(0, 1), "next");
    EXPECT_EQ(rows.text(0), "own");
}

}  // namespace
}  // namespace kelvo::testing
