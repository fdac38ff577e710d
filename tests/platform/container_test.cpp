// The container as a model (records owned by it, order, emphasis, columns, sorting and
// searching), as a window (the program's messages, the owner hearing only the user's changes)
// and as the screen shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/container_model.h"
#include "platform/core/advanced_control_constants.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/container_api.h"
#include "platform/display/scripted/scripted_display.h"
#include "probe_window.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

// A record as the program uses one: fixed fields, then its name inside the record.
struct MemberRecord {
    // The model's core comes first, so a record pointer from the model casts straight to
    // MemberRecord; every field after it lives in the extra bytes that allocate() reserves behind
    // the core.
    MINIRECORDCORE core;
    ULONG cbLength;
    CDATE date;
    CTIME time;
    PSZ pszName;
    std::uint64_t cbBig;
    // The name is stored inline at the end of the record. OwnBytes sizes the allocation so the
    // whole name and its terminator fit here.
    char szName[1];
};

// Short names for the date orders, so the formatting tables below stay on one line per case.
constexpr DateOrder mdy = DateOrder::MonthDayYear;
constexpr DateOrder dmy = DateOrder::DayMonthYear;
constexpr DateOrder ymd = DateOrder::YearMonthDay;

// Counts the record's bytes past the core plus the name and its zero. sizeof(MemberRecord) already
// holds szName's one char and any padding, so the count leaves slack and is never short. For
// "x.txt" it is the fixed fields plus 6.
constexpr ULONG OwnBytes(const std::string& name) {
    return static_cast<ULONG>(sizeof(MemberRecord) - sizeof(MINIRECORDCORE) + name.size() + 1);
}

// The record must have been allocated with at least OwnBytes(name) extra bytes. Both pszName and
// core.pszIcon point at the inline copy: name-view searches read pszIcon, and string columns read
// the field at pszName's offset.
void Fill(PRECORDCORE record, const std::string& name, ULONG length = 0) {
    auto* m = reinterpret_cast<MemberRecord*>(record);
    std::memcpy(m->szName, name.c_str(), name.size() + 1);
    m->pszName = m->szName;
    m->core.pszIcon = m->szName;
    m->cbLength = length;
}

// An empty result maps to "(none)", so a failed lookup compares as a plain string in the tables.
std::string NameOf(PRECORDCORE record) {
    return record != nullptr ? reinterpret_cast<MemberRecord*>(record)->szName : "(none)";
}

// Positions such as CMA_FIRST and CMA_END travel in the same slot as a record pointer, so the
// constant is cast to a pointer value.
PRECORDCORE Position(USHORT cma) {
    return reinterpret_cast<PRECORDCORE>(static_cast<std::uintptr_t>(cma));
}

// Model.

class Model : public ::testing::Test {
  protected:
    // Allocates one record sized for the name, fills it and inserts it at order (the end by
    // default). The insert is expected to succeed, so a test that needs a failing insert calls the
    // model directly.
    PRECORDCORE add(const std::string& name, PRECORDCORE order = Position(CMA_END),
                    ULONG length = 0) {
        PRECORDCORE r = model.allocate(OwnBytes(name), 1);
        Fill(r, name, length);
        EXPECT_TRUE(model.insert(r, 1, order));
        return r;
    }
    // Walks the item order forward through first/next.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (PRECORDCORE r = model.first(); r != nullptr; r = model.next(r)) {
            result.push_back(NameOf(r));
        }
        return result;
    }
    // Walks last/prev and prepends each name, so the result equals names() only when the back
    // links mirror the forward links.
    std::vector<std::string> namesBackwards() const {
        std::vector<std::string> result;
        for (PRECORDCORE r = model.last(); r != nullptr; r = model.prev(r)) {
            result.insert(result.begin(), NameOf(r));
        }
        return result;
    }
    // A null start makes nextWithEmphasis search from the first record.
    std::vector<std::string> selected() const {
        std::vector<std::string> result;
        for (PRECORDCORE r = model.nextWithEmphasis(nullptr, CRA_SELECTED); r != nullptr;
             r = model.nextWithEmphasis(r, CRA_SELECTED)) {
            result.push_back(NameOf(r));
        }
        return result;
    }
    // Each test gets a fresh, empty model from the fixture.
    ContainerModel model;
};

// Three records of 64 extra bytes each come back as one chain through preccNextRecord. Every cb is
// the core's size alone, whatever the extra.
TEST_F(Model, AllocatedRecordsAreZeroedChainedAndHoldTheCallersData) {
    PRECORDCORE chain = model.allocate(64, 3);
    int n = 0;
    for (PRECORDCORE r = chain; r != nullptr; r = r->preccNextRecord, ++n) {
        EXPECT_EQ(r->cb, sizeof(MINIRECORDCORE));
        EXPECT_EQ(r->flRecordAttr, 0u);
        EXPECT_EQ(r->pszIcon, nullptr);
        // r + 1 is the first byte past the core, the start of the caller's 64 bytes, which must
        // all be zero.
        const auto* own = reinterpret_cast<const unsigned char*>(r + 1);
        EXPECT_TRUE(std::all_of(own, own + 64, [](unsigned char c) { return c == 0; }));
    }
    EXPECT_EQ(n, 3);
    // The whole chain goes in with one insert of count 3.
    EXPECT_TRUE(model.insert(chain, 3, Position(CMA_END)));
    EXPECT_EQ(model.count(), 3u);

    // The name, the icon text and the length all go through Fill into the caller's bytes.
    PRECORDCORE named = add("dir/a long member name.txt", Position(CMA_END), 1234);
    auto* m = reinterpret_cast<MemberRecord*>(named);
    EXPECT_STREQ(m->pszName, "dir/a long member name.txt");
    EXPECT_EQ(m->core.pszIcon, m->szName);
    EXPECT_EQ(m->cbLength, 1234u);
}

// Trace: b, then c, then a at CMA_FIRST, then b2 directly after b, then d at the end, giving a b
// b2 c d.
TEST_F(Model, InsertsKeepTheItemOrderBothWays) {
    PRECORDCORE b = add("b");
    add("c");
    add("a", Position(CMA_FIRST));
    add("b2", b);
    add("d");
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "b2", "c", "d"}));
    EXPECT_EQ(namesBackwards(), names());
    // A record that was allocated but never inserted cannot serve as the position to insert after.
    PRECORDCORE stray = model.allocate(8, 1);
    EXPECT_FALSE(model.insert(stray, 1, stray)) << "a record that is not inserted is no position";
    // Re-inserting an inserted record fails and leaves the count at 5.
    EXPECT_FALSE(model.insert(b, 1, Position(CMA_END))) << "a record is inserted once";
    EXPECT_EQ(model.count(), 5u);
}

