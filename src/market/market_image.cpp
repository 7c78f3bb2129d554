/*
 * Turns a market table into its byte image and back. Both directions walk the same field visitor
 * with a running offset, so the visitor's order alone decides the layout, and raw and setRaw let
 * one loop serve both field types.
 */
#include "market/market_image.h"

#include <cstdint>

namespace {

std::uint64_t raw(std::int16_t field)
{
    // The unsigned step of the same width stops sign extension: -2 becomes 0xFFFE, not a 64-bit
    // value full of ones.
    return static_cast<std::uint16_t>(field);
}
std::uint64_t raw(Decimal field)
{
    return static_cast<std::uint64_t>(field.stored);
}
void setRaw(std::int16_t& field, std::uint64_t value)
{
    field = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}
void setRaw(Decimal& field, std::uint64_t value)
{
    field.stored = static_cast<std::int64_t>(value);
}

} // namespace

MarketImage marketTableImage(const MarketTable& table)
{
    MarketImage image{};
    std::size_t at = 0;
    forEachTableField(table, [&image, &at](const auto& field) {
        // The field's own size sets how many bytes it takes, so changing a field's type moves
        // everything after it and the image's total.
        for (std::size_t k = 0; k < sizeof field; ++k) {
            image[at++] = static_cast<unsigned char>(raw(field) >> (8 * k));
        }
    });
    return image;
}

void readMarketTableImage(const MarketImage& image, MarketTable& table)
{
    std::size_t at = 0;
    forEachTableField(table, [&image, &at](auto& field) {
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < sizeof field; ++k) {
            value |= static_cast<std::uint64_t>(image[at++]) << (8 * k);
        }
        setRaw(field, value);
    });
}
