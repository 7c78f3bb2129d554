#include "common/date_layouts.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The run of digits at `at`, at most `most` of them; its length (0: none).
std::size_t digitsAt(std::string_view text, std::size_t at, std::size_t most, std::int32_t& value)
{
    value = 0;
    std::size_t n = 0;
    while (at + n < text.size() && isDigit(text[at + n])) {
        if (++n > most) {
            return 0;
        }
        value = value * 10 + (text[at + n - 1] - '0');
    }
    return n;
}

// Two digits at `at`, no more than `most`: `at` moves past them.
bool twoDigitsAt(std::string_view text, std::size_t& at, std::int32_t most)
{
    std::int32_t value = 0;
    if (digitsAt(text, at, 2, value) != 2 || value > most) {
        return false;
    }
    at += 2;
    return true;
}

// What may follow an ISO date: a time (T or a blank, then HH:MM, seconds
// and their fraction if given) and a zone (Z, +HH, +HH:MM, +HHMM, or a
// blank and capitals such as UTC). The day is the one written; the zone
// does not move it.
bool timeZone(std::string_view zone)
{
    if (zone.empty() || zone == "Z") {
        return true;
    }
    std::size_t at = 1;
    if (zone[0] == '+' || zone[0] == '-') {
        if (!twoDigitsAt(zone, at, 23)) {
            return false;
        }
        if (at < zone.size() && zone[at] == ':') {
            ++at;
        }
        return at == zone.size() || (twoDigitsAt(zone, at, 59) && at == zone.size());
    }
    if (zone[0] != ' ' || zone.size() < 2 || zone.size() > 6) {
        return false;
    }
    for (const char c : zone.substr(1)) {
        if (c < 'A' || c > 'Z') {
            return false;
        }
    }
    return true;
}

bool timeOfDay(std::string_view rest)
{
    if (rest.empty()) {
        return true;
    }
    if (rest[0] != 'T' && rest[0] != ' ') {
        return false;
    }
    std::size_t at = 1;
    if (!twoDigitsAt(rest, at, 24) || at >= rest.size() || rest[at++] != ':' || !twoDigitsAt(rest, at, 59)) {
        return false;
    }
    if (at < rest.size() && rest[at] == ':') {
        ++at;
        if (!twoDigitsAt(rest, at, 60)) {
            return false;
        }
        if (at < rest.size() && rest[at] == '.') {
            const std::size_t from = ++at;
            while (at < rest.size() && isDigit(rest[at])) {
                ++at;
            }
            if (at == from) {
                return false;
            }
        }
    }
    return timeZone(rest.substr(at));
}

// "a<sep>b<sep>c", each a run of digits, and nothing after it.
bool threeParts(std::string_view text, char separator, std::size_t (&lengths)[3], std::int32_t (&values)[3])
{
    std::size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        lengths[k] = digitsAt(text, at, 4, values[k]);
        if (lengths[k] == 0) {
            return false;
        }
        at += lengths[k];
        if (k < 2) {
            if (at >= text.size() || text[at] != separator) {
                return false;
            }
            ++at;
        }
    }
    return at == text.size();
}

bool shortPart(std::size_t length)
{
    return length == 1 || length == 2;
}

} // namespace

const char* dateLayoutName(DateLayout layout)
{
    // In the order of DateLayout.
    constexpr const char* names[] = {"",           "YYYY-MM-DD",
                                     "YYYY/MM/DD", "YYYYMMDD",
                                     "DD.MM.YYYY", "MM/DD/YYYY or DD/MM/YYYY",
                                     "MM/DD/YYYY", "DD/MM/YYYY"};
    return names[static_cast<std::size_t>(layout)];
}

DateTextFault readWrittenDate(std::string_view text, WrittenDate& date)
{
    std::size_t lengths[3] = {};
    std::int32_t values[3] = {};
    if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
        // Four, two and two digits, the most common date of all, read at once.
        for (const std::size_t k : {0U, 1U, 2U, 3U, 5U, 6U, 8U, 9U}) {
            if (!isDigit(text[k])) {
                return DateTextFault::notADate;
            }
        }
        if (!timeOfDay(text.substr(10))) {
            return DateTextFault::notADate;
        }
        const auto digit = [text](std::size_t k) { return static_cast<std::int32_t>(text[k] - '0'); };
        date = {DateLayout::dashed, digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3),
                digit(5) * 10 + digit(6), digit(8) * 10 + digit(9)};
    } else if (text.size() == 8 && digitsAt(text, 0, 8, values[0]) == 8) {
        date = {DateLayout::compact, values[0] / 10000, values[0] / 100 % 100, values[0] % 100};
    } else if (threeParts(text, '/', lengths, values)) {
        if (lengths[0] == 4 && shortPart(lengths[1]) && shortPart(lengths[2])) {
            date = {DateLayout::slashedYearFirst, values[0], values[1], values[2]};
        } else if (shortPart(lengths[0]) && shortPart(lengths[1]) && lengths[2] == 4) {
            date = {DateLayout::slashed, values[2], values[0], values[1]};
        } else {
            return shortPart(lengths[0]) && shortPart(lengths[1]) && lengths[2] == 2 ? DateTextFault::twoDigitYear
                                                                                     : DateTextFault::notADate;
        }
    } else if (threeParts(text, '.', lengths, values)) {
        if (!shortPart(lengths[0]) || !shortPart(lengths[1]) || lengths[2] != 4) {
            return shortPart(lengths[0]) && shortPart(lengths[1]) && lengths[2] == 2 ? DateTextFault::twoDigitYear
                                                                                     : DateTextFault::notADate;
        }
        date = {DateLayout::dotted, values[2], values[0], values[1]};
    } else if (threeParts(text, '-', lengths, values) && lengths[0] == 2 && lengths[1] == 2 && lengths[2] == 2) {
        return DateTextFault::twoDigitYear; // 24-01-31
    } else {
        return DateTextFault::notADate;
    }
    // A date that cannot exist in any order is refused at once; a slash
    // date waits for its file's order.
    if (date.layout == DateLayout::slashed) {
        return dateIn(date, DateLayout::monthDaySlashed).ok() || dateIn(date, DateLayout::dayMonthSlashed).ok()
                   ? DateTextFault::none
                   : DateTextFault::noSuchDay;
    }
    const DateReading reading = dateIn(date, date.layout);
    date.date = reading.date;
    return reading.ok() ? DateTextFault::none : DateTextFault::noSuchDay;
}

DateLayout settledLayout(SlashOrder order)
{
    switch (order) {
    case SlashOrder::monthFirst:
        return DateLayout::monthDaySlashed;
    case SlashOrder::dayFirst:
        return DateLayout::dayMonthSlashed;
    case SlashOrder::unknown:
        break;
    }
    return DateLayout::slashed;
}

DateReading dateIn(const WrittenDate& date, DateLayout layout)
{
    const bool dayFirst = layout == DateLayout::dotted || layout == DateLayout::dayMonthSlashed;
    return calendarDate(date.year, dayFirst ? date.second : date.first, dayFirst ? date.first : date.second);
}
