/*
 * Parses a typed whole number from its last digit to its first, writing the result only once the
 * entire line has passed.
 */
#include "decimal/whole_number.h"

bool parsePromptInteger(const TextLine& line, std::int16_t& value)
{
    const std::size_t n = line.size();
    // Six characters are possible only with a leading minus, so at most five digits reach the
    // 32-bit total.
    if (n < 1 || n > 6 || (n == 6 && line[0] != '-')) {
        return false;
    }
    std::int32_t total = 0;
    std::int32_t place = 1;
    bool negative = false;
    for (std::size_t k = n; k-- > 0;) {
        const char c = line[k];
        if (k == 0 && c == '-') {
            negative = true;
            break;
        }
        if (c < '0' || c > '9') {
            return false;
        }
        total += (c - '0') * place;
        if (total > 32767) {
            return false;
        }
        place *= 10;
    }
    value = static_cast<std::int16_t>(negative ? -total : total);
    return true;
}