// b and d are selected; removing b and e with free drops b's selection along with it and leaves
// only d selected.
TEST_F(Model, RemovingSomeKeepsTheRestInOrderAndRemovingAllWithFreeEmptiesIt) {
    std::vector<PRECORDCORE> r;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        r.push_back(add(name));
    }
    model.setEmphasis(r[1], CRA_SELECTED, true);
    model.setEmphasis(r[3], CRA_SELECTED, true);
    EXPECT_TRUE(model.remove({r[1], r[4]}, true));
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(selected(), (std::vector<std::string>{"d"}));
    EXPECT_FALSE(model.owns(r[1]));
    // A record that was already freed is rejected rather than removed twice.
    EXPECT_FALSE(model.remove({r[1]}, false)) << "a freed record is no longer there";

    // An empty list with free removes and frees every record, and the model stays usable for new
    // inserts.
    EXPECT_TRUE(model.remove({}, true));
    EXPECT_EQ(model.count(), 0u);
    EXPECT_EQ(model.first(), nullptr);
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(model.owns(r[0]));
    add("again");
    EXPECT_EQ(names(), (std::vector<std::string>{"again"}));
}

// Each new record goes directly after "000", pushing earlier ones back. "199" goes in first, then
// "198" before it, and so on, so the final order is 000, 001, ..., 199 ascending.
TEST_F(Model, TheSelectedWalkFollowsTheItemOrderThroughInsertsAndSorting) {
    // Inserting again and again after the first record exhausts the room between two
    // neighbours, so the order keys are spread anew along the way.
    PRECORDCORE first = add("000");
    std::vector<PRECORDCORE> all{first};
    for (int i = 1; i < 200; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "%03d", 200 - i);
        all.push_back(add(name, first));
    }
    ASSERT_EQ(names().front(), "000");
    ASSERT_EQ(names()[1], "001");
    ASSERT_EQ(names().back(), "199");
    for (PRECORDCORE r : all) {
        int value = std::stoi(NameOf(r));
        // value % 50 == 7 picks 7, 57, 107 and 157; 0 and 199 add both ends.
        if (value % 50 == 7 || value == 0 || value == 199) {
            model.setEmphasis(r, CRA_SELECTED, true);
        }
    }
    EXPECT_EQ(selected(), (std::vector<std::string>{"000", "007", "057", "107", "157", "199"}));
    // No record is cursored, so asking for two flags at once finds nothing: a record must carry
    // every bit asked for.
    EXPECT_EQ(model.nextWithEmphasis(nullptr, CRA_SELECTED | CRA_CURSORED), nullptr);

    // The comparator swaps its arguments to sort descending; the selected walk then follows the
    // new order.
    model.sort([](PRECORDCORE a, PRECORDCORE b,
                  PVOID) -> SHORT { return static_cast<SHORT>(NameOf(b).compare(NameOf(a))); },
               nullptr);
    EXPECT_EQ(selected(), (std::vector<std::string>{"199", "157", "107", "057", "007", "000"}));
    // all[0] is "000", the last record after the descending sort, so "007" becomes the last
    // selected one.
    model.setEmphasis(all[0], CRA_SELECTED, false);
    EXPECT_EQ(selected().back(), "007");
}

// Lengths b=2, a=1, c=2, d=1 sort to a d b c. Records of equal length keep their inserted order,
// which shows the sort is stable.
TEST_F(Model, SortingIsStableAndUsesTheCallersArgument) {
    add("b", Position(CMA_END), 2);
    add("a", Position(CMA_END), 1);
    add("c", Position(CMA_END), 2);
    add("d", Position(CMA_END), 1);
    int calls = 0;
    model.sort(
        [](PRECORDCORE a, PRECORDCORE b, PVOID user) -> SHORT {
            // The model passes the caller's pointer through unchanged, so the count proves the
            // comparator really ran.
            ++*static_cast<int*>(user);
            auto la = reinterpret_cast<MemberRecord*>(a)->cbLength;
            auto lb = reinterpret_cast<MemberRecord*>(b)->cbLength;
            return static_cast<SHORT>(la < lb ? -1 : la > lb ? 1 : 0);
        },
        &calls);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "d", "b", "c"}));
    EXPECT_EQ(namesBackwards(), names());
}

// Each case names where the search begins. A given record means the search starts after it;
// CMA_FIRST means the first record can match.
TEST_F(Model, SearchFindsTextsAfterAGivenRecord) {
    PRECORDCORE readme = add("README.txt");
    add("src/Main.cpp");
    add("docs/readme.md");
    add("Ünïcode/Ä.txt");
    struct Case {
        const char* pattern;
        bool prefix;
        bool caseSensitive;
        PRECORDCORE after;
        const char* found;
    };
    // Without case sensitivity "readme" hits README.txt first. With it, only docs/readme.md
    // matches. A prefix must match at the name's start, so "main" misses src/Main.cpp.
    const Case cases[] = {
        {"readme", false, false, nullptr, "README.txt"},
        {"readme", false, false, readme, "docs/readme.md"},
        {"readme", false, true, nullptr, "docs/readme.md"},
        {"README", true, true, nullptr, "README.txt"},
        {"main", false, false, nullptr, "src/Main.cpp"},
        {"main", true, false, nullptr, "(none)"},
        {"main", false, true, nullptr, "(none)"},
        {".TXT", false, false, readme, "Ünïcode/Ä.txt"},
        {"Ä", false, false, nullptr, "Ünïcode/Ä.txt"},
        {"ä", false, false, nullptr, "(none)"},  // folding covers ASCII only
    };
    for (const Case& c : cases) {
        SEARCHSTRING request;
        request.pszSearch = const_cast<PSZ>(c.pattern);
        request.fsPrefix = c.prefix;
        request.fsCaseSensitive = c.caseSensitive;
        request.usView = CV_NAME;
        // The search starts after c.after when one is given, otherwise from the very first record.
        EXPECT_EQ(NameOf(model.search(request, c.after != nullptr ? c.after : Position(CMA_FIRST))),
                  c.found)
            << c.pattern << " prefix " << c.prefix << " case " << c.caseSensitive;
    }
}

