#include "market/editor.h"

#include <string>
#include <string_view>

#include "market/table_rows.h"
#include "market/table_store.h"

namespace {

constexpr const char* commandLine = "Enter (d)ay (m)onth (y)ear (r)ight (h)oltfill (l)eftholt";
constexpr const char* columnPrompt = "Enter Column to change 1-3 ";
constexpr const char* rowPrompt = "Enter Row to change 1-8    ";
constexpr std::int16_t editorClickHalfPeriod = 400;
constexpr std::int16_t editorClickCycles = 20;
// The row between the table and the command line, empty on every editor
// screen.
constexpr std::int16_t saveFailureRow = 16;

void printLine(Console& con, const TextLine& text)
{
    printText(con, text);
    newLine(con);
}

// The header and the eight series lines from the print position on.
void printTableLines(Console& con, const MarketTable& table)
{
    printLine(con, tableHeaderRow());
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        printLine(con, tableSeriesRow(table, i));
    }
}

// Row 16 while pbond.dat could not be read: that it is kept as it is. It
// keeps within 79 columns, or the command line below would move down a row;
// a long reason gets the short ending.
TextLine unreadableNotice(const EditorState& state)
{
    constexpr std::string_view ending = " - kept unless you change the table";
    constexpr std::string_view shortEnding = " - kept unless changed";
    TextLine notice(marketFileName);
    notice.append(" cannot be read: ").append(state.unreadableReason);
    return notice.append(notice.size() + ending.size() < TextLine::capacity ? ending : shortEnding);
}

void drawEditor(Console& con, const MarketTable& table, const EditorState& state)
{
    clearScreen(con);
    showEditorTable(con, table);
    printLine(con, state.tableUnreadable ? unreadableNotice(state) : TextLine());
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

// What the editor works on.
struct Editing {
    Console& con;
    FileChannel& files;
    MarketTable& table;
    TableImport& import;
};

// Column chosen: the row prompt, then the value. Esc leaves (and saves).
Outcome editCell(Console& con, MarketTable& table, int column)
{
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
    tableColumn(table, column)[static_cast<std::size_t>(code - '0')] = work;
    return Outcome::redraw;
}

Outcome dispatch(const Editing& e, std::uint8_t code)
{
    Console& con = e.con;
    MarketTable& table = e.table;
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
        e.import.importInto(table, ImportMode::holtfill);
        break;
    case 'l':
        e.import.importInto(table, ImportMode::leftholt);
        break;
    case 's':
        e.import.importInto(table, ImportMode::series);
        break;
    case 'r':
        rotateColumnsRight(table);
        break;
    case '1':
    case '2':
    case '3':
        return editCell(con, table, code - '0');
    default:
        break;
    }
    return con.stopping ? Outcome::leave : Outcome::redraw;
}

bool sameFigures(const MarketTable& a, const MarketTable& b)
{
    if (a.asOfDay != b.asOfDay || a.asOfMonth != b.asOfMonth || a.asOfYear != b.asOfYear) {
        return false;
    }
    for (int column = presentMonth; column <= columnCount; ++column) {
        if (tableColumn(a, column) != tableColumn(b, column)) {
            return false;
        }
    }
    return true;
}

// Asked on row 16 before a table that was changed goes over a pbond.dat
// that could not be read: y saves, any other key keeps the edits unsaved.
bool overwriteConfirmed(Console& con)
{
    TextLine question(marketFileName);
    question.append(" cannot be read: y saves over it, other keys keep it");
    placeCursor(con, saveFailureRow, 0);
    printText(con, question.padTo(TextLine::capacity));
    hideCursor(con);
    const std::uint8_t code = waitKey(con);
    if (con.stopping) {
        return false;
    }
    soundTone(con, editorClickHalfPeriod, editorClickCycles);
    return code == 'y';
}

// Saves the table. When that fails, one row says so and why, and the edits
// stay marked as unsaved until a save works; a save whose bytes are in the
// file but whose flush failed says that instead.
void saveOrTellWhy(Console& con, FileChannel& files, const MarketTable& table, EditorState& state)
{
    state.unsavedChanges = !saveMarketTable(files, table);
    TextLine message(marketFileName);
    if (!state.unsavedChanges) {
        state.tableUnreadable = false;
        if (files.lastSave.result != ReplaceResult::notDurable) {
            return;
        }
        // The table is in the file; a late flush failed, so say only that.
        message.append(" saved but may not be on disk yet: ").append(saveFailureReason(files)).append(" - press a key");
    } else {
        message.append(" not saved: ").append(saveFailureReason(files)).append(" - edits kept, press a key");
    }
    placeCursor(con, saveFailureRow, 0);
    printText(con, message.padTo(TextLine::capacity));
    hideCursor(con);
    waitKey(con);
}

} // namespace

void runMarketDataEditor(Console& con, FileChannel& files, MarketTable& table, TableImport& import, EditorState& state)
{
    const Editing editing{con, files, table, import};
    // Reading the file again would throw away what a failed save kept.
    if (!state.unsavedChanges) {
        const TableLoad load = loadMarketTable(files, table);
        state.tableUnreadable = load.fault == TableFault::unreadable || load.fault == TableFault::wrongSize;
        if (state.tableUnreadable) {
            state.unreadableReason = tableLoadReason(load);
        }
    }
    const MarketTable asEntered = table;
    while (!con.stopping && !con.exited) {
        drawEditor(con, table, state);
        const std::uint8_t code = readCommandKey(con);
        if (con.stopping) {
            return;
        }
        if (dispatch(editing, code) == Outcome::leave) {
            // A stop is no request to leave: only a real Esc saves. A file
            // that could not be read is kept unless the table was changed
            // and the user says so.
            if (con.stopping) {
                return;
            }
            if (state.tableUnreadable) {
                if (!state.unsavedChanges && sameFigures(table, asEntered)) {
                    return;
                }
                if (!overwriteConfirmed(con)) {
                    state.unsavedChanges = !con.stopping;
                    return;
                }
            }
            saveOrTellWhy(con, files, table, state);
            return;
        }
    }
}

void showEditorTable(Console& con, const MarketTable& table)
{
    placeCursor(con, 4, 0);
    for (const TextLine& row : editorTableRows(table)) {
        printLine(con, row);
    }
}

void showMarketTable(Console& con, const MarketTable& table)
{
    placeCursor(con, 3, 0);
    printTableLines(con, table);
}
