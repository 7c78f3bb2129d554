#pragma once
// Helpers for the market tests: the file image of a table built straight
// from the byte layout, and a table whose every field differs.

#include <cstdint>
#include <string>

#include "market/market_table.h"
#include "support/scratch_directory.h"

inline void putLittleEndian(std::string& bytes, std::size_t offset, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// 198 bytes: the date at 0, 2 and 4, then for series i the three columns at
// 6, 14 and 22 + 24 (i - 1).
inline std::string marketFileImage(const MarketTable& t)
{
    std::string bytes(198, '\0');
    putLittleEndian(bytes, 0, static_cast<std::uint16_t>(t.asOfDay), 2);
    putLittleEndian(bytes, 2, static_cast<std::uint16_t>(t.asOfMonth), 2);
    putLittleEndian(bytes, 4, static_cast<std::uint16_t>(t.asOfYear), 2);
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        const std::size_t base = 6 + 24 * (i - 1);
        putLittleEndian(bytes, base, static_cast<std::uint64_t>(t.presentColumn[i].stored), 8);
        putLittleEndian(bytes, base + 8, static_cast<std::uint64_t>(t.oneMonthBackColumn[i].stored), 8);
        putLittleEndian(bytes, base + 16, static_cast<std::uint64_t>(t.twoMonthsBackColumn[i].stored), 8);
    }
    return bytes;
}

// A table whose every field differs, negative values included.
inline MarketTable sampleTable()
{
    MarketTable t;
    setSeriesTitles(t);
    t.asOfDay = 31;
    t.asOfMonth = 5;
    t.asOfYear = 1994;
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        const auto n = static_cast<std::int64_t>(i);
        t.presentColumn[i] = fromStored(725000 + n * 1001);
        t.oneMonthBackColumn[i] = fromStored(-(725000 + n * 2003));
        t.twoMonthsBackColumn[i] = fromStored(0x0102030405060708LL * n);
    }
    t.presentColumn[1] = fromStored(725000);
    t.oneMonthBackColumn[1] = fromStored(-725000);
    return t;
}

inline bool sameData(const MarketTable& a, const MarketTable& b)
{
    return a.asOfDay == b.asOfDay && a.asOfMonth == b.asOfMonth && a.asOfYear == b.asOfYear &&
           a.presentColumn == b.presentColumn && a.oneMonthBackColumn == b.oneMonthBackColumn &&
           a.twoMonthsBackColumn == b.twoMonthsBackColumn;
}