// The icon text is cleared, so a match in the details view can only come from a CFA_STRING column.
TEST_F(Model, TheDetailsSearchReadsTheStringColumns) {
    PRECORDCORE r = add("name.txt");
    r->pszIcon = nullptr;  // only the column's text can match
    PFIELDINFO column = model.allocateColumns(1);
    column->flData = CFA_STRING;
    // offStruct counts from the record's start, core included, so offsetof on the whole
    // MemberRecord fits.
    column->offStruct = offsetof(MemberRecord, pszName);
    ASSERT_TRUE(model.insertColumns(column, 1, reinterpret_cast<PFIELDINFO>(CMA_FIRST)));
    SEARCHSTRING request;
    request.pszSearch = const_cast<PSZ>("NAME");
    request.usView = CV_DETAIL;
    // The name view looks only at the icon text, which is empty here, so the same pattern finds
    // nothing.
    EXPECT_EQ(model.search(request, Position(CMA_FIRST)), r);
    request.usView = CV_NAME;
    EXPECT_EQ(model.search(request, Position(CMA_FIRST)), nullptr);
}

TEST_F(Model, ColumnsKeepTheirOrderAndGoAwayTogether) {
    // allocateColumns returns a zeroed chain linked through pNextFieldInfo.
    PFIELDINFO chain = model.allocateColumns(3);
    std::vector<PFIELDINFO> made;
    for (PFIELDINFO c = chain; c != nullptr; c = c->pNextFieldInfo) {
        EXPECT_EQ(c->flData, 0u);
        made.push_back(c);
    }
    ASSERT_EQ(made.size(), 3u);
    // made[1] and made[2] go in together at the end, then made[0] in front, which gives the order
    // 0, 1, 2.
    ASSERT_TRUE(model.insertColumns(made[1], 2, reinterpret_cast<PFIELDINFO>(CMA_END)));
    ASSERT_TRUE(model.insertColumns(made[0], 1, reinterpret_cast<PFIELDINFO>(CMA_FIRST)));
    EXPECT_EQ(model.column(nullptr, CMA_FIRST), made[0]);
    EXPECT_EQ(model.column(made[0], CMA_NEXT), made[1]);
    EXPECT_EQ(model.column(made[1], CMA_NEXT), made[2]);
    EXPECT_EQ(model.column(made[2], CMA_NEXT), nullptr);
    EXPECT_EQ(model.column(nullptr, CMA_LAST), made[2]);
    EXPECT_EQ(model.column(made[2], CMA_PREV), made[1]);
    EXPECT_EQ(model.info().cFields, 3u);
    // freeColumn refuses a column while it is inserted; once removed without free, it can be
    // freed.
    EXPECT_FALSE(model.freeColumn(made[1])) << "an inserted column is the container's to free";
    EXPECT_TRUE(model.removeColumns({made[1]}, false));
    EXPECT_EQ(model.column(made[0], CMA_NEXT), made[2]);
    EXPECT_TRUE(model.freeColumn(made[1]));
    // An empty list with free removes every column.
    EXPECT_TRUE(model.removeColumns({}, true));
    EXPECT_EQ(model.column(nullptr, CMA_FIRST), nullptr);
    EXPECT_EQ(model.columnCount(), 0u);
}

// Only the fields named in the mask are copied: cDelta is left out and stays 0. cRecords comes
// from the model's own count, not from the caller's info.
TEST_F(Model, InfoKeepsOnlyTheFieldsNamedAndCountsRecords) {
    add("a");
    add("b");
    CNRINFO in;
    in.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
    in.slBitmapOrIcon = {16, 16};
    in.cDelta = 99;
    model.setInfo(in, CMA_FLWINDOWATTR | CMA_SLBITMAPORICON);
    CNRINFO out = model.info();
    EXPECT_EQ(out.flWindowAttr, CV_DETAIL | CA_DETAILSVIEWTITLES);
    EXPECT_EQ(out.slBitmapOrIcon.cx, 16);
    EXPECT_EQ(out.cDelta, 0u);
    EXPECT_EQ(out.cRecords, 2u);
}

// The date is day 7, month 3, 2024, so month-day-year shows "03-07-2024". The time shows hours and
// minutes only.
TEST_F(Model, CellsAreFormattedByTheirColumnsKind) {
    PRECORDCORE r = add("x.txt");
    auto* m = reinterpret_cast<MemberRecord*>(r);
    m->cbLength = 4000000000u;
    m->cbBig = 5000000000ull;
    m->date = CDATE{7, 3, 2024};
    m->time = CTIME{9, 5, 30, 0};
    struct Case {
        ULONG flData;
        ULONG offset;
        DateOrder dateOrder;
        const char* shown;
    };
    const Case cases[] = {
        {CFA_STRING, offsetof(MemberRecord, pszName), mdy, "x.txt"},
        {CFA_ULONG | CFA_RIGHT, offsetof(MemberRecord, cbLength), mdy, "4000000000"},
        {CFA_ULONGLONG, offsetof(MemberRecord, cbBig), mdy, "5000000000"},
        {CFA_DATE, offsetof(MemberRecord, date), mdy, "03-07-2024"},
        {CFA_DATE, offsetof(MemberRecord, date), dmy, "07-03-2024"},
        {CFA_DATE, offsetof(MemberRecord, date), ymd, "2024-03-07"},
        {CFA_TIME, offsetof(MemberRecord, time), mdy, "09:05"},
        {CFA_ULONG, 100000, mdy, ""},  // outside the record: nothing is read
    };
    for (const Case& c : cases) {
        FIELDINFO column;
        column.flData = c.flData;
        column.offStruct = c.offset;
        // The size passed is the whole record, core included. A column whose offset lies beyond it
        // reads nothing and shows an empty cell.
        EXPECT_EQ(ContainerModel::formatCell(column, *r, OwnBytes("x.txt") + sizeof(MINIRECORDCORE),
                                             c.dateOrder),
                  c.shown)
            << std::hex << c.flData;
    }
}

