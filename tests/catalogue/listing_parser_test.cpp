/*
 * Tests the listing parser on archiver output, plus the separator-line test, the choice of file
 * kind from a name's ending, and the status-line texts. Parse feeds the output line by line the
 * way the caller does; feed may yield a member, and finish then gives a ListingResult. That result
 * holds the outcome, whether a table was found, the message and whether to show it, and the counts
 * and totals. Member, Table and NoTable build the expected values, which are compared whole, so
 * every field counts. The PrintTo overloads make a failing comparison print readably.
 */
#include "catalogue/listing_parser.h"
#include "catalogue/file_kind.h"
#include "catalogue/status_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

using Outcome = ListingResult::Outcome;

}  // namespace

// Readable failures.
void PrintTo(const ListedMember& m, std::ostream* os) {
    *os << "{\"" << m.name << "\" " << m.length << " " << m.size << " " << m.ratio << " \""
        << m.ratioText << "\" " << m.day << "." << m.month << "." << m.year << " " << m.hours << ":"
        << m.minutes << " kind " << static_cast<int>(m.kind) << "}";
}

// Both PrintTo overloads sit in kelvo itself rather than the unnamed namespace, because
// argument-dependent lookup from the test framework's printer looks in kelvo and ignores the
// unnamed namespace's using-directive.
void PrintTo(const ListingResult& r, std::ostream* os) {
    *os << "{" << (r.outcome == ListingResult::Outcome::Listed ? "Listed" : "GivenUp") << " table "
        << r.tableFound << " show " << r.showMessage << " \"" << r.message << "\" members "
        << r.members << " totals " << r.totalLength << " " << r.totalFiles << " read "
        << r.totalsRead << "}";
}

namespace {

// members keeps the order feed returned them in, so the cases also check member order.
struct Parsed {
    std::vector<ListedMember> members;
    ListingResult result;
};

// Feeds the output line by line, as the caller does, without the line feeds.
Parsed Parse(std::string_view output, DateOrder order = DateOrder::MonthDayYear) {
    // A fresh parser per call, since it carries state from line to line. The four-digit dates of
    // the real listings read the same under DayMonthYear as under MonthDayYear.
    ListingParser parser(order);
    Parsed parsed;
    while (!output.empty()) {
        // When no line feed is left, end is npos and substr takes the rest, so a last line without
        // one is still fed. For "a\n" only "a" is fed, because output is empty after it; empty
        // output feeds nothing before finish.
        const std::size_t end = output.find('\n');
        const std::string_view line = output.substr(0, end);
        // feed yields a member only for a table row it can read. Headings, separators, totals and
        // any other text yield none, as the expected member lists show.
        if (auto member = parser.feed(line)) {
            parsed.members.push_back(*member);
        }
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
    }
    // finish runs once, after the last line. Only then is it known whether the table reached its
    // totals line, which decides the totals and the message.
    parsed.result = parser.finish();
    return parsed;
}

// The arguments follow ListedMember's field order. The ratio comes both as a number and as text
// with a blank before the sign, so "63%" gives 63 and "63 %".
ListedMember Member(std::string name, std::uint64_t length, std::uint64_t size, int ratio,
                    std::string ratioText, int day, int month, int year, int hours, int minutes,
                    FileKind kind) {
    return ListedMember{
        std::move(name), length,  size, ratio, std::move(ratioText), day, month, year,
        hours,           minutes, kind};
}

// The expected result for a listing that has a table. showMessage is set exactly when the message
// is not empty. totalsRead false means the totals were summed from the members instead of read
// from a totals line; for example, 6 + 500 gives 506 for two members.
ListingResult Table(std::size_t members, std::uint64_t totalLength, std::uint64_t totalFiles,
                    bool totalsRead = true, std::string message = "") {
    ListingResult result;
    result.outcome = Outcome::Listed;
    result.tableFound = true;
    result.members = members;
    result.totalLength = totalLength;
    result.totalFiles = totalFiles;
    result.totalsRead = totalsRead;
    result.showMessage = !message.empty();
    result.message = std::move(message);
    return result;
}

// For output without a table. tableFound, the member count and the totals stay as a default
// ListingResult has them; only the outcome, showMessage and message vary.
ListingResult NoTable(Outcome outcome, bool showMessage, std::string message) {
    ListingResult result;
    result.outcome = outcome;
    result.showMessage = showMessage;
    result.message = std::move(message);
    return result;
}

// Over 120 bytes, as the first test asserts, and ending in ".txt". Its row checks that a long name
// is kept whole and still gets FileKind::Text.
const std::string kLongName =
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.txt";

// Real outputs of "unzip -qv ARCHIVE 2>&1" (Debian's 6.0, en_US.UTF-8).
const std::string kIsoListing = R"( Length   Method    Size  Cmpr    Date    Time   CRC-32   Name
--------  ------  ------- ---- ---------- ----- --------  ----
       6  Stored        6   0% 2026-12-16 10:29 363a3020  a b.txt
       2  Stored        2   0% 2026-12-16 10:29 f3447652  `id`*?[x].cmd
     500  Defl:N        8  98% 2026-12-16 10:29 0ab2ce51  $HOME.htm
       2  Stored        2   0% 2026-12-16 10:29 bc05e095  -lead.exe
       0  Stored        0   0% 2026-12-16 10:29 00000000  sub/
       2  Stored        2   0% 2026-12-16 10:29 c17214d0  sub/PAGE.HTML
       2  Stored        2   0% 2026-12-16 10:29 d8692591  sub/ ------  sep.inf
       2  Stored        2   0% 2026-12-16 10:29 ea5f4713  Ünïcødé.Jpg
       2  Stored        2   0% 2026-12-16 10:29 a51ed1d4  )" +
                                kLongName + R"(
       2  Stored        2   0% 2026-12-16 10:29 9728b356  it's "q".ZIP
