/*
 * Lays the table out as text. The header sets its own column positions, while a series row just
 * joins the title and the figures, so the two line up only as long as their widths agree.
 */
#include "market/table_rows.h"

TextLine tableHeaderRow()
{
    constexpr std::size_t headingWidth = 10;
    TextLine line("Title");
    line.padTo(31);
    for (int column = presentMonth; column <= columnCount; ++column) {
        const TextLine heading(columnHeadings[static_cast<std::size_t>(column)]);
        // The blanks go in before the heading so that its end is fixed: "Present" has 7
        // characters, gets 3 blanks after the first 31 and ends at length 41.
        line.padTo(line.size() + headingWidth - heading.size()).append(heading);
        if (column < columnCount) {
            // These 9 blanks and the heading's 10 make up the 19 characters of a figure.
            line.padTo(line.size() + 9);
        }
    }
    return line;
}

TextLine tableSeriesRow(const MarketTable& table, std::size_t series)
{
    return TextLine(table.seriesTitles[series])
        .append(decimalToText(table.presentColumn[series]))
        .append(decimalToText(table.oneMonthBackColumn[series]))
        .append(decimalToText(table.twoMonthsBackColumn[series]));
}

std::array<TextLine, editorTableRowCount> editorTableRows(const MarketTable& table)
{
    std::array<TextLine, editorTableRowCount> rows{};
    rows[0] = TextLine("day   ").append(integerText(table.asOfDay));
    rows[1] = TextLine("month ").append(integerText(table.asOfMonth));
    rows[2] = TextLine("year  ").append(integerText(table.asOfYear));
    rows[3] = tableHeaderRow();
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        // Series 1 lands in row 4, just below the header, and series 8 in row 11, the last.
        rows[3 + i] = tableSeriesRow(table, i);
    }
    return rows;
}