// The year shows as the record holds it, in the locale's order: a century apart never looks
// alike, and a two-digit year from an old listing stays two digits.
TEST_F(Model, DatesShowTheRecordsWholeYearInTheLocalesOrder) {
    // Years keep their own digits: 95 stays "95", and 5 is padded to "05" rather than being
    // widened to four digits.
    PRECORDCORE r = add("x.txt");
    auto* m = reinterpret_cast<MemberRecord*>(r);
    struct Case {
        CDATE date;  // day, month, year
        DateOrder dateOrder;
        const char* shown;
    };
    const Case cases[] = {
        {{31, 12, 1999}, mdy, "12-31-1999"}, {{31, 12, 2099}, mdy, "12-31-2099"},
        {{31, 12, 1999}, dmy, "31-12-1999"}, {{31, 12, 2099}, dmy, "31-12-2099"},
        {{31, 12, 1999}, ymd, "1999-12-31"}, {{31, 12, 2099}, ymd, "2099-12-31"},
        {{1, 2, 1980}, mdy, "02-01-1980"},   {{22, 3, 95}, mdy, "03-22-95"},
        {{22, 3, 5}, dmy, "22-03-05"},
    };
    FIELDINFO column;
    column.flData = CFA_DATE | CFA_RIGHT;
    column.offStruct = offsetof(MemberRecord, date);
    // The same record and column are reused; only the stored date and the order change per case.
    for (const Case& c : cases) {
        m->date = c.date;
        EXPECT_EQ(ContainerModel::formatCell(column, *r, OwnBytes("x.txt") + sizeof(MINIRECORDCORE),
                                             c.dateOrder),
                  c.shown)
            << c.date.year << " order " << static_cast<int>(c.dateOrder);
    }
}

// The first report resets the screen and carries every row; afterwards the model is no longer
// dirty.
TEST_F(Model, ReportsCarryOnlyTheRowsAppendedSinceTheLastOne) {
    add("a");
    add("b");
    ContainerSnapshot first = model.takeSnapshot(DateOrder::MonthDayYear);
    EXPECT_TRUE(first.reset);
    EXPECT_EQ(first.rows.size(), 2u);
    EXPECT_FALSE(model.dirty());
    add("c");
    add("d");
    // Only c and d are new, so the report starts at row 2 with two rows and no reset.
    ContainerSnapshot more = model.takeSnapshot(DateOrder::MonthDayYear);
    EXPECT_FALSE(more.reset);
    EXPECT_EQ(more.firstRow, 2u);
    ASSERT_EQ(more.rows.size(), 2u);
    EXPECT_EQ(more.rows[0].text, "c");
    // A mark travels without the rows: every row's mark, nothing else.
    model.setEmphasis(model.first(), CRA_SELECTED, true);
    // A selection-only change sends no rows, just one selection flag per row.
    ContainerSnapshot marked = model.takeSnapshot(DateOrder::MonthDayYear);
    EXPECT_FALSE(marked.reset);
    EXPECT_TRUE(marked.rows.empty());
    EXPECT_EQ(marked.selection, (std::vector<bool>{true, false, false, false}));
    // Marks and appended rows in one report.
    model.setEmphasis(model.first(), CRA_SELECTED, false);
    add("e");
    // A new row and a selection change travel together: one row, plus five flags.
    ContainerSnapshot both = model.takeSnapshot(DateOrder::MonthDayYear);
    ASSERT_EQ(both.rows.size(), 1u);
    EXPECT_EQ(both.selection, (std::vector<bool>(5, false)));
    // Other emphasis changes what a row shows: the rows go again.
    model.setEmphasis(model.first(), CRA_INUSE, true);
    ContainerSnapshot changed = model.takeSnapshot(DateOrder::MonthDayYear);
    EXPECT_TRUE(changed.reset);
    ASSERT_EQ(changed.rows.size(), 5u);
    EXPECT_TRUE(changed.selection.empty());
}

// A million records pay for their slots: records allocated together lie side by side, each
// slot its record, two links and at most the 7 bytes that align the next record to 8.
TEST_F(Model, RecordsAllocatedTogetherCostTheirBytesTwoLinksAndAlignmentToEight) {
    // Each slot holds the core, the extra bytes and two pointer-sized links, rounded up to 8. For
    // example, 61 such bytes would put the next record 64 bytes on.
    constexpr std::size_t kLinks = 2 * sizeof(void*);
    for (ULONG extra : {0u, 1u, 7u, 8u, 9u, 60u, 78u, 82u}) {
        SCOPED_TRACE(extra);
        PRECORDCORE chain = model.allocate(extra, 3);
        ASSERT_NE(chain, nullptr);
        ASSERT_NE(chain->preccNextRecord, nullptr);
        const auto gap =
            static_cast<std::size_t>(reinterpret_cast<const char*>(chain->preccNextRecord) -
                                     reinterpret_cast<const char*>(chain));
        const std::size_t bytes = sizeof(MINIRECORDCORE) + extra + kLinks;
        // The gap is at least the bytes needed and at most 7 more, and the next record lands on a
        // multiple of 8.
        EXPECT_GE(gap, bytes);
        EXPECT_LT(gap, bytes + 8);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(chain->preccNextRecord) % 8, 0u);
        // Still one record each: freed and looked up one by one.
        EXPECT_TRUE(model.owns(chain->preccNextRecord));
        EXPECT_TRUE(model.insert(chain, 3, Position(CMA_END)));
        EXPECT_TRUE(model.inserted(chain->preccNextRecord));
        // Freeing the second record leaves the head of the chain owned.
        EXPECT_TRUE(model.remove({chain->preccNextRecord}, true));
        EXPECT_FALSE(model.owns(chain->preccNextRecord));
        EXPECT_TRUE(model.owns(chain));
    }
}

TEST_F(Model, RecordsAllocatedTogetherAreFreedOneByOne) {
    // Records made together are named x, y and z in chain order.
    PRECORDCORE chain = model.allocate(OwnBytes("a long enough name"), 3);
    std::vector<PRECORDCORE> r;
    const char* names3[] = {"x", "y", "z"};
    for (PRECORDCORE p = chain; p != nullptr; p = p->preccNextRecord) {
        Fill(p, names3[r.size()]);
        r.push_back(p);
    }
    ASSERT_EQ(r.size(), 3u);
    ASSERT_TRUE(model.insert(chain, 3, Position(CMA_END)));
    for (PRECORDCORE p : r) {
        EXPECT_TRUE(model.owns(p));
        // Only a record's own address names it, not one inside it.
        EXPECT_FALSE(model.owns(reinterpret_cast<PRECORDCORE>(reinterpret_cast<char*>(p) + 8)));
    }
    // A record the model never allocated, and a null pointer, are both not owned.
    MINIRECORDCORE elsewhere;
    EXPECT_FALSE(model.owns(&elsewhere));
    EXPECT_FALSE(model.owns(nullptr));

    EXPECT_TRUE(model.remove({r[1]}, true));
    EXPECT_FALSE(model.owns(r[1]));
    // A second free of the same record fails.
    EXPECT_FALSE(model.free(r[1])) << "freed once";
    EXPECT_EQ(names(), (std::vector<std::string>{"x", "z"}));
    // Removing without free keeps the record owned, so it can go back in; re-inserted at the end,
    // the order becomes z, x.
    EXPECT_TRUE(model.remove({r[0]}, false));
    EXPECT_TRUE(model.owns(r[0])) << "removed without freeing: still the model's";
    EXPECT_TRUE(model.insert(r[0], 1, Position(CMA_END)));
    EXPECT_EQ(names(), (std::vector<std::string>{"z", "x"}));
    // Removing all with free frees records that were inserted again as well.
    EXPECT_TRUE(model.remove({}, true));
    EXPECT_FALSE(model.owns(r[0]));
    EXPECT_FALSE(model.owns(r[2]));
}