--------          -------  ---                            -------
     520               28  95%                            10 files
)";

// What kIsoListing must give, in order. 2026-12-16 is read as day 16, month 12, year 2026. Names
// keep their blanks, quotes, shell characters, leading hyphen and inner " ------  " exactly. The
// kind follows the ending in any letter case: ".ZIP" is Archive, ".Jpg" Image, ".HTML" Html, and
// "sub/" is a Directory.
const std::vector<ListedMember> kIsoMembers = {
    Member("a b.txt", 6, 6, 0, "0 %", 16, 12, 2026, 10, 29, FileKind::Text),
    Member("`id`*?[x].cmd", 2, 2, 0, "0 %", 16, 12, 2026, 10, 29, FileKind::Cmd),
    Member("$HOME.htm", 500, 8, 98, "98 %", 16, 12, 2026, 10, 29, FileKind::Html),
    Member("-lead.exe", 2, 2, 0, "0 %", 16, 12, 2026, 10, 29, FileKind::Exe),
    Member("sub/", 0, 0, 0, "0 %", 16, 12, 2026, 10, 29, FileKind::Directory),
    Member("sub/PAGE.HTML", 2, 2, 0, "0 %", 16, 12, 2026, 10, 29, FileKind::Html),
    Member("sub/ ------  sep.inf", 2, 2, 0, "0 %", 16, 12, 2026, 10, 29, FileKind::Inf),
    Member("Ünïcødé.Jpg", 2, 2, 0, "0 %", 16, 12, 2026, 10, 29, FileKind::Image),
    Member(kLongName, 2, 2, 0, "0 %", 16, 12, 2026, 10, 29, FileKind::Text),
    Member("it's \"q\".ZIP", 2, 2, 0, "0 %", 16, 12, 2026, 10, 29, FileKind::Archive),
};

// The totals line gives 520 bytes and 10 files. They are read, not summed, and no message is
// shown.
TEST(ListingParser, RealListingKeepsEveryNameWhole) {
    ASSERT_GT(kLongName.size(), 120u);
    const Parsed parsed = Parse(kIsoListing);
    EXPECT_EQ(parsed.members, kIsoMembers);
    EXPECT_EQ(parsed.result, Table(10, 520, 10));
}

