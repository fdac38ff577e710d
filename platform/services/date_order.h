// The order of day, month and year in which the user's locale writes a date.
#pragma once

namespace kelvo {

// A date of three short numbers is printed, and read, in this order. A date whose first number
// has four digits is always read year-month-day.
enum class DateOrder { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };

}  // namespace kelvo
