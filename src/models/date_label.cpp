/*
 * Joins the day, the month's name and the last four characters of the year's text with hyphens.
 */
#include "models/date_label.h"

#include <array>

#include "decimal/decimal.h"

namespace {

constexpr std::array<const char*, 13> monthNames{
    "",     "January", "February",  "March",   "April",    "May",      "June",
    "July", "August",  "September", "October", "November", "December",
};

} // namespace

TextLine formatDateLabel(std::int16_t day, std::int16_t month, std::int16_t year)
{
    // Any month outside 1 to 12 takes the empty name at index 0, so month 13 leaves two hyphens
    // together instead of reading past the array.
    const std::size_t name = month >= 1 && month <= 12 ? static_cast<std::size_t>(month) : 0;
    return integerText(day).append("-").append(monthNames[name]).append("-").append(integerText(year).last(4));
}
