#include "market/editor.h"

#include "market/market_file.h"
#include "reports/import.h"
#include "shell/program.h"

namespace {

constexpr const char* commandLine = "Enter (d)ay (m)onth (y)ear (r)ight (h)oltfill (l)eftholt";
constexpr const char* columnPrompt = "Enter Column to change 1-3 ";
constexpr const char* rowPrompt = "Enter Row to change 1-8    ";
constexpr std::int16_t editorClickHalfPeriod = 400;
constexpr std::int16_t editorClickCycles = 20;

TextLine headerLine()
{
    TextLine line("Title");
    line.padTo(31).append(TextLine("   Present").padTo(19)).append(TextLine("  -1 Month").padTo(19));
    return line.append(" -2 Months");
}

TextLine seriesLine(const MarketTable& table, std::size_t series)
{
    return TextLine(table.seriesTitles[series])
        .append(decimalToText(table.presentColumn[series]))
        .append(decimalToText(table.oneMonthBackColumn[series]))
        .append(decimalToText(table.twoMonthsBackColumn[series]));
}

void printLine(Console& con, const TextLine& text)
{
    printText(con, text);
    newLine(con);
}

// The header and the eight series lines from the print position on.
void printTableLines(Program& program)
{
    printLine(program.console, headerLine());
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        printLine(program.console, seriesLine(program.table, i));
    }
}

void drawEditor(Program& program)
{
    Console& con = program.console;
    const MarketTable& table = program.table;
    clearScreen(con);
    placeCursor(con, 4, 0);
    printLine(con, TextLine("day   ").append(integerText(table.asOfDay)));
    printLine(con, TextLine("month ").append(integerText(table.asOfMonth)));
    printLine(con, TextLine("year  ").append(integerText(table.asOfYear)));
    printTableLines(program);
    printLine(con, TextLine());
    printLine(con, commandLine);
    printText(con, columnPrompt);
}

// The key after a prompt: next line, then the editor's click.
std::uint8_t readCommandKey(Console& con)
{
    const std::uint8_t code = waitKey(con);
    if (con.stopping) {
        return code;
    }
    newLine(con);
    soundTone(con, editorClickHalfPeriod, editorClickCycles);
    return code;
}

// Types a whole number into a date field; a stop leaves it as it was.
void promptDateField(Console& con, std::int16_t& field)
{
    const std::int16_t value = promptInteger(con);
    if (!con.stopping) {
        field = value;
    }
}

void runLeftholt(Program& program)
{
    program.reports.importMode = TextLine("l");
    importReports(program, ImportMode::leftholt);
    program.reports.importMode.clear();
}

void rotateColumnsRight(MarketTable& table)
{
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        const Decimal temporary = table.twoMonthsBackColumn[i];
        table.twoMonthsBackColumn[i] = table.oneMonthBackColumn[i];
        table.oneMonthBackColumn[i] = table.presentColumn[i];
        table.presentColumn[i] = temporary;
    }
}

enum class Outcome { redraw, leave };

// Column chosen: the row prompt, then the value. Esc leaves (and saves).
Outcome editCell(Program& program, int column)
{
    Console& con = program.console;
    printText(con, rowPrompt);
    const std::uint8_t code = readCommandKey(con);
    if (con.stopping || code == keyEscape) {
        return Outcome::leave;
    }
    if (code < '1' || code > '8') {
        return Outcome::redraw;
    }
    Decimal work{};
    promptDecimal(con, work);
    if (con.stopping) {
        return Outcome::leave;
    }
    tableColumn(program.table, column)[static_cast<std::size_t>(code - '0')] = work;
    return Outcome::redraw;
}

Outcome dispatch(Program& program, std::uint8_t code)
{
    Console& con = program.console;
    MarketTable& table = program.table;
    switch (code) {
    case keyEscape:
        return Outcome::leave;
    case 'm':
        promptDateField(con, table.asOfMonth);
        break;
    case 'd':
        promptDateField(con, table.asOfDay);
        break;
    case 'y':
        promptDateField(con, table.asOfYear);
        break;
    case 'h':
        importReports(program, ImportMode::holtfill);
        break;
    case 'l':
        runLeftholt(program);
        break;
    case 'r':
        rotateColumnsRight(table);
        break;
    case '1':
    case '2':
    case '3':
        return editCell(program, code - '0');
    default:
        break;
    }
    return con.stopping ? Outcome::leave : Outcome::redraw;
}

} // namespace

void runMarketDataEditor(Program& program)
{
    Console& con = program.console;
    loadMarketTable(program.files, program.table);
    while (!con.stopping && !con.exited) {
        drawEditor(program);
        const std::uint8_t code = readCommandKey(con);
        if (con.stopping) {
            return;
        }
        if (dispatch(program, code) == Outcome::leave) {
            // A stop is no request to leave: only a real Esc saves.
            if (!con.stopping) {
                saveMarketTable(program.files, program.table);
            }
            return;
        }
    }
}

void showMarketTable(Program& program)
{
    placeCursor(program.console, 3, 0);
    printTableLines(program);
}