// One listing case: a description for the trace, the output to feed, the date order for the
// parser, and the expected members and result.
struct ListingCase {
    const char* what;
    std::string output;
    DateOrder order;
    std::vector<ListedMember> members;
    ListingResult result;
};

// In the first case a name keeps a leading blank beyond the two that follow the CRC, and its
// trailing blank. A row whose name is only hyphens is still a member. ".PNG", ".tiff" and an
// ending followed by a blank give Other. The Zip64 row shows the columns are not read at fixed
// offsets: its 10-digit length shifts the rest of the row. A warning above a table that reaches
// its totals is not shown.
TEST(ListingParser, ListingsWithATable) {
    // When the table never reaches a totals line, the text outside the rows becomes the shown
    // message, whether above or after them, joined with line feeds and with no final one. The
    // totals are summed from the members read. With no such text, the parser's own warning is the
    // message. A totals line it cannot read is itself the message, with totals summed, as in 100
    // bytes in 1 file. "16.12.26" under DayMonthYear keeps the year as 26.
    const ListingCase cases[] = {
        {"real: blanks around names, a name of hyphens only, a non-ASCII directory",
         R"( Length   Method    Size  Cmpr    Date    Time   CRC-32   Name
--------  ------  ------- ---- ---------- ----- --------  ----
       0  Stored        0   0% 2026-12-16 10:33 00000000  Ordner ä/
       2  Stored        2   0% 2026-12-16 10:33 b9866403  Ordner ä/Bild.PNG
       2  Stored        2   0% 2026-12-16 10:33 ddeaa107   lead blank.txt
       2  Stored        2   0% 2026-12-16 10:33 a09d5542  --------
       2  Stored        2   0% 2026-12-16 10:33 f6c7f2c4  trail blank.GIF 
       2  Stored        2   0% 2026-12-16 10:33 efdcc385  x.tiff
--------          -------  ---                            -------
      10               10   0%                            6 files
)",
         DateOrder::DayMonthYear,
         {Member("Ordner ä/", 0, 0, 0, "0 %", 16, 12, 2026, 10, 33, FileKind::Directory),
          Member("Ordner ä/Bild.PNG", 2, 2, 0, "0 %", 16, 12, 2026, 10, 33, FileKind::Other),
          Member(" lead blank.txt", 2, 2, 0, "0 %", 16, 12, 2026, 10, 33, FileKind::Text),
          Member("--------", 2, 2, 0, "0 %", 16, 12, 2026, 10, 33, FileKind::Other),
          Member("trail blank.GIF ", 2, 2, 0, "0 %", 16, 12, 2026, 10, 33, FileKind::Other),
          Member("x.tiff", 2, 2, 0, "0 %", 16, 12, 2026, 10, 33, FileKind::Other)},
         Table(6, 10, 6)},
        {"real: a Zip64 member over 4 GiB widens its columns",
         R"( Length   Method    Size  Cmpr    Date    Time   CRC-32   Name
--------  ------  ------- ---- ---------- ----- --------  ----
5368709120  Defl:N  5210192 100% 2026-12-16 10:30 193838c3  big.bin
--------          -------  ---                            -------
5368709120          5210192 100%                            1 file
)",
         DateOrder::MonthDayYear,
         {Member("big.bin", 5368709120u, 5210192, 100, "100 %", 16, 12, 2026, 10, 30,
                 FileKind::Other)},
         Table(1, 5368709120u, 1)},
        {"real: a warning above the table is not shown when the table is whole",
         "warning [j.zip]:  5 extra bytes at beginning or within zipfile\n"
         "  (attempting to process anyway)\n" +
             kIsoListing,
         DateOrder::MonthDayYear, kIsoMembers, Table(10, 520, 10)},
        {"real: central directory shorter than announced; the table never closes, so the "
         "archiver's text above it is shown and the totals are the members' own",
         R"(error [m.zip]:  missing 280 bytes in zipfile
  (attempting to process anyway)
error [m.zip]:  reported length of central directory is
  280 bytes too long (Atari STZip zipfile?  J.H.Holm ZIPSPLIT 1.1
  zipfile?).  Compensating...
 Length   Method    Size  Cmpr    Date    Time   CRC-32   Name
--------  ------  ------- ---- ---------- ----- --------  ----
       6  Stored        6   0% 2026-12-16 10:29 363a3020  a b.txt
     500  Defl:N        8  98% 2026-12-16 10:29 0ab2ce51  $HOME.htm
)",
         DateOrder::MonthDayYear,
         {kIsoMembers[0], kIsoMembers[2]},
         Table(2, 506, 2, false,
               "error [m.zip]:  missing 280 bytes in zipfile\n"
               "  (attempting to process anyway)\n"
               "error [m.zip]:  reported length of central directory is\n"
               "  280 bytes too long (Atari STZip zipfile?  J.H.Holm ZIPSPLIT 1.1\n"
               "  zipfile?).  Compensating...")},
        {"real: a damaged central header; the error inside the table is no member",
         R"( Length   Method    Size  Cmpr    Date    Time   CRC-32   Name
--------  ------  ------- ---- ---------- ----- --------  ----
       6  Stored        6   0% 2026-12-16 10:29 363a3020  a b.txt
       2  Stored        2   0% 2026-12-16 10:29 f3447652  `id`*?[x].cmd
     500  Defl:N        8  98% 2026-12-16 10:29 0ab2ce51  $HOME.htm
error:  expected central file header signature not found (file #4).
  (please check that you have transferred or created the zipfile in the
  appropriate BINARY mode and that you have compiled UnZip properly)
)",
         DateOrder::MonthDayYear,
         {kIsoMembers[0], kIsoMembers[1], kIsoMembers[2]},
         Table(3, 508, 3, false,
               "error:  expected central file header signature not found (file #4).\n"
               "  (please check that you have transferred or created the zipfile in the\n"
               "  appropriate BINARY mode and that you have compiled UnZip properly)")},
        {"real: a damaged central header that the archiver passes over in silence",
         R"( Length   Method    Size  Cmpr    Date    Time   CRC-32   Name
--------  ------  ------- ---- ---------- ----- --------  ----
       6  Stored        6   0% 2026-12-16 10:29 363a3020  a b.txt
)",
         DateOrder::MonthDayYear,
         {kIsoMembers[0]},
         Table(1, 6, 1, false,
               "The archive's listing ended before its totals line: the archive may be damaged, "
               "and members may be missing from this list.")},
        {"composed: a table without members",
         R"( Length   Method    Size  Cmpr    Date    Time   CRC-32   Name
--------  ------  ------- ---- ---------- ----- --------  ----
--------          -------  ---                            -------
       0                0   0%                            0 files
)",
         DateOrder::MonthDayYear,
         {},
         Table(0, 0, 0)},
        {"composed: a negative ratio, short dates in the locale's order, a totals line that "
         "cannot be read",
         R"( Length   Method    Size  Cmpr    Date    Time   CRC-32   Name
--------  ------  ------- ---- ---------- ----- --------  ----
     100  Stored      112 -12% 16.12.26 07:34 e2ebb28c  s.txt
--------          -------  ---                            -------
     100              112 -12%
)",
         DateOrder::DayMonthYear,
         {Member("s.txt", 100, 112, -12, "-12 %", 16, 12, 26, 7, 34, FileKind::Text)},
         Table(1, 100, 1, false, "     100              112 -12%")},
    };
    // SCOPED_TRACE tags any failure with the case's description. Members and result are checked
    // apart, so a failure shows which of them differs.
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = Parse(c.output, c.order);
        EXPECT_EQ(parsed.members, c.members);
        EXPECT_EQ(parsed.result, c.result);
    }
}

