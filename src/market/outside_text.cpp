/*
 * Turns text from outside into whole numbers, figures and dates, or gives a reason that quotes the
 * text or names the limit it breaks. readDate builds on the rest: it splits the text, reads the
 * parts with readWholeNumber and leaves the calendar rules to calendarDateProblem. The result
 * counts only when the function returns true.
 */
#include "market/outside_text.h"

#include "common/calendar.h"

namespace {

std::string quotedText(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

bool allDigits(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

bool readWholeNumber(std::string_view text, long min, long max, long& value, std::string& problem)
{
    const bool negative = text.starts_with('-');
    const std::string_view digits = negative ? text.substr(1) : text;
    // With one '-' taken off, the rest must be digits, so an empty text, "-", "+5" and "--5" all
    // stop here.
    if (!allDigits(digits)) {
        problem = quotedText(text) + " is not a whole number";
        return false;
    }
    // Leading zeros are no reason to refuse; more than 18 digits left is out
    // of any range here.
    const std::size_t first = digits.find_first_not_of('0');
    // Zeros alone leave nothing significant, so one "0" stands for them; "007" becomes "7".
    const std::string_view significant = first == std::string_view::npos ? "0" : digits.substr(first);
    long magnitude = 0;
    // Eighteen digits fit a 64-bit long, so the loop below cannot overflow. A longer number skips
    // the loop and is refused by this flag, whatever its magnitude says.
    bool tooLong = significant.size() > 18;
    for (const char c : tooLong ? std::string_view() : significant) {
        magnitude = magnitude * 10 + (c - '0');
    }
    const long signedValue = negative ? -magnitude : magnitude;
    if (tooLong || signedValue < min || signedValue > max) {
        problem = quotedText(text) + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
        return false;
    }
    value = signedValue;
    return true;
}

bool readFigure(std::string_view text, Decimal& value, std::string& problem)
{
    std::uint8_t status = 0;
    // A text longer than a TextLine holds skips the conversion and goes straight to the shape
    // test, which only picks the message.
    if (text.size() <= TextLine::capacity) {
        // The value is assigned before the status is looked at, so a caller must not count on its
        // old value after a refusal.
        value = decimalFromText(TextLine(text), status);
        if (status == 0) {
            return true;
        }
    }
    // The number's shape is right but it has more digits than a figure
    // carries: say so rather than call it no number.
    const std::string_view unsigned_ = text.starts_with('-') ? text.substr(1) : text;
    const std::size_t point = unsigned_.find('.');
    const std::string_view whole = unsigned_.substr(0, point);
    // The "x" is only a filler for a text without a point, where the fraction is not tested. "12."
    // has an empty fraction and so is not a number, while ".5" has the right shape with an empty
    // whole part.
    const std::string_view fraction = point == std::string_view::npos ? "x" : unsigned_.substr(point + 1);
    if ((allDigits(whole) || whole.empty()) && (point == std::string_view::npos || allDigits(fraction)) &&
        !(whole.empty() && point == std::string_view::npos)) {
        problem = quotedText(text) + " is out of range (at most 12 digits before the point and 5 after it)";
    } else {
        problem = quotedText(text) + " is not a number";
    }
    return false;
}

std::string calendarDateProblem(long day, long month, long year)
{
    if (month < 1 || month > 12) {
        return "month must be from 1 to 12";
    }
    if (year < 1 || year > 9999) {
        return "year must be from 1 to 9999";
    }
    // The day's limit depends on the month and year, so those two are checked first; with several
    // parts wrong, the month's reason wins, then the year's.
    const int days = daysInMonth(static_cast<std::int32_t>(month), static_cast<std::int32_t>(year));
    if (day < 1) {
        return "day must be from 1 to " + std::to_string(days);
    }
    if (day > days) {
        return std::string(monthName(static_cast<std::int32_t>(month))) + " " + std::to_string(year) + " has " +
               std::to_string(days) + " days";
    }
    return {};
}

bool readDate(std::string_view text, YearMonthDay& date, std::string& problem)
{
    // A leading '-' would be a sign, not a separator: no year below 1 is a
    // date anyway.
    const std::size_t first = text.find('-');
    // Without a first hyphen the search must not go on, as first + 1 would wrap round to 0. In
    // "2014-2-28" the hyphens are at 4 and 6, which gives "2014", "2" and "28".
    const std::size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos ||
        text.find('-', second + 1) != std::string_view::npos) {
        problem = quotedText(text) + " is not a date Y-M-D";
        return false;
    }
    const std::string_view parts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                       text.substr(second + 1)};
    long values[3] = {};
    for (std::size_t k = 0; k < 3; ++k) {
        // This refuses an empty or signed part as a malformed date, so readWholeNumber below can
        // fail only on range and its reason can be dropped.
        if (!allDigits(parts[k])) {
            problem = quotedText(text) + " is not a date Y-M-D";
            return false;
        }
        std::string ignored;
        if (!readWholeNumber(parts[k], 0, 99999, values[k], ignored)) {
            // A refused number leaves its 0 in place, so it is set too high instead: year 123456
            // then gets the calendar's message about the year.
            values[k] = 99999; // out of every range below
        }
    }
    problem = calendarDateProblem(values[2], values[1], values[0]);
    if (!problem.empty()) {
        return false;
    }
    // The calendar check has held the year to 9999, so all three values fit 16 bits.
    date = {static_cast<std::int16_t>(values[0]), static_cast<std::int16_t>(values[1]),
            static_cast<std::int16_t>(values[2])};
    return true;
}
