/*
 * Does the arithmetic and text conversion of Decimal in whole numbers. Sums, differences and
 * negation go through unsigned 64-bit, where overflow is defined to wrap. Products and quotients
 * are formed in 128 bits and share divideTowardZero, which leaves them with a single factor of
 * scale. Text is laid out from the right in fixed-width fields, and decimalFromText takes at most
 * twelve whole digits and five decimals, the widths decimalToText has room for.
 */
#include "decimal/decimal.h"

namespace {

constexpr std::int64_t scale = 100000;

__extension__ using Wide = __int128;
__extension__ using WideUnsigned = unsigned __int128;

// Divides magnitudes and puts the sign back: truncation toward zero. The low
// 64 bits of the result are kept.
Decimal divideTowardZero(Wide dividend, Wide divisor)
{
    const bool negative = (dividend < 0) != (divisor < 0);
    // Negated as unsigned, since the most negative signed value has no positive counterpart.
    const WideUnsigned magnitude =
        (dividend < 0 ? -static_cast<WideUnsigned>(dividend) : static_cast<WideUnsigned>(dividend)) /
        (divisor < 0 ? -static_cast<WideUnsigned>(divisor) : static_cast<WideUnsigned>(divisor));
    const WideUnsigned result = negative ? -magnitude : magnitude;
    return Decimal{static_cast<std::int64_t>(static_cast<std::uint64_t>(result))};
}

std::int64_t wrap(std::uint64_t bits)
{
    return static_cast<std::int64_t>(bits);
}

} // namespace

Decimal decimalAdd(Decimal a, Decimal b)
{
    return Decimal{wrap(static_cast<std::uint64_t>(a.stored) + static_cast<std::uint64_t>(b.stored))};
}

Decimal decimalSubtract(Decimal a, Decimal b)
{
    return Decimal{wrap(static_cast<std::uint64_t>(a.stored) - static_cast<std::uint64_t>(b.stored))};
}

Decimal decimalNegate(Decimal a)
{
    return Decimal{wrap(0u - static_cast<std::uint64_t>(a.stored))};
}

Decimal decimalMultiply(Decimal a, Decimal b)
{
    // Both operands carry the factor 100000, so one division takes the extra one out: 1.5 x 2 is
    // 150000 x 200000 / 100000 = 300000, or 3.00000.
    return divideTowardZero(static_cast<Wide>(a.stored) * static_cast<Wide>(b.stored), scale);
}

Quotient decimalQuotient(Decimal a, Decimal b)
{
    // Tested before the zero dividend, so 0 / 0 reports byZero too.
    if (b.stored == 0) {
        return Quotient{Decimal{0}, true};
    }
    if (a.stored == 0) {
        return Quotient{};
    }
    // Scaled up before dividing to keep five decimals: 1 / 3 is 100000 x 100000 / 300000 = 33333,
    // or 0.33333.
    return Quotient{divideTowardZero(static_cast<Wide>(a.stored) * scale, b.stored), false};
}

Decimal decimalFromInteger(std::int32_t value)
{
    return Decimal{static_cast<std::int64_t>(value) * scale};
}

std::int16_t decimalIntegerPart(Decimal a)
{
    const std::int64_t whole = a.stored / scale; // C++ division truncates toward zero
    // Keeps the low 16 bits, so a whole part outside the int16 range wraps: 40000 comes back as
    // -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(whole) & 0xFFFFu));
}

Order decimalCompare(Decimal a, Decimal b)
{
    if (a.stored < b.stored) {
        return Order::less;
    }
    return a.stored == b.stored ? Order::equal : Order::greater;
}

TextLine decimalToText(Decimal a)
{
    // Position 0 is the sign, 1..12 the integer digits, 13 the point, 14..18
    // the decimals: 17 digits of the magnitude, leading zeros included.
    char field[19];
    std::uint64_t magnitude =
        a.stored < 0 ? 0u - static_cast<std::uint64_t>(a.stored) : static_cast<std::uint64_t>(a.stored);
    for (int position = 18; position >= 1; --position) {
        if (position == 13) {
            field[position] = '.';
            continue;
        }
        field[position] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    field[0] = ' ';
    int first = 1;
    while (first < 13 && field[first] == '0') {
        field[first++] = ' ';
    }
    // All twelve integer digits were zeros and got blanked; one is put back, so that 0.05 shows as
    // 0.05000 with the sign just before it.
    if (first == 13) {
        field[--first] = '0';
    }
    field[first - 1] = a.stored < 0 ? '-' : ' ';
    return TextLine(std::string_view(field, sizeof field));
}

Decimal decimalFromText(const TextLine& text, std::uint8_t& errorStatus)
{
    errorStatus = 0;
    const auto reject = [&errorStatus] {
        errorStatus = 1;
        return Decimal{0};
    };
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        i = 1;
    }
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int wholeDigits = 0;
    int fractionDigits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (point) {
                return reject();
            }
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point) {
                if (++fractionDigits > 5) {
                    return reject();
                }
                fraction = fraction * 10 + (c - '0');
            } else {
                if (++wholeDigits > 12) {
                    return reject();
                }
                whole = whole * 10 + (c - '0');
            }
        } else {
            return reject();
        }
    }
    // A point needs a decimal after it, and a text without a point needs a digit: .5 passes, while
    // 5., a lone minus and the empty text do not.
    if (point ? fractionDigits == 0 : wholeDigits == 0) {
        return reject();
    }
    // Brings the decimals to five places: in 8.1 the fraction 1 becomes 10000, and stored is
    // 810000.
    for (int d = fractionDigits; d < 5; ++d) {
        fraction *= 10;
    }
    const std::int64_t stored = whole * scale + fraction;
    return Decimal{negative ? -stored : stored};
}

TextLine integerText(std::int16_t value)
{
    char field[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    int magnitude = value < 0 ? -static_cast<int>(value) : value;
    int position = 5;
    // Runs at least once so that 0 gets its digit; -32768 fills all six places, sign included.
    do {
        field[position--] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && position >= 0);
    if (value < 0 && position >= 0) {
        field[position] = '-';
    }
    return TextLine(std::string_view(field, sizeof field));
}

TextLine bareIntegerText(std::int16_t value)
{
    return integerText(value).trimmedLeft();
}
