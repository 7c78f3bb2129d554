/*
 * Turns outside text into a whole number or a table figure, or into a sentence that quotes the
 * text and gives the reason for refusing it. Both readers return true with value set, or false
 * with problem set. On success problem keeps what it held.
 */
#include "market/outside_text.h"

namespace {

std::string quotedText(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

} // namespace

bool readWholeNumber(std::string_view text, long min, long max, long& value, std::string& problem)
{
    const bool negative = text.starts_with('-');
    const std::string_view digits = negative ? text.substr(1) : text;
    if (!allDigits(digits)) {
        problem = quotedText(text) + " is not a whole number";
        return false;
    }
    // Leading zeros are no reason to refuse; more than 18 digits left is out
    // of any range here.
    const std::size_t first = digits.find_first_not_of('0');
    // "007" leaves "7", and "000" leaves "0".
    const std::string_view significant = first == std::string_view::npos ? "0" : digits.substr(first);
    long magnitude = 0;
    // Eighteen digits fit a 64-bit long, so the loop below cannot overflow; a longer number skips
    // it and is refused by this flag.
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
    if (text.size() <= TextLine::capacity) {
        // Assigned before the status is known, so after a refusal value need not hold what it had.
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
    // The "x" is never judged: the test below asks first whether there is a point.
    const std::string_view fraction = point == std::string_view::npos ? "x" : unsigned_.substr(point + 1);
    // Empty text and a lone "-" have neither digits nor a point, so they count as not a number.
    if ((allDigits(whole) || whole.empty()) && (point == std::string_view::npos || allDigits(fraction)) &&
        !(whole.empty() && point == std::string_view::npos)) {
        problem = quotedText(text) + " is out of range (at most 12 digits before the point and 5 after it)";
    } else {
        problem = quotedText(text) + " is not a number";
    }
    return false;
}
