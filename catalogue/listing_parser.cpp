#include "catalogue/listing_parser.h"

#include <charconv>
#include <system_error>

namespace kelvo {
namespace {

// Shown with a member table that ends before its totals line when the archiver gave no reason.
constexpr const char* kTableCutShort =
    "The archive's listing ended before its totals line: the archive may be damaged, and members "
    "may be missing from this list.";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool AllDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// Digits only; fails on anything else or on overflow.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view digits) {
    if (!AllDigits(digits)) {
        return std::nullopt;
    }
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// A number at a fixed column: blanks and tabs skipped, an optional sign, then the digits up to
// the first other character; no digits read as 0.
struct ColumnNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

ColumnNumber ReadColumnNumber(std::string_view line, std::size_t column) {
    ColumnNumber number;
    std::size_t i = column;
    while (i < line.size() && IsBlank(line[i])) {
        ++i;
    }
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
        number.negative = line[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && IsDigit(line[i])) {
        ++i;
    }
    if (auto value = ParseNumber<std::uint64_t>(line.substr(start, i - start))) {
        number.magnitude = *value;
    }
    return number;
}

std::uint64_t ReadColumnUnsigned(std::string_view line, std::size_t column) {
    const ColumnNumber number = ReadColumnNumber(line, column);
    return number.negative ? 0 : number.magnitude;
}

int ReadColumnInt(std::string_view line, std::size_t column) {
    const ColumnNumber number = ReadColumnNumber(line, column);
    const int magnitude =
        number.magnitude > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(number.magnitude);
    return number.negative ? -magnitude : magnitude;
}

std::string RatioText(int ratio) {
    return std::to_string(ratio) + " %";
}

struct Date {
    int day = 0;
    int month = 0;
    int year = 0;
};

// Three numbers as printed, placed by the date order.
Date PlaceDate(int first, int second, int third, DateOrder order) {
    switch (order) {
        case DateOrder::DayMonthYear:
            return {first, second, third};
        case DateOrder::YearMonthDay:
            return {third, second, first};
        case DateOrder::MonthDayYear:
            break;
    }
    return {second, first, third};
}

// Splits a line into blank-separated fields, remembering where each ends.
class FieldCursor {
  public:
    explicit FieldCursor(std::string_view line) : line_(line) {}

    std::string_view next() {
        while (pos_ < line_.size() && IsBlank(line_[pos_])) {
            ++pos_;
        }
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !IsBlank(line_[pos_])) {
            ++pos_;
        }
        return line_.substr(start, pos_ - start);
    }

    std::size_t position() const { return pos_; }

