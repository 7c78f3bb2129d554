#pragma once
// The console: where every screen draws text, reads keys and clicks the
// speaker. Each operation works on the machine model and on the console's own
// state (print position, colour), exactly as the screens expect.

#include <cstdint>

#include "common/text_line.h"
#include "decimal/decimal.h"
#include "decimal/whole_number.h"
#include "frontend/front_end.h"
#include "pc/pc_model.h"

struct Console {
    // The machine drawn on, the front end asked for keys, and the program's
    // status byte: all three belong to the program and must outlive the
    // console (Program holds them side by side).
    PcModel* pc = nullptr;
    FrontEnd* frontEnd = nullptr;
    std::uint8_t* errorStatus = nullptr;

    std::uint8_t printRow = 0;
    std::uint8_t printColumn = 0;
    std::uint8_t attribute = 7;

    // Set once no key will ever come again (input closed, a stop signal, the
    // end of a test script). From then on waitKey returns Esc at once, the
    // prompts give up, and every screen unwinds to the end without acting.
    bool stopping = false;
    // Set by exitProgram: the program has ended its run normally.
    bool exited = false;
};

// What waitKey returns for the keys the screens act on: the character where
// the key has one, its scan code otherwise.
constexpr std::uint8_t keyEnter = 13;
constexpr std::uint8_t keyEscape = 27;
constexpr std::uint8_t keyUp = scan::up;
constexpr std::uint8_t keyDown = scan::down;
constexpr std::uint8_t keyPageUp = scan::pageUp;
constexpr std::uint8_t keyPageDown = scan::pageDown;
constexpr std::uint8_t keyHome = scan::home;
constexpr std::uint8_t keyEnd = scan::end;

// The two shapes of the two-place display.
enum class TwoPlaceForm {
    table,      // at column 50 of the print row
    calculator, // where the print position is, with the calculator's blanks
};

void placeCursor(Console& con, std::int16_t row, std::int16_t column);
void setColour(Console& con, std::int16_t foreground, std::int16_t background);
void printText(Console& con, const TextLine& text);
void newLine(Console& con);
// placeCursor, printText and newLine: one line of a screen at its place.
void printLineAt(Console& con, std::int16_t row, std::int16_t column, const TextLine& text);
// The key's character, or its scan code when it has none. No echo.
std::uint8_t waitKey(Console& con);
void soundTone(Console& con, std::int16_t halfPeriod, std::int16_t cycles);
void fillScreen(Console& con, std::uint8_t character, std::uint8_t attribute);
void clearScreen(Console& con);
void hideCursor(Console& con);
void writeVideoByte(Console& con, std::int32_t offset, std::uint8_t value);
std::int16_t promptInteger(Console& con);
void promptDecimal(Console& con, Decimal& destination);
// Text 80x25 or graphics 640x350; either starts blank with the print
// position at the top left.
void setScreenMode(Console& con, VideoMode mode);
void exitProgram(Console& con);
// Prints a Decimal with two places in the given form, then a new line.
void showTwoPlaces(Console& con, Decimal value, TwoPlaceForm form);

// Reads one line through the machine's buffered input: at most 79
// characters, echoed, Backspace edits, Enter returns the cursor to column 0
// of the same row. Typed-ahead keys are discarded first.
TextLine readBufferedLine(Console& con);
