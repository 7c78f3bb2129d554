// A CSV of the table from anywhere: any bytes either are refused with a line
// and a reason, leaving the table as it was, or read as a table whose own CSV
// reads back as the same table.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "market/market_csv.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MarketTable table;
    setSeriesTitles(table);
    table.presentColumn[1].stored = 777;
    const MarketTable before = table;
    CsvProblem problem;
    if (!readMarketTableCsv(text, table, problem)) {
        require(problem.line >= 1 && !problem.problem.empty(), "a refusal names its line and reason");
        require(table.presentColumn[1] == before.presentColumn[1] && table.asOfDay == before.asOfDay,
                "a refusal leaves the table");
        return 0;
    }
    const std::string csv = marketTableCsv(table);
    MarketTable back;
    setSeriesTitles(back);
    CsvProblem again;
    require(readMarketTableCsv(csv, back, again), "its own CSV is accepted");
    require(marketTableCsv(back) == csv, "the round trip keeps the table");
    return 0;
}