  private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

// "53%" or "-1%".
std::optional<int> ParseRatio(std::string_view field) {
    if (field.size() < 2 || field.back() != '%') {
        return std::nullopt;
    }
    field.remove_suffix(1);
    const bool negative = field.front() == '-';
    if (negative) {
        field.remove_prefix(1);
    }
    const auto magnitude = ParseNumber<int>(field);
    if (!magnitude) {
        return std::nullopt;
    }
    return negative ? -*magnitude : *magnitude;
}

// Three numbers each separated by one non-digit: "2026-12-16", "12-16-26".
std::optional<Date> ParseDate(std::string_view field, DateOrder order) {
    std::string_view parts[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t end = start;
        while (end < field.size() && IsDigit(field[end])) {
            ++end;
        }
        parts[i] = field.substr(start, end - start);
        if (parts[i].empty() || parts[i].size() > 4 || (i < 2 && end >= field.size())) {
            return std::nullopt;
        }
        start = end + 1;
    }
    if (start != field.size() + 1) {
        return std::nullopt;
    }
    const int a = *ParseNumber<int>(parts[0]);
    const int b = *ParseNumber<int>(parts[1]);
    const int c = *ParseNumber<int>(parts[2]);
    if (parts[0].size() == 4) {
        return Date{c, b, a};
    }
    return PlaceDate(a, b, c, order);
}

bool ParseTime(std::string_view field, int& hours, int& minutes) {
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const auto h = ParseNumber<int>(field.substr(0, colon));
    const auto m = ParseNumber<int>(field.substr(colon + 1));
    if (!h || !m || *h > 99 || *m > 99) {
        return false;
    }
    hours = *h;
    minutes = *m;
    return true;
}

bool IsCrc(std::string_view field) {
    if (field.size() != 8) {
        return false;
    }
    for (char c : field) {
        if (!IsHexDigit(c)) {
            return false;
        }
    }
    return true;
}

// Fixed-column layout: where each field starts.
constexpr std::size_t kSizeColumn = 16;
// The ratio is printed right-aligned in columns 24-27; reading from 24 keeps the sign or the
// third digit of "-12%" and "100%".
constexpr std::size_t kRatioColumn = 24;
constexpr std::size_t kDateColumns[3] = {30, 33, 36};
constexpr std::size_t kHoursColumn = 40;
constexpr std::size_t kMinutesColumn = 43;
constexpr std::size_t kNameColumn = 58;

// A fixed-column line is a member line when its date and time hold digits and a name follows:
// the archiver's own messages inside the table are not members.
bool HasFixedColumnShape(std::string_view line) {
    if (line.size() <= kNameColumn) {
        return false;
    }
    for (std::size_t column : {30, 31, 33, 34, 36, 37, 40, 41, 43, 44}) {
        if (!IsDigit(line[column])) {
            return false;
        }
    }
    return true;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Lines are kept as the archiver wrote them, so that its message shows with its own line breaks.
void AppendLine(std::string& text, std::string_view line) {
    text += line;
    text += '\n';
}

std::string WithoutLastLineFeed(std::string text) {
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

}  // namespace

bool IsSeparatorLine(std::string_view line) {
    bool hyphen = false;
    for (char c : line) {
        if (c == '-') {
            hyphen = true;
        } else if (c != ' ') {
            return false;
        }
    }
    return hyphen;
}

std::optional<ListedMember> ListingParser::feed(std::string_view line) {
    switch (phase_) {
        case Phase::Heading:
            if (IsSeparatorLine(line)) {
                // The fixed-column layout indents its separator by one blank.
                layout_ = line.front() == '-' ? Layout::Fields : Layout::FixedColumns;
                phase_ = Phase::Members;
                return std::nullopt;
            }
            headingBeforeTitles_ = heading_.size();
            AppendLine(heading_, line);
            // The archiver starts its warnings with "warning"; testing the line's start keeps
            // an archive path that holds the word from counting as one.
            if (StartsWith(line, "warning")) {
                sawWarning_ = true;
                if (line.ends_with("zipfile is empty")) {
                    sawEmptyWarning_ = true;
                }
            }
            return std::nullopt;
        case Phase::Members:
            if (IsSeparatorLine(line)) {
                phase_ = Phase::Totals;
                return std::nullopt;
            }
            if (auto member = parseMember(line)) {
                ++members_;
                sumLength_ += member->length;
                return member;
            }
            AppendLine(stray_, line);
            return std::nullopt;
        case Phase::Totals:
            readTotals(line);
            phase_ = Phase::Done;
            return std::nullopt;
        case Phase::Done:
            AppendLine(stray_, line);
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ListedMember> ListingParser::parseMember(std::string_view line) const {
    ListedMember member;
    if (layout_ == Layout::FixedColumns) {
        if (!HasFixedColumnShape(line)) {
            return std::nullopt;
        }
        member.length = ReadColumnUnsigned(line, 0);
        member.size = ReadColumnUnsigned(line, kSizeColumn);
        member.ratio = ReadColumnInt(line, kRatioColumn);
        const Date date =
            PlaceDate(ReadColumnInt(line, kDateColumns[0]), ReadColumnInt(line, kDateColumns[1]),
                      ReadColumnInt(line, kDateColumns[2]), order_);
        member.day = date.day;
        member.month = date.month;
        member.year = date.year;
        member.hours = ReadColumnInt(line, kHoursColumn);
        member.minutes = ReadColumnInt(line, kMinutesColumn);
        member.name = std::string(line.substr(kNameColumn));
    } else {
        // Length, method, size, ratio, date, time, CRC; then a blank, a flag character and the
        // name, which may itself begin with blanks.
        FieldCursor fields(line);
        const auto length = ParseNumber<std::uint64_t>(fields.next());
        const std::string_view method = fields.next();
        const auto size = ParseNumber<std::uint64_t>(fields.next());
        const auto ratio = ParseRatio(fields.next());
        const auto date = ParseDate(fields.next(), order_);
        const bool timeRead = ParseTime(fields.next(), member.hours, member.minutes);
        const bool crcRead = IsCrc(fields.next());
        const std::size_t nameStart = fields.position() + 2;
        if (!length || method.empty() || !size || !ratio || !date || !timeRead || !crcRead ||
            nameStart >= line.size()) {
            return std::nullopt;
        }
        member.length = *length;
        member.size = *size;
        member.ratio = *ratio;
        member.day = date->day;
        member.month = date->month;
        member.year = date->year;
        member.name = std::string(line.substr(nameStart));
    }
    member.ratioText = RatioText(member.ratio);
    member.kind = FileKindOf(member.name);
    return member;
}

void ListingParser::readTotals(std::string_view line) {
    // Length, size, ratio, count: the status line shows the first and the fourth.
    FieldCursor fields(line);
    const auto length = ParseNumber<std::uint64_t>(fields.next());
    fields.next();
    fields.next();
    const auto count = ParseNumber<std::uint64_t>(fields.next());
    if (length && count) {
        totalLength_ = *length;
        totalFiles_ = *count;
        totalsRead_ = true;
    } else {
        AppendLine(stray_, line);
    }
}

ListingResult ListingParser::finish() const {
    ListingResult result;
    if (phase_ == Phase::Heading) {
        // No member table: an empty archive is kept quietly, any other warning is kept and
        // shown, anything else gives the archive up and shows the archiver's text.
        result.outcome =
            sawWarning_ ? ListingResult::Outcome::Listed : ListingResult::Outcome::GivenUp;
        result.message = WithoutLastLineFeed(heading_);
        result.showMessage = !sawEmptyWarning_;
        return result;
    }
    result.tableFound = true;
    result.members = members_;
    result.totalsRead = totalsRead_;
    result.totalLength = totalsRead_ ? totalLength_ : sumLength_;
    result.totalFiles = totalsRead_ ? totalFiles_ : members_;
    // A table cut off before its closing separator: the archiver said why above the titles.
    std::string message;
    if (phase_ == Phase::Members) {
        message = heading_.substr(0, headingBeforeTitles_);
    }
    result.message = WithoutLastLineFeed(message + stray_);
    if (phase_ == Phase::Members && result.message.empty()) {
        // The archiver may stop at a damaged entry without a word: the list is not the whole.
        result.message = kTableCutShort;
    }
    result.showMessage = !result.message.empty();
    return result;
}

}  // namespace kelvo