// Three-way comparators over names for sort and CM_SORTRECORD. The unused PVOID is the caller's
// argument.
SHORT ByName(PRECORDCORE a, PRECORDCORE b, PVOID) {
    return static_cast<SHORT>(NameOf(a).compare(NameOf(b)));
}
SHORT ByNameDescending(PRECORDCORE a, PRECORDCORE b, PVOID) {
    return static_cast<SHORT>(NameOf(b).compare(NameOf(a)));
}

// The name is already stored in the record, so the scratch room goes unused.
std::string_view NameKey(PRECORDCORE record, char*) {
    return reinterpret_cast<MemberRecord*>(record)->szName;
}

// The length's four bytes, highest first, then a zero byte: keys with zero bytes inside.
std::string_view LengthKey(PRECORDCORE record, char* room) {
    const ULONG length = reinterpret_cast<MemberRecord*>(record)->cbLength;
    for (int i = 0; i < 4; ++i) {
        room[i] = static_cast<char>((length >> (8 * (3 - i))) & 0xFFu);
    }
    room[4] = '\0';
    return {room, 5};
}

// Bytes compare unsigned: 'D' sorts before 'a', "dir/sub/" before its longer extensions, and 0xC3
// after 'o'. The two "a" records keep their order, lengths 256 then 1.
TEST_F(Model, SortingByKeysOrdersTheirBytesAndKeepsEqualKeysInOrder) {
    // Long shared beginnings, a key that begins another, bytes beyond ASCII, equal keys (told
    // apart by their lengths).
    const struct {
        const char* name;
        ULONG length;
    } records[] = {
        {"dir/sub/folder/b.txt", 1},
        {"dir/sub/folder/a.txt", 2},
        {"dir/sub/folder/", 3},
        {"dir/sub/folder/a.txt", 4},
        {"dir/sub/folder/a.txtx", 5},
        {"dir/sub/", 6},
        {"Dir/sub/folder/a.txt", 7},
        {"dir/sub/f\xC3\xA9", 8},
        {"dir/sub/folder/a.txt", 9},
        {"a", 256},
        {"a", 1},
        {"b", 0x01000000},
    };
    for (const auto& r : records) {
        add(r.name, Position(CMA_END), r.length);
    }
    // Reporting first means the screen holds every row, so the next report after the sort carries
    // only the order.
    model.takeSnapshot(mdy);  // the screen holds every row
    model.sortByKey(NameKey);
    std::vector<std::string> byName;
    std::vector<ULONG> lengths;
    for (PRECORDCORE r = model.first(); r != nullptr; r = model.next(r)) {
        byName.push_back(NameOf(r));
        lengths.push_back(reinterpret_cast<MemberRecord*>(r)->cbLength);
    }
    EXPECT_EQ(byName, (std::vector<std::string>{
                          "Dir/sub/folder/a.txt", "a", "a", "b", "dir/sub/", "dir/sub/folder/",
                          "dir/sub/folder/a.txt", "dir/sub/folder/a.txt", "dir/sub/folder/a.txt",
                          "dir/sub/folder/a.txtx", "dir/sub/folder/b.txt", "dir/sub/f\xC3\xA9"}));
    EXPECT_EQ(lengths, (std::vector<ULONG>{7, 256, 1, 0x01000000, 6, 3, 2, 4, 9, 5, 1, 8}));
    EXPECT_EQ(namesBackwards(), byName);
    // The screen is told only the new order: row i shows what row order[i] showed.
    EXPECT_EQ(model.takeSnapshot(mdy).order,
              (std::vector<std::uint32_t>{6, 9, 10, 11, 5, 2, 1, 3, 8, 4, 0, 7}));

    // Stability is measured against the current name order. So "a" (length 1) stays ahead of
    // "dir/sub/folder/b.txt" (also length 1), even though it was inserted later.
    model.sortByKey(LengthKey);
    lengths.clear();
    byName.clear();
    for (PRECORDCORE r = model.first(); r != nullptr; r = model.next(r)) {
        byName.push_back(NameOf(r));
        lengths.push_back(reinterpret_cast<MemberRecord*>(r)->cbLength);
    }
    EXPECT_EQ(lengths, (std::vector<ULONG>{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 256, 0x01000000}));
    EXPECT_EQ(byName[0], "a") << "equal keys keep their order";
    EXPECT_EQ(byName[1], "dir/sub/folder/b.txt");
}

TEST_F(Model, SortingByKeysAgreesWithAStableSortOfTheWholeKeys) {
    // Names of many lengths that share beginnings of every length.
    std::vector<std::string> made;
    // 7919 is a prime that divides none of 2, 3 and 5, so p runs through every value from 0 to
    // 2999 exactly once. The names therefore vary widely in their shared beginnings and lengths.
    for (int i = 0; i < 3000; ++i) {
        const int p = (i * 7919) % 3000;
        std::string name =
            "d" + std::to_string(p % 7) + "/" + std::string(p % 23, 'x') + std::to_string(p % 101);
        made.push_back(name);
        // The length records the insertion index, so equal names can be checked for stable order.
        add(name, Position(CMA_END), static_cast<ULONG>(i));
    }
    ContainerModel& keyed = model;
    keyed.sortByKey(NameKey);
    std::vector<std::pair<std::string, ULONG>> expected;
    for (std::size_t i = 0; i < made.size(); ++i) {
        expected.emplace_back(made[i], static_cast<ULONG>(i));
    }
    // std::stable_sort on whole strings is the reference: equal names keep insertion order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::string, ULONG>> got;
    for (PRECORDCORE r = keyed.first(); r != nullptr; r = keyed.next(r)) {
        got.emplace_back(NameOf(r), reinterpret_cast<MemberRecord*>(r)->cbLength);
    }
    EXPECT_EQ(got, expected);
}