// The fixed-column layout, composed by its columns: length from 0, size from 16, ratio in
// 24-27, date at 30, 33 and 36, time at 40 and 43, name from 58.
const std::string kFixedHeading =
    " Length  Method   Size  Ratio   Date    Time   CRC-32     Name\n"
    " ------  ------   ----  -----   ----    ----   ------     ----\n";
// A totals line whose count is a bare "1" with no word after it is still read: 3487 bytes in 1
// file, with totalsRead true.
const std::string kFixedTotals =
    " ------          ------  ---                            -------\n"
    "   3487            1291  63%                            1\n";

// The same date digits are read by the parser's order. "03-22-95" under MonthDayYear, "22-03-95"
// under DayMonthYear and "95-03-22" under YearMonthDay each give day 22, month 3, year 95, with
// the two-digit year kept. The name starts at its column, so a leading blank and an inner " ------
// " stay part of it.
TEST(ListingParser, FixedColumnLayout) {
    // In the last case an error line and a row that ends before the name column both become the
    // shown message, with the row's trailing blanks kept. No member is listed, yet the totals come
    // from the totals line: 3487 bytes and 1 file against 0 members.
    const ListingCase cases[] = {
        {"month-day-year",
         kFixedHeading +
             "   3487  Defl:N    1291  63%  03-22-95  16:48  1a2b3c4d   DOCS/README.TXT\n" +
             kFixedTotals,
         DateOrder::MonthDayYear,
         {Member("DOCS/README.TXT", 3487, 1291, 63, "63 %", 22, 3, 95, 16, 48, FileKind::Text)},
         Table(1, 3487, 1)},
        {"day-month-year",
         kFixedHeading +
             "   3487  Defl:N    1291  63%  22-03-95  16:48  1a2b3c4d   DOCS/README.TXT\n" +
             kFixedTotals,
         DateOrder::DayMonthYear,
         {Member("DOCS/README.TXT", 3487, 1291, 63, "63 %", 22, 3, 95, 16, 48, FileKind::Text)},
         Table(1, 3487, 1)},
        {"year-month-day, a negative ratio, a name holding the separator text",
         kFixedHeading + "      7  Stored      19  -1%  95-03-22  16:48  1a2b3c4d    ------  x\n" +
             kFixedTotals,
         DateOrder::YearMonthDay,
         {Member(" ------  x", 7, 19, -1, "-1 %", 22, 3, 95, 16, 48, FileKind::Other)},
         Table(1, 3487, 1)},
        {"an error inside the table and a line that ends before the name are no members",
         kFixedHeading +
             "error:  expected central file header signature not found (file #4).\n"
             "   3487  Defl:N    1291  63%  03-22-95  16:48  1a2b3c4d   \n" +
             kFixedTotals,
         DateOrder::MonthDayYear,
         {},
         Table(0, 3487, 1, true,
               "error:  expected central file header signature not found (file #4).\n"
               "   3487  Defl:N    1291  63%  03-22-95  16:48  1a2b3c4d   ")},
    };
    // Each case passes its own date order, which alone decides how the dd-dd-dd date is split.
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = Parse(c.output, c.order);
        EXPECT_EQ(parsed.members, c.members);
        EXPECT_EQ(parsed.result, c.result);
    }
}

