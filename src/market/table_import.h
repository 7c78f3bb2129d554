#pragma once
// How the editor's h and l fill the table from outside: the editor knows
// only this interface, and the program hands it the report import.

#include "market/market_table.h"

// holtfill fills all three columns from holt1.txt to holt3.txt; leftholt
// only the present one, from holt1.txt; series all three from the series
// files of the folder series/, for the table's own as-of date.
enum class ImportMode { holtfill, leftholt, series };

class TableImport {
public:
    // Fills the table, or, when the files do not allow it, says why and
    // leaves it as it was. The editor redraws its screen afterwards.
    virtual void importInto(MarketTable& table, ImportMode mode) = 0;

protected:
    ~TableImport() = default;
};