TEST_F(Model, ASortOfRowsOnTheScreenReportsOnlyTheirNewOrder) {
    for (const char* name : {"c", "a", "d", "b"}) {
        add(name);
    }
    // The screen now holds c, a, d, b, and c is selected.
    model.takeSnapshot(mdy);                               // the screen holds every row
    model.setEmphasis(model.first(), CRA_SELECTED, true);  // "c"
    model.sort(ByName, nullptr);
    ContainerSnapshot sorted = model.takeSnapshot(mdy);
    EXPECT_FALSE(sorted.reset);
    EXPECT_TRUE(sorted.rows.empty());
    // Row i shows what row order[i] showed: a, b, c, d were rows 1, 3, 0, 2.
    EXPECT_EQ(sorted.order, (std::vector<std::uint32_t>{1, 3, 0, 2}));
    EXPECT_EQ(sorted.selection, (std::vector<bool>{false, false, true, false}));

    // Two sorts before a report: the order is from the rows as the screen holds them.
    model.sort(ByNameDescending, nullptr);
    model.sort(ByName, nullptr);
    model.sort(ByNameDescending, nullptr);
    add("e");
    ContainerSnapshot twice = model.takeSnapshot(mdy);
    EXPECT_EQ(twice.order, (std::vector<std::uint32_t>{3, 2, 1, 0}));
    // e came after the sorts, so it is appended as row 4 behind the reordered rows.
    EXPECT_EQ(twice.firstRow, 4u);
    ASSERT_EQ(twice.rows.size(), 1u);
    EXPECT_EQ(twice.rows[0].text, "e");

    // Rows the screen has not seen yet: all of them go again.
    add("0");
    model.sort(ByName, nullptr);
    ContainerSnapshot whole = model.takeSnapshot(mdy);
    EXPECT_TRUE(whole.reset);
    EXPECT_TRUE(whole.order.empty());
    ASSERT_EQ(whole.rows.size(), 6u);
    EXPECT_EQ(whole.rows[0].text, "0");
    EXPECT_EQ(whole.rows[5].text, "e");
}

// Window.

using Note = std::pair<USHORT, USHORT>;  // control id, notify code

// Counts reports per window and keeps the shape of the latest one. The mutex lets the test read
// these while reports are still being recorded.
class CountingDisplay : public ScriptedDisplay {
  public:
    void containerChanged(HWND hwnd, ContainerSnapshot snapshot) override {
        {
            std::lock_guard lock(mutex_);
            ++reports_[hwnd];
            last_ = Shape{snapshot.rows.size(), snapshot.order.size()};
        }
        // Forwards the snapshot so the scripted screen still updates after the counting.
        ScriptedDisplay::containerChanged(hwnd, std::move(snapshot));
    }
    int reports(HWND hwnd) const {
        std::lock_guard lock(mutex_);
        auto it = reports_.find(hwnd);
        return it == reports_.end() ? 0 : it->second;
    }

    // The rows and the order the latest report carried.
    struct Shape {
        std::size_t rows = 0;
        std::size_t order = 0;
    };
    Shape last() const {
        std::lock_guard lock(mutex_);
        return last_;
    }

  private:
    mutable std::mutex mutex_;
    std::map<HWND, int> reports_;
    Shape last_;
};

class Container : public ::testing::Test {
  protected:
    // The display is installed before any window exists. Both windows are created on the window
    // thread; the container's id 0x8008 is what its notifications carry.
    void SetUp() override {
        SetDisplay(&display);
        owner = thread.run(
            [&] { return CreateProbe(&recorder, HWND_DESKTOP, WS_VISIBLE, 0, 400, 300); });
        cnr = thread.run([&] {
            return WinCreateWindow(owner, WC_CONTAINER, "",
                                   WS_VISIBLE | CCS_EXTENDSEL | CCS_READONLY | CCS_MINIRECORDCORE,
                                   0, 0, 300, 200, owner, HWND_TOP, 0x8008, nullptr, nullptr);
        });
    }
    // The owner is destroyed on the window thread before that thread stops, and only then is the
    // display detached.
    void TearDown() override {
        thread.run([&] { WinDestroyWindow(owner); });
        thread.stop();
        SetDisplay(nullptr);
    }

