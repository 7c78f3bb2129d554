#include "shell/refusal_screen.h"

namespace {

constexpr std::int16_t firstRow = 10;
constexpr std::int16_t lastRow = 20;
constexpr const char* keyLine = "Press a key";

} // namespace

void showRefusal(Console& con, std::string_view message)
{
    setColour(con, 15, 1);
    clearScreen(con);
    std::int16_t row = firstRow;
    // Cut at the last blank that keeps a line within the screen's width.
    while (!message.empty() && row < lastRow) {
        placeCursor(con, row++, 0);
        printText(con, TextLine(takeWrappedLine(message, TextLine::capacity)));
    }
    placeCursor(con, static_cast<std::int16_t>(row + 1), 0);
    printText(con, keyLine);
    hideCursor(con);
    waitKey(con);
}
