#pragma once

#include "catalogue/file_kind.h"
#include "platform/services/date_order.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// One member line of the verbose listing.
struct ListedMember {
    std::string name;  // whole, with its path; directory entries end in "/"
    std::uint64_t length = 0;
    std::uint64_t size = 0;
    int ratio = 0;          // as printed: 53 for "53%", -1 for "-1%"
    std::string ratioText;  // the ratio in decimal, then " %": "53 %", "-1 %", "100 %"
    int day = 0;
    int month = 0;
    int year = 0;  // as printed: 95 for "03-22-95", 2026 for "2026-12-16"
    int hours = 0;
    int minutes = 0;
    FileKind kind = FileKind::Other;

    bool operator==(const ListedMember&) const = default;
};

struct ListingResult {
    enum class Outcome {
        Listed,   // keep the archive
        GivenUp,  // forget the archive (empty its path)
    };
    Outcome outcome = Outcome::Listed;
    // A member table was seen; only then is the status line composed from the totals below.
    bool tableFound = false;
    // Show `message` in an error box.
    bool showMessage = false;
    // The archiver's own text: its lines, separated by line feeds.
    std::string message;
    // Member lines that feed() returned.
    std::size_t members = 0;
    // The status line's numbers: the totals line's first and fourth fields; when the listing
    // has no readable totals line, the sum of the members' lengths and their count.
    std::uint64_t totalLength = 0;
    std::uint64_t totalFiles = 0;
    bool totalsRead = false;

    bool operator==(const ListingResult&) const = default;
};

// Reads the output of "unzip -qv ARCHIVE 2>&1" line by line. Both listing layouts are read:
// the one with short dates at fixed columns and a name from column 58, and the one with ISO
// dates whose columns widen with the numbers (fields are then read one after another and the
// name starts two characters after the CRC).
class ListingParser {
  public:
    explicit ListingParser(DateOrder order = DateOrder::MonthDayYear) : order_(order) {}

    // One line without its line feed. Returns the member for a member line, so that the
    // caller can insert it at once.
    std::optional<ListedMember> feed(std::string_view line);

    // The output has ended.
    ListingResult finish() const;

  private:
    enum class Phase { Heading, Members, Totals, Done };
    enum class Layout { FixedColumns, Fields };

    std::optional<ListedMember> parseMember(std::string_view line) const;
    void readTotals(std::string_view line);

    DateOrder order_;
    Phase phase_ = Phase::Heading;
    Layout layout_ = Layout::Fields;
    std::string heading_;                  // every line before the table opens
    std::size_t headingBeforeTitles_ = 0;  // heading_'s length without the column titles
    bool sawWarning_ = false;
    bool sawEmptyWarning_ = false;
    std::string stray_;  // lines inside or after the table that are not members
    std::size_t members_ = 0;
    std::uint64_t sumLength_ = 0;
    std::uint64_t totalLength_ = 0;
    std::uint64_t totalFiles_ = 0;
    bool totalsRead_ = false;
};

// True for a line of hyphens and blanks with at least one hyphen: the lines that open and
// close the member table. A member line always holds digits, so a name of hyphens and
// blanks never makes its line one.
bool IsSeparatorLine(std::string_view line);

}  // namespace kelvo
