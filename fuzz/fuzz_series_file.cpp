// A series file of arbitrary bytes through the parser, in every layout it
// reads (the first byte picks the series whose names a column may carry and
// the slash dates' order): it is read or refused, never anything between.
// Read, its dates rise strictly, no more observations than lines and every
// value within its digits; refused, the line it names exists, the texts it
// shows are short and free of control bytes, and nothing was taken. Fed
// whole and a line at a time, it reads the same.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "series/series_file.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    SeriesReadOptions options;
    options.series = data[0] % (seriesCount + 1);
    options.slashOrder = static_cast<SlashOrder>(data[0] / (seriesCount + 1) % 3);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const SeriesParse whole = parseSeriesLines(text, options);

    std::size_t lines = 0;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        ++lines;
        from = end == text.npos ? text.size() : end + 1;
    }
    if (whole.fault.kind != SeriesLineFault::none) {
        require(whole.fault.line >= 1 && whole.fault.line <= (lines == 0 ? 1 : lines), "the refused line exists");
        require(!describeSeriesFault(whole.fault).empty(), "a refusal says why");
        require(whole.fault.text.size() <= 63, "a refusal's text is short");
        for (const std::string* shown : {&whole.fault.text, &whole.fault.otherText}) {
            require(shown->size() <= 100, "a refusal's texts are short");
            for (const char c : *shown) {
                require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "no control byte in a refusal");
            }
        }
        require(whole.observations.empty(), "a refused file gives nothing");
    }
    require(whole.observations.size() + whole.layout.missingDays <= lines, "no more days than lines");
    for (std::size_t i = 1; i < whole.observations.size(); ++i) {
        require(whole.observations[i - 1].dayNumber < whole.observations[i].dayNumber, "dates rise");
    }
    for (const Observation& o : whole.observations) {
        const std::int64_t magnitude = o.value.stored < 0 ? -o.value.stored : o.value.stored;
        require(magnitude < 100000000000000000LL, "a value within 12 digits");
        const CivilDate d = dateOfDayNumber(o.dayNumber);
        require(d.year >= 0 && d.year <= 9999, "a four-digit year");
    }

    // The same lines one by one, as the reader hands them over.
    SeriesFileParser parser(options);
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        if (!parser.addLine(text.substr(from, end == text.npos ? text.npos : end - from))) {
            break;
        }
        from = end == text.npos ? text.size() : end + 1;
    }
    parser.finish();
    require(parser.fault().kind == whole.fault.kind && parser.fault().line == whole.fault.line, "same refusal");
    require(parser.observations().size() == whole.observations.size(), "same observations");
    require(parser.layout().valueIndex == whole.layout.valueIndex && parser.layout().dates == whole.layout.dates,
            "same layout");
    return 0;
}