// Without a table, the whole output becomes the message, joined with line feeds and with no final
// one. An archive reported empty is kept with nothing shown. Another warning is kept and shown.
// Failures to find or read the archive are given up and shown, even when the path contains
// "warning" or the empty-archive words. Empty output is also given up and shown, with an empty
// message.
TEST(ListingParser, OutputWithoutATable) {
    const struct {
        const char* what;
        std::string output;
        ListingResult result;
    } cases[] = {
        {"real: empty archive: kept, nothing shown", "warning [e.zip]:  zipfile is empty\n",
         NoTable(Outcome::Listed, false, "warning [e.zip]:  zipfile is empty")},
        {"real: empty archive behind extra bytes: kept, nothing shown",
         "warning [je.zip]:  5 extra bytes at beginning or within zipfile\n"
         "  (attempting to process anyway)\n"
         "warning [je.zip]:  zipfile is empty\n",
         NoTable(Outcome::Listed, false,
                 "warning [je.zip]:  5 extra bytes at beginning or within zipfile\n"
                 "  (attempting to process anyway)\n"
                 "warning [je.zip]:  zipfile is empty")},
        {"composed: another warning without a table: kept and shown",
         "warning [x.zip]:  something odd\n",
         NoTable(Outcome::Listed, true, "warning [x.zip]:  something odd")},
        {"real: not an archive: given up and shown",
         R"([n.zip]
  End-of-central-directory signature not found.  Either this file is not
  a zipfile, or it constitutes one disk of a multi-part archive.  In the
  latter case the central directory and zipfile comment will be found on
  the last disk(s) of this archive.
unzip:  cannot find zipfile directory in one of n.zip or
        n.zip.zip, and cannot find n.zip.ZIP, period.
)",
         NoTable(Outcome::GivenUp, true,
                 "[n.zip]\n"
                 "  End-of-central-directory signature not found.  Either this file is not\n"
                 "  a zipfile, or it constitutes one disk of a multi-part archive.  In the\n"
                 "  latter case the central directory and zipfile comment will be found on\n"
                 "  the last disk(s) of this archive.\n"
                 "unzip:  cannot find zipfile directory in one of n.zip or\n"
                 "        n.zip.zip, and cannot find n.zip.ZIP, period.")},
        {"real: archive cut short: given up and shown",
         R"([t.zip]
  End-of-central-directory signature not found.  Either this file is not
  a zipfile, or it constitutes one disk of a multi-part archive.  In the
  latter case the central directory and zipfile comment will be found on
  the last disk(s) of this archive.
unzip:  cannot find zipfile directory in one of t.zip or
        t.zip.zip, and cannot find t.zip.ZIP, period.
)",
         NoTable(Outcome::GivenUp, true,
                 "[t.zip]\n"
                 "  End-of-central-directory signature not found.  Either this file is not\n"
                 "  a zipfile, or it constitutes one disk of a multi-part archive.  In the\n"
                 "  latter case the central directory and zipfile comment will be found on\n"
                 "  the last disk(s) of this archive.\n"
                 "unzip:  cannot find zipfile directory in one of t.zip or\n"
                 "        t.zip.zip, and cannot find t.zip.ZIP, period.")},
        {"real: missing file: given up and shown",
         "unzip:  cannot find or open missing.zip, missing.zip.zip or missing.zip.ZIP.\n",
         NoTable(Outcome::GivenUp, true,
                 "unzip:  cannot find or open missing.zip, missing.zip.zip or "
                 "missing.zip.ZIP.")},
        {"real: a missing file whose path holds \"warning\" is still given up",
         "unzip:  cannot find or open /tmp/warnings/x.zip, /tmp/warnings/x.zip.zip or "
         "/tmp/warnings/x.zip.ZIP.\n",
         NoTable(Outcome::GivenUp, true,
                 "unzip:  cannot find or open /tmp/warnings/x.zip, /tmp/warnings/x.zip.zip or "
                 "/tmp/warnings/x.zip.ZIP.")},
        {"real: a missing file named like the empty-archive warning is still shown",
         "unzip:  cannot find or open zipfile is empty, zipfile is empty.zip or "
         "zipfile is empty.ZIP.\n",
         NoTable(Outcome::GivenUp, true,
                 "unzip:  cannot find or open zipfile is empty, zipfile is empty.zip or "
                 "zipfile is empty.ZIP.")},
        {"no output at all", "", NoTable(Outcome::GivenUp, true, "")},
    };
    // No case yields a member; only the result differs. No dates appear, so the default date order
    // is used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = Parse(c.output);
        EXPECT_TRUE(parsed.members.empty());
        EXPECT_EQ(parsed.result, c.result);
    }
}

