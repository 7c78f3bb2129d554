/*
 * Prints what was found in a folder of series files, as indented lines to read or as one JSON
 * object. Both printers walk the summaries that summarizeSeriesSet makes, pass over those numbered
 * 0 and write straight to the stream. The text form leaves out what a series lacks, while the JSON
 * form keeps the key and gives it null.
 */
#include "cli/series_output.h"

#include <ostream>

#include "cli/json_text.h"

namespace {

std::string date(CivilDate d)
{
    return std::string(isoDateText(d).view());
}

} // namespace

void printSeriesText(const std::string& folder, const SeriesSet& set, std::ostream& out)
{
    out << "Series files in " << folder << '\n';
    for (const SeriesSummary& s : summarizeSeriesSet(set)) {
        if (s.series == 0) {
            continue;
        }
        const SeriesFileLayout& l = s.layout;
        out << '\n' << s.title << ": " << s.file << '\n';
        out << "  column \"" << l.valueColumn << "\", " << delimiterName(l.delimiter) << " between fields";
        if (l.dates != DateLayout::none) {
            out << ", dates " << dateLayoutName(l.dates) << (l.newestFirst ? ", newest first" : "");
        }
        out << '\n';
        // Leaves before the date line, because first and last mean nothing without an observation.
        if (s.observations == 0) {
            out << "  no observations, " << l.missingDays << " missing days\n";
            continue;
        }
        out << "  " << date(s.first) << " to " << date(s.last) << ": " << s.observations << " observations, "
            << l.missingDays << " missing days\n";
        if (s.longestGapDays > 0) {
            out << "  longest gap " << s.longestGapDays << " days, " << date(s.gapFrom) << " to " << date(s.gapTo)
                << '\n';
        }
    }
}

void printSeriesJson(const std::string& folder, const SeriesSet& set, std::ostream& out)
{
    out << "{\"folder\": " << jsonString(folder) << ", \"series\": [";
    // Becomes a comma only once a series has been written, so a skipped summary leaves none
    // behind: numbers 0, 1, 2 give two objects with one comma between them.
    const char* between = "";
    for (const SeriesSummary& s : summarizeSeriesSet(set)) {
        if (s.series == 0) {
            continue;
        }
        const SeriesFileLayout& l = s.layout;
        // Adds the quotes itself, since null must stand without them in JSON.
        const auto optionalDate = [&s](CivilDate d) {
            return s.observations == 0 ? std::string("null") : "\"" + date(d) + "\"";
        };
        out << between << "{\"series\": " << s.series << ", \"title\": " << jsonString(s.title)
            << ", \"file\": " << jsonString(s.file) << ", \"column\": " << jsonString(l.valueColumn)
            << ", \"delimiter\": \"" << delimiterName(l.delimiter) << "\", \"dates\": \"" << dateLayoutName(l.dates)
            << "\", \"newestFirst\": " << (l.newestFirst ? "true" : "false") << ", \"first\": " << optionalDate(s.first)
            << ", \"last\": " << optionalDate(s.last) << ", \"observations\": " << s.observations
            << ", \"missingDays\": " << l.missingDays << ", \"longestGap\": ";
        // The two dates sit inside the gap's object, so a series without a gap has a single null
        // to test for.
        if (s.longestGapDays > 0) {
            out << "{\"days\": " << s.longestGapDays << ", \"from\": \"" << date(s.gapFrom) << "\", \"to\": \""
                << date(s.gapTo) << "\"}";
        } else {
            out << "null";
        }
        out << '}';
        between = ", ";
    }
    out << "]}\n";
}
