// Typed and imported numbers: any text either is rejected or reads as a value
// whose 19-character form reads back as the same value. The arithmetic on
// two such values must stay free of undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decimal/decimal.h"
#include "decimal/two_places.h"
#include "fuzz_support.h"

using fuzzing::require;

namespace {

void checkText(std::string_view bytes)
{
    const TextLine text(bytes);
    std::uint8_t status = 77;
    const Decimal value = decimalFromText(text, status);
    require(status == 0 || status == 1, "status is 0 or 1");
    if (status != 0) {
        return;
    }
    const TextLine shown = decimalToText(value);
    require(shown.size() == 19, "19-character form");
    // The form is right-aligned: strip the blanks and it must read back.
    std::uint8_t again = 77;
    const Decimal back = decimalFromText(shown.trimmedLeft(), again);
    require(again == 0, "own form accepted");
    require(back == value, "round trip keeps the value");
    require(twoPlaceText(value).size() <= TextLine::capacity, "two-place text fits");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    checkText(all);

    // Two numbers split at the first blank: every operation on them.
    const std::size_t blank = all.find(' ');
    if (blank == std::string_view::npos) {
        return 0;
    }
    std::uint8_t status = 0;
    const Decimal a = decimalFromText(TextLine(all.substr(0, blank)), status);
    if (status != 0) {
        return 0;
    }
    const Decimal b = decimalFromText(TextLine(all.substr(blank + 1)), status);
    if (status != 0) {
        return 0;
    }
    const Decimal sum = decimalAdd(a, b);
    decimalSubtract(a, b);
    decimalNegate(a);
    decimalMultiply(a, b);
    require(decimalQuotient(a, b).byZero == (b.stored == 0), "only a zero divisor is a fault");
    decimalIntegerPart(sum);
    decimalCompare(a, b);
    require(decimalToText(sum).size() == 19, "19-character form of a sum");
    return 0;
}
