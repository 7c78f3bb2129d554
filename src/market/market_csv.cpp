/*
 * Turns a market table into CSV text and reads such text back. The writer puts out a header, one
 * line per series and the as-of date. The reader first splits the whole text into records that
 * remember their line, then checks each record by its position and stores its values in a copy of
 * the table. The checks return a problem as text, empty when the record is good, and the reader
 * stops at the first problem. The caller's table is replaced only after every record has passed.
 */
#include "market/market_csv.h"

#include <array>
#include <vector>

#include "common/date_text.h"
#include "market/outside_text.h"

namespace {

// The text goes into its field without csvField, so blanks on its left are cut here.
std::string figureText(Decimal value)
{
    return std::string(decimalToText(value).trimmedLeft().view());
}

// A field as RFC 4180 wants it: in quotes, with its quotes doubled, where it
// holds a comma, a quote, a line end or an outer blank.
std::string csvField(std::string_view text)
{
    const bool plain =
        text.find_first_of(",\"\r\n") == std::string_view::npos && !(text.starts_with(' ') || text.ends_with(' '));
    if (plain) {
        return std::string(text);
    }
    // The text a"b comes out as "a""b", which splitRecords reads back as a"b.
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + '"';
}

// `line` is where the record starts, counted from 1; a quoted field with line ends in it can make
// the record run on over later lines.
struct Record {
    std::size_t line = 0;
    std::vector<std::string> fields;
};

// Splits the text into records of fields. A line end inside quotes belongs
// to the field; empty lines are no records.
bool splitRecords(std::string_view text, std::vector<Record>& records, CsvProblem& problem)
{
    // A UTF-8 byte order mark would otherwise become part of the first field, and the header would
    // not match.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::size_t line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        // The loop below stops in front of the line end that closes a record, so that one is
        // consumed and counted here too. A CR LF counts as one line.
        if (text[i] == '\r' || text[i] == '\n') {
            // An empty line (or the LF of a CR LF).
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            ++i;
            ++line;
            continue;
        }
        Record record{line, {}};
        // One pass reads one field. A comma always leads to another pass, so "a," gives two
        // fields, the second empty, even at the end of the text.
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                // `line` moves on inside the quotes; a quote that is never closed is reported
                // where it was opened.
                const std::size_t opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        problem = {opened, "a field's opening quote is never closed"};
                        return false;
                    }
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Counting at the LF alone makes a CR LF inside quotes one line; both
                    // characters stay in the field.
                    if (text[i] == '\n') {
                        ++line;
                    }
                    field += text[i++];
                }
                // Even a blank between the closing quote and the comma is refused.
                if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    problem = {line, "text after a field's closing quote"};
                    return false;
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"') {
                        problem = {line, "a quote inside a field that does not start with one"};
                        return false;
                    }
                    field += text[i++];
                }
            }
            record.fields.push_back(std::move(field));
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        records.push_back(std::move(record));
    }
    return true;
}

// The names must match exactly, blanks and case included. The size is compared first, which keeps
// the index within `fields`.
std::string headerProblem(const std::vector<std::string>& fields)
{
    static const std::array<std::string_view, 4> names{"title", "present", "one_month_back", "two_months_back"};
    bool same = fields.size() == names.size();
    for (std::size_t k = 0; same && k < names.size(); ++k) {
        same = fields[k] == names[k];
    }
    return same ? std::string() : std::string("not the header \"") + csvHeader + "\"";
}

// Needs four fields, which the caller has checked. Field 0 is the title, so a column's number is
// also its field's index. A bad figure can leave `work` partly filled.
std::string seriesProblem(const std::vector<std::string>& fields, std::size_t series, MarketTable& work)
{
    if (fields[0] != seriesTitle(static_cast<int>(series))) {
        return "\"" + fields[0] + "\" is not \"" + seriesTitle(static_cast<int>(series)) + "\"";
    }
    for (int column = presentMonth; column <= columnCount; ++column) {
        std::string problem;
        if (!readFigure(fields[static_cast<std::size_t>(column)], tableColumn(work, column)[series], problem)) {
            return problem;
        }
    }
    return {};
}

std::string asOfProblem(const std::vector<std::string>& fields, MarketTable& work)
{
    if (fields[0] != "as_of") {
        return "not \"as_of,DAY,MONTH,YEAR\"";
    }
    std::array<long, 3> date{};
    for (std::size_t k = 0; k < date.size(); ++k) {
        std::string problem;
        // The limits are those of a 16-bit integer, so the casts below lose nothing.
        if (!readWholeNumber(fields[k + 1], -32768, 32767, date[k], problem)) {
            return problem;
        }
    }
    // The fields come as day, month, year, but calendarDate is given the year first.
    if (std::string problem = dateProblem(calendarDate(date[2], date[1], date[0]), {}, {}); !problem.empty()) {
        return "the as-of date " + fields[1] + "," + fields[2] + "," + fields[3] + ": " + problem;
    }
    work.asOfDay = static_cast<std::int16_t>(date[0]);
    work.asOfMonth = static_cast<std::int16_t>(date[1]);
    work.asOfYear = static_cast<std::int16_t>(date[2]);
    return {};
}

} // namespace

// The reader finds each series by its place, so the order here must stay the one it expects.
std::string marketTableCsv(const MarketTable& table)
{
    std::string out = std::string(csvHeader) + "\n";
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        out += csvField(seriesTitle(static_cast<int>(i))) + ',' + figureText(table.presentColumn[i]) + ',' +
               figureText(table.oneMonthBackColumn[i]) + ',' + figureText(table.twoMonthsBackColumn[i]) + '\n';
    }
    out += "as_of," + std::to_string(table.asOfDay) + ',' + std::to_string(table.asOfMonth) + ',' +
           std::to_string(table.asOfYear) + '\n';
    return out;
}

// On failure the table is left as it was and `problem` holds the line and the reason; on success
// `problem` is cleared.
bool readMarketTableCsv(std::string_view text, MarketTable& table, CsvProblem& problem)
{
    std::vector<Record> records;
    if (!splitRecords(text, records, problem)) {
        return false;
    }
    MarketTable work = table;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const Record& record = records[k];
        problem.line = record.line;
        if (k >= csvLineCount) {
            problem.problem = "more lines than the table's " + std::to_string(csvLineCount);
            return false;
        }
        if (k == 0) {
            problem.problem = headerProblem(record.fields);
        } else if (record.fields.size() != 4) {
            problem.problem = "has " + std::to_string(record.fields.size()) + " fields, not 4";
        } else if (k == csvLineCount - 1) {
            problem.problem = asOfProblem(record.fields, work);
        } else {
            // Record 0 is the header, so the record's index is also the series number, starting at
            // 1.
            problem.problem = seriesProblem(record.fields, k, work);
        }
        if (!problem.problem.empty()) {
            return false;
        }
    }
    if (records.size() < csvLineCount) {
        problem.line = records.empty() ? 1 : records.back().line + 1;
        problem.problem = records.empty() ? "empty: no header" : "missing";
        // With just one record short, "missing" and the line number say enough; with more gone,
        // both counts are given.
        if (records.size() < csvLineCount - 1 && !records.empty()) {
            problem.problem = "missing: the table has " + std::to_string(csvLineCount) + " lines, this " +
                              std::to_string(records.size());
        }
        return false;
    }
    table = work;
    problem = {};
    return true;
}