    // As the listing does it: allocate, fill, append without repainting.
    PRECORDCORE append(const std::string& name, ULONG length = 0) {
        // Asks for one record with room for the name. It is sent from whichever thread calls
        // append, which some tests use to insert from the test thread.
        auto* r = static_cast<PRECORDCORE>(PVOIDFROMMR(
            WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(OwnBytes(name)), MPFROMSHORT(1))));
        Fill(r, name, length);
        auto* m = reinterpret_cast<MemberRecord*>(r);
        m->date = CDATE{31, 12, 1999};
        m->time = CTIME{23, 59, 0, 0};
        RECORDINSERT insert;
        insert.cb = sizeof insert;
        insert.pRecordOrder = Position(CMA_END);
        insert.zOrder = CMA_TOP;
        insert.cRecordsInsert = 1;
        // Each call inserts one record at the end, so the tests' rows follow their call order.
        WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(r), MPFROMP(&insert));
        return r;
    }
    // Four columns are allocated and filled in chain order. The Hidden column is CFA_INVISIBLE, so
    // the screen should show three.
    void addColumns() {
        auto* chain = static_cast<PFIELDINFO>(
            PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(4), nullptr)));
        struct Def {
            const char* title;
            ULONG flData;
            ULONG offset;
        };
        static const Def defs[] = {
            {"Name", CFA_STRING, offsetof(MemberRecord, pszName)},
            {"Length", CFA_ULONG | CFA_RIGHT, offsetof(MemberRecord, cbLength)},
            {"Date", CFA_DATE, offsetof(MemberRecord, date)},
            {"Hidden", CFA_TIME | CFA_INVISIBLE, offsetof(MemberRecord, time)},
        };
        PFIELDINFO c = chain;
        for (const Def& d : defs) {
            c->pTitleData = const_cast<char*>(d.title);
            c->flTitle = CFA_STRING;
            c->flData = d.flData;
            c->offStruct = d.offset;
            c = c->pNextFieldInfo;
        }
        FIELDINFOINSERT insert;
        insert.cb = sizeof insert;
        insert.pFieldInfoOrder = reinterpret_cast<PFIELDINFO>(CMA_FIRST);
        insert.fInvalidateFieldInfo = TRUE;
        insert.cFieldInfoInsert = 4;
        EXPECT_EQ(
            LONGFROMMR(WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(chain), MPFROMP(&insert))),
            4u);
    }
    // The mask names only the view attributes, so the other info fields in the uninitialised
    // struct are not applied.
    void setView(ULONG attributes) {
        CNRINFO info;
        info.cb = sizeof info;
        info.flWindowAttr = attributes;
        WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));
    }
    std::vector<std::string> selected() {
        std::vector<std::string> result;
        // The walk starts at CMA_FIRST, and each result becomes the start for the next query.
        auto* r = static_cast<PRECORDCORE>(PVOIDFROMMR(WinSendMsg(
            cnr, CM_QUERYRECORDEMPHASIS, MPFROMP(Position(CMA_FIRST)), MPFROMSHORT(CRA_SELECTED))));
        for (; r != nullptr;
             r = static_cast<PRECORDCORE>(PVOIDFROMMR(
                 WinSendMsg(cnr, CM_QUERYRECORDEMPHASIS, MPFROMP(r), MPFROMSHORT(CRA_SELECTED))))) {
            result.push_back(NameOf(r));
        }
        return result;
    }
    std::vector<Note> notes() {
        std::lock_guard lock(mutex);
        return notes_;
    }
    // Running an empty task waits until everything queued on the window thread before it has been
    // handled.
    void drain() {
        thread.run([] {});
    }
    // Waits until the screen shows the container with exactly count rows.
    bool rowsShown(std::size_t count) {
        return display.waitFor([&](const Screen& s) {
            const ScreenWindow* w = s.find(cnr);
            return w != nullptr && w->rows.size() == count;
        });
    }

    CountingDisplay display;
    WindowThread thread;
    HWND owner = 0;
    HWND cnr = 0;
    std::mutex mutex;
    std::vector<Note> notes_;
    std::vector<PRECORDCORE> notedRecords_;
    // Runs on the window thread and records each WM_CONTROL under the mutex. What mp2 holds
    // depends on the notify code: an emphasis or enter structure carrying the record, or, for
    // other codes such as the context menu, the record itself.
    ProbeFn recorder = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_CONTROL) {
            std::lock_guard lock(mutex);
            notes_.emplace_back(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
            PRECORDCORE record = nullptr;
            if (SHORT2FROMMP(mp1) == CN_EMPHASIS) {
                record = static_cast<NOTIFYRECORDEMPHASIS*>(PVOIDFROMMP(mp2))->pRecord;
            } else if (SHORT2FROMMP(mp1) == CN_ENTER) {
                record = static_cast<NOTIFYRECORDENTER*>(PVOIDFROMMP(mp2))->pRecord;
            } else {
                record = static_cast<PRECORDCORE>(PVOIDFROMMP(mp2));
            }
            notedRecords_.push_back(record);
            return nullptr;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
};

// Three records are appended after the columns and the details view are set.
TEST_F(Container, TheProgramsMessagesBuildQueryAndEmptyTheRecords) {
    addColumns();
    setView(CV_DETAIL | CA_DETAILSVIEWTITLES);
    PRECORDCORE a = append("a.txt", 10);
    append("b.txt", 20);
    append("c.txt", 30);
    CNRINFO info;
    EXPECT_GT(LONGFROMMR(WinSendMsg(cnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info))),
              0u);
    EXPECT_EQ(info.cRecords, 3u);
    EXPECT_EQ(info.flWindowAttr, CV_DETAIL | CA_DETAILSVIEWTITLES);

    auto query = [&](PRECORDCORE from, USHORT cmd) {
        return static_cast<PRECORDCORE>(PVOIDFROMMR(
            WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(from), MPFROM2SHORT(cmd, CMA_ITEMORDER))));
    };
    EXPECT_EQ(query(nullptr, CMA_FIRST), a);
    EXPECT_EQ(NameOf(query(a, CMA_NEXT)), "b.txt");
    EXPECT_EQ(NameOf(query(nullptr, CMA_LAST)), "c.txt");

    auto* first = static_cast<PFIELDINFO>(
        PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYDETAILFIELDINFO, nullptr, MPFROMSHORT(CMA_FIRST))));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(static_cast<const char*>(first->pTitleData), "Name");

    // A null record with count 0 removes every record; the reply is how many remain.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(cnr, CM_REMOVERECORD, nullptr,
                                    MPFROM2SHORT(0, CMA_FREE | CMA_INVALIDATE))),
              0u);
    EXPECT_EQ(query(nullptr, CMA_FIRST), nullptr);
    EXPECT_EQ(
        LONGFROMMR(WinSendMsg(cnr, CM_REMOVEDETAILFIELDINFO, nullptr, MPFROM2SHORT(0, CMA_FREE))),
        0u);
}

// The invisible column is left out, so cells follow Name, Length and Date.
TEST_F(Container, TheScreenShowsFormattedRowsInVisibleColumns) {
    addColumns();
    setView(CV_DETAIL | CA_DETAILSVIEWTITLES);
    append("a.txt", 10);
    append("b.txt", 4000000000u);
    ASSERT_TRUE(rowsShown(2));
    const ScreenWindow w = *display.screen().find(cnr);
    EXPECT_EQ(w.viewAttributes, CV_DETAIL | CA_DETAILSVIEWTITLES);
    ASSERT_EQ(w.columns.size(), 3u) << "the invisible column is not shown";
    EXPECT_EQ(w.columns[1].title, "Length");
    ASSERT_EQ(w.rows[1].cells.size(), 3u);
    EXPECT_EQ(w.rows[1].cells[0], "b.txt");
    EXPECT_EQ(w.rows[1].cells[1], "4000000000");
    // A 10-character date such as 12-31-1999 holds the whole year; only the order of its parts
    // depends on the locale.
    EXPECT_EQ(w.rows[1].cells[2].size(), 10u);  // the whole year, in the locale's order
    EXPECT_NE(w.rows[1].cells[2].find("31"), std::string::npos);
    EXPECT_EQ(w.rows[1].text, "b.txt");
}

TEST_F(Container, ManyInsertsInOnePassReachTheScreenInOneReport) {
    // All 10000 inserts run inside one task on the window thread; the screen hears of them in a
    // single report.
    thread.run([&] {
        for (int i = 0; i < 10000; ++i) {
            append("member " + std::to_string(i));
        }
    });
    ASSERT_TRUE(rowsShown(10000));
    drain();
    EXPECT_EQ(display.reports(cnr), 1);
    EXPECT_EQ(display.screen().find(cnr)->rows[9999].text, "member 9999");
}