// A separator holds only hyphens and blanks with at least one hyphen: "-" qualifies, while an
// empty line, blanks only, or a tab do not. A member row is not a separator even when its name
// holds " ------  ".
TEST(ListingParser, SeparatorLinesAreHyphensAndBlanksOnly) {
    const struct {
        std::string_view line;
        bool separator;
    } cases[] = {
        {"--------  ------  ------- ---- ---------- ----- --------  ----", true},
        {"--------          -------  ---                            -------", true},
        {" ------  ------   ----  -----   ----    ----   ------     ----", true},
        {"-", true},
        {"", false},
        {"    ", false},
        {"       2  Stored        2   0% 2026-12-16 10:29 d8692591  sub/ ------  sep.inf", false},
        {"--------\t------", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSeparatorLine(c.line), c.separator) << '"' << c.line << '"';
    }
}

// Only the name's final ending counts, matched whole and with ASCII letters folded. ".tif" is
// Image but ".tiff" is Other, ".zip.bak" is Other, and a trailing blank gives Other. A lone ".txt"
// is Text while a bare "txt" is Other. A trailing "/" makes a Directory whatever comes before it.
TEST(FileKindOf, ChoosesBySlotFromTheNameEnding) {
    const struct {
        std::string_view name;
        FileKind kind;
    } cases[] = {
        {"readme.txt", FileKind::Text},
        {"README.TXT", FileKind::Text},
        {"ReadMe.Txt", FileKind::Text},
        {"page.html", FileKind::Html},
        {"page.htm", FileKind::Html},
        {"x.tiff", FileKind::Other},
        {"x.tif", FileKind::Image},
        {"nested.Zip", FileKind::Archive},
        {"a.inf", FileKind::Inf},
        {"run.cmd", FileKind::Cmd},
        {"prog.exe", FileKind::Exe},
        {"i.met", FileKind::Image},
        {"i.bmp", FileKind::Image},
        {"i.gif", FileKind::Image},
        {"i.pcx", FileKind::Image},
        {"i.wmf", FileKind::Image},
        {"i.jpg", FileKind::Image},
        {"i.pic", FileKind::Image},
        {"i.tga", FileKind::Image},
        {"i.png", FileKind::Other},
        {"app.ico", FileKind::Icon},
        {"docs.txt/", FileKind::Directory},
        {"/", FileKind::Directory},
        {"txt", FileKind::Other},
        {".txt", FileKind::Text},
        {"a.txt ", FileKind::Other},
        {"archive.zip.bak", FileKind::Other},
        {"", FileKind::Other},
        // Only ASCII letters fold: the dotless i of ".TXT" written in Turkish stays itself.
        {"a.txı", FileKind::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileKindOf(c.name), c.kind) << '"' << c.name << '"';
    }
}

