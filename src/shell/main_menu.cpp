#include "shell/main_menu.h"

#include "calculator/bond_calculator.h"
#include "chart/accuracy_chart.h"
#include "market/editor.h"
#include "market/table_store.h"
#include "models/results_screen.h"
#include "reports/import.h"
#include "shell/program.h"
#include "viewer/document_viewer.h"

namespace {

constexpr const char* labels[6] = {
    "1) Treasury Bond Models",
    "2) Retrieve Bond Model Data",
    "3) Model Accuracy - After Formation",
    "4) Model Accuracy - Original Data Table",
    "5) User Manual",
    "6) Individual Bond Yield to Price Calculator",
};

constexpr const char* title = "Predict the Treasury Bond Yield One Month Ahead";
constexpr const char* noticeFirstLine = "From eight market series over three months";
constexpr const char* noticeSecondLine = "and bonds compared with bills";

constexpr std::uint8_t keyDigitOne = '1';

// Every key the menu reads clicks, Esc included.
void clickKey(Console& con)
{
    soundTone(con, 400, 10);
}

// Asked on the title page, below the entries, when Esc would leave changes
// that a save could not write.
constexpr const char* leaveUnsavedQuestion = " not saved: Esc again leaves without saving";
constexpr std::int16_t leaveUnsavedRow = 17;
constexpr std::int16_t leaveUnsavedColumn = 14;
// Shown there when entry 1 is chosen before entry 2 has read the table,
// until the next key.
constexpr const char* tableFirstHint = "The table is read by entry 2 first: press 2";

void drawTitlePage(Program& p)
{
    Console& con = p.console;
    fillScreen(con, 178, 9);
    setColour(con, 15, 1);
    printLineAt(con, 3, 14, title);
    printLineAt(con, 4, 17, noticeFirstLine);
    printLineAt(con, 5, 24, noticeSecondLine);
    for (std::int16_t i = 1; i <= 6; ++i) {
        placeCursor(con, static_cast<std::int16_t>(8 + i), 13);
        setColour(con, 15, 1);
        printText(con, p.shell.menuLabels[static_cast<std::size_t>(i)]);
        newLine(con);
    }
}

void drawLabel(Program& p)
{
    Console& con = p.console;
    printLineAt(con, static_cast<std::int16_t>(8 + p.shell.menuSelection), 13,
                p.shell.menuLabels[static_cast<std::size_t>(p.shell.menuSelection)]);
}

void showResultsScreen(Program& p)
{
    Console& con = p.console;
    clearScreen(con);
    printLineAt(con, 1, 25, "Treasury Bond Model Results");
    showMarketTable(con, p.table);
    showModelResults(con, p.table);
    hideCursor(con);
    waitKey(con);
}

// Puts the title page's shade back where the hint stood.
void eraseTableFirstHint(Console& con)
{
    TextLine shade;
    for (std::size_t i = 0; i < TextLine(tableFirstHint).size(); ++i) {
        shade.push('\xB2');
    }
    setColour(con, 9, 0);
    printLineAt(con, leaveUnsavedRow, leaveUnsavedColumn, shade);
    setColour(con, 15, 1);
}

// Runs the entry for a digit key; false when the key only clicks.
bool runEntry(Program& p, std::uint8_t code)
{
    switch (code) {
    case '1': // the menu has seen to it that entry 2 read the table first
        showResultsScreen(p);
        return true;
    case '2': {
        p.shell.tableRetrieved = true;
        ReportImport import(p.console, p.files, p.reports);
        runMarketDataEditor(p.console, p.files, p.table, import, p.editor);
        return true;
    }
    case '3':
        showAccuracyChart(p.console);
        return true;
    case '4':
        showDocument(p.console, p.files, p.viewer, '4');
        return true;
    case '5':
        showDocument(p.console, p.files, p.viewer, '5');
        return true;
    case '6':
        runBondCalculator(p.console, p.calculator);
        return true;
    default:
        return false;
    }
}

// Esc on the menu while the table holds changes a save could not write: a
// second Esc leaves without them, any other key (or a stop) does not.
bool leaveWithoutSaving(Program& p)
{
    Console& con = p.console;
    printLineAt(con, leaveUnsavedRow, leaveUnsavedColumn, TextLine(marketFileName).append(leaveUnsavedQuestion));
    hideCursor(con);
    const std::uint8_t code = waitKey(con);
    if (con.stopping) {
        return false;
    }
    clickKey(con);
    return code == keyEscape;
}

} // namespace

int startUp(Program& p)
{
    Console& con = p.console;
    con.printRow = static_cast<std::uint8_t>(p.pc.cursorRow);
    con.printColumn = static_cast<std::uint8_t>(p.pc.cursorColumn);
    for (std::size_t i = 1; i <= 6; ++i) {
        p.shell.menuLabels[i] = TextLine(labels[i - 1]).padTo(49);
    }
    showMainMenu(p);
    return 0;
}

void showMainMenu(Program& p)
{
    Console& con = p.console;
    while (!con.stopping && !con.exited) {
        drawTitlePage(p);
        p.shell.menuSelection = 1;
        bool redraw = false;
        bool hintShown = false;
        while (!redraw) {
            placeCursor(con, static_cast<std::int16_t>(8 + p.shell.menuSelection), 13);
            setColour(con, 15, 3);
            printText(con, p.shell.menuLabels[static_cast<std::size_t>(p.shell.menuSelection)]);
            newLine(con);
            hideCursor(con);
            std::uint8_t code = waitKey(con);
            if (con.stopping) {
                return;
            }
            clickKey(con);
            setColour(con, 15, 1);
            if (code == keyEnter) {
                code = static_cast<std::uint8_t>(keyDigitOne - 1 + p.shell.menuSelection);
            }
            if (hintShown) {
                eraseTableFirstHint(con);
                hintShown = false;
            }
            if (code == keyEscape) {
                if (!p.editor.unsavedChanges || leaveWithoutSaving(p)) {
                    exitProgram(con);
                    return;
                }
                // Back to the menu, drawn again without the question.
                redraw = true;
                continue;
            }
            if (code == keyDigitOne && !p.shell.tableRetrieved) {
                printLineAt(con, leaveUnsavedRow, leaveUnsavedColumn, tableFirstHint);
                hintShown = true;
            } else if (code >= '1' && code <= '6') {
                redraw = runEntry(p, code);
            } else if (code == keyDown) {
                drawLabel(p);
                p.shell.menuSelection =
                    p.shell.menuSelection == 6 ? 1 : static_cast<std::int16_t>(p.shell.menuSelection + 1);
            } else if (code == keyUp) {
                drawLabel(p);
                p.shell.menuSelection =
                    p.shell.menuSelection == 1 ? 6 : static_cast<std::int16_t>(p.shell.menuSelection - 1);
            }
        }
    }
}
