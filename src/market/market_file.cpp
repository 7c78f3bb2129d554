#include "market/market_file.h"

// Placeholder until the file layout lands.
void loadMarketTable(FileChannel&, MarketTable&) {}
void saveMarketTable(FileChannel&, const MarketTable&) {}