// Inserts sent one by one from the test thread are still combined into far fewer reports than
// inserts.
TEST_F(Container, ManyInsertsFromAnotherThreadMakeFarFewerReports) {
    for (int i = 0; i < 10000; ++i) {
        append("member " + std::to_string(i));
    }
    ASSERT_TRUE(rowsShown(10000));
    const ScreenWindow w = *display.screen().find(cnr);
    for (std::size_t i : {0u, 4999u, 9999u}) {
        EXPECT_EQ(w.rows[i].text, "member " + std::to_string(i));
    }
    EXPECT_LT(display.reports(cnr), 1000);
}

TEST_F(Container, ASortRightAfterInsertsShowsEveryRowInTheNewOrderWithItsMark) {
    addColumns();
    setView(CV_DETAIL);
    // As a listing ends: the last records go in and the sort follows at once, before the
    // screen heard of them.
    std::vector<PRECORDCORE> r;
    // The inserts, the selection and the sort all run in one window-thread task. Lengths c=0, a=1,
    // d=2, b=3, and r[2] is d.txt.
    thread.run([&] {
        for (const char* name : {"c.txt", "a.txt", "d.txt", "b.txt"}) {
            r.push_back(append(name, static_cast<ULONG>(r.size())));
        }
        WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(r[2]), MPFROM2SHORT(TRUE, CRA_SELECTED));
        WinSendMsg(cnr, CM_SORTRECORD, MPFROMP(reinterpret_cast<void*>(&ByName)), nullptr);
    });
    auto shownInOrder = [&](const Screen& s) {
        const ScreenWindow* w = s.find(cnr);
        return w != nullptr && w->rows.size() == 4 && w->rows[0].text == "a.txt";
    };
    ASSERT_TRUE(display.waitFor(shownInOrder));
    drain();
    const ScreenWindow w = *display.screen().find(cnr);
    const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt", "d.txt"};
    // After sorting, the lengths read a=1, b=3, c=0, d=2, and the selected d.txt sits in row 3.
    const std::vector<std::string> lengths = {"1", "3", "0", "2"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(w.rows[i].text, names[i]);
        ASSERT_EQ(w.rows[i].cells.size(), 3u);
        EXPECT_EQ(w.rows[i].cells[0], names[i]);
        EXPECT_EQ(w.rows[i].cells[1], lengths[i]);
        EXPECT_EQ(w.rows[i].selected, i == 3) << names[i];
    }
    // The rows went to the screen before the sort; the sort sent only their order.
    const CountingDisplay::Shape last = display.last();
    EXPECT_EQ(last.rows, 0u);
    EXPECT_EQ(last.order, 4u);
}

TEST_F(Container, OnlyTheUsersSelectionTellsTheOwner) {
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        append(name);
    }
    auto* first = static_cast<PRECORDCORE>(PVOIDFROMMR(
        WinSendMsg(cnr, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))));
    // Every record is selected by message; marking by the program sends the owner nothing.
    for (PRECORDCORE r = first; r != nullptr;
         r = static_cast<PRECORDCORE>(PVOIDFROMMR(
             WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(r), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))))) {
        WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(r), MPFROM2SHORT(TRUE, CRA_SELECTED));
    }
    EXPECT_EQ(selected(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    drain();
    EXPECT_TRUE(notes().empty()) << "marking by the program is silent";

    struct Step {
        LONG row;
        USHORT mode;
        std::vector<std::string> selected;
    };
    // Mode 0 selects just the row. Mode 1 toggles it, adding e first and later removing b. Mode 2
    // extends from the anchor, e, to the row.
    const Step steps[] = {
        {2, 0, {"c"}},
        {4, 1, {"c", "e"}},
        {1, 2, {"b", "c", "d", "e"}},  // from the anchor (e) back to b
        {1, 1, {"c", "d", "e"}},
    };
    std::size_t heard = 0;
    for (const Step& step : steps) {
        display.selectRow(cnr, step.row, step.mode);
        drain();
        EXPECT_EQ(selected(), step.selected) << "row " << step.row << " mode " << step.mode;
        // Each user step produces exactly one CN_EMPHASIS from id 0x8008.
        EXPECT_EQ(notes().size(), ++heard);
        EXPECT_EQ(notes().back(), Note(0x8008, CN_EMPHASIS));
    }
    // The screen must also come to show b unselected and c selected.
    ASSERT_TRUE(display.waitFor([&](const Screen& s) {
        const ScreenWindow* w = s.find(cnr);
        return w != nullptr && w->rows.size() == 5 && !w->rows[1].selected && w->rows[2].selected;
    }));
}

TEST_F(Container, EnterAndContextMenuNameTheRecordUnderTheUser) {
    PRECORDCORE a = append("a");
    PRECORDCORE b = append("b");
    // Enter on row 1 names b, a context menu on row 0 names a, and row -1 names no record.
    display.enterRow(cnr, 1);
    display.contextMenu(cnr, 0);
    display.contextMenu(cnr, -1);
    drain();
    std::lock_guard lock(mutex);
    EXPECT_EQ(notes_, (std::vector<Note>{
                          {0x8008, CN_ENTER}, {0x8008, CN_CONTEXTMENU}, {0x8008, CN_CONTEXTMENU}}));
    EXPECT_EQ(notedRecords_, (std::vector<PRECORDCORE>{b, a, nullptr}));
}

TEST_F(Container, SearchingFromRecordToRecordMarksEveryMatch) {
    setView(CV_NAME);
    for (const char* name : {"x.TXT", "y.bin", "z.txt"}) {
        append(name);
    }
    SEARCHSTRING request;
    request.cb = sizeof request;
    request.pszSearch = const_cast<PSZ>(".txt");
    request.usView = CV_NAME;
    // Each match becomes the start for the next search. x.TXT matches too, so this search ignores
    // case.
    auto* r = static_cast<PRECORDCORE>(PVOIDFROMMR(
        WinSendMsg(cnr, CM_SEARCHSTRING, MPFROMP(&request), MPFROMP(Position(CMA_FIRST)))));
    while (r != nullptr) {
        WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(r), MPFROM2SHORT(TRUE, CRA_SELECTED));
        r = static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(cnr, CM_SEARCHSTRING, MPFROMP(&request), MPFROMP(r))));
    }
    EXPECT_EQ(selected(), (std::vector<std::string>{"x.TXT", "z.txt"}));
}

}  // namespace
}  // namespace kelvo::testing
