#pragma once
// What pbond series shows of a folder: for each series the file it took, how
// it read it and what it found, as lines within 80 columns or as JSON.

#include <iosfwd>
#include <string>

#include "series/series_summary.h"

void printSeriesText(const std::string& folder, const SeriesSet& set, std::ostream& out);
void printSeriesJson(const std::string& folder, const SeriesSet& set, std::ostream& out);