// The text is the archive size, the first string, the total length, the second string, the file
// count and the third string, joined as given. Numbers are printed in full with no grouping, even
// beyond 4 GiB.
TEST(StatusText, ListingTotals) {
    const StatusStrings strings{" bytes archive size; ", " bytes in ", " files(s)."};
    EXPECT_EQ(ListingStatusText(2048, 3487, 1, strings),
              "2048 bytes archive size; 3487 bytes in 1 files(s).");
    EXPECT_EQ(ListingStatusText(5210464, 5368709120u, 1, strings),
              "5210464 bytes archive size; 5368709120 bytes in 1 files(s).");
    EXPECT_EQ(ListingStatusText(0, 0, 0, strings), "0 bytes archive size; 0 bytes in 0 files(s).");
}

// A step is every multiple of 50 above 0. 65550 is such a multiple above 65535, so the count must
// not be cut to 16 bits; 65550 mod 65536 is 14, which is no step. ProgressStatusText puts the
// count in front of the text unchanged.
TEST(StatusText, ProgressEveryFiftyMembers) {
    const struct {
        std::size_t inserted;
        bool step;
    } cases[] = {{0, false},  {1, false},  {49, false},    {50, true},   {51, false},
                 {100, true}, {150, true}, {65536, false}, {65550, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsProgressStep(c.inserted), c.step) << c.inserted;
    }
    EXPECT_EQ(ProgressStatusText(150, " files inserted ..."), "150 files inserted ...");
    EXPECT_EQ(ProgressStatusText(70000, " files inserted ..."), "70000 files inserted ...");
}

}  // namespace
}  // namespace kelvo
