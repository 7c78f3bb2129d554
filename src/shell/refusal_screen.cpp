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
        std::size_t length = message.size();
        if (length > TextLine::capacity) {
            const std::size_t blank = message.substr(0, TextLine::capacity + 1).rfind(' ');
            length = blank == std::string_view::npos || blank == 0 ? TextLine::capacity : blank;
        }
        placeCursor(con, row++, 0);
        printText(con, TextLine(message.substr(0, length)));
        message.remove_prefix(length);
        while (!message.empty() && message.front() == ' ') {
            message.remove_prefix(1);
        }
    }
    placeCursor(con, static_cast<std::int16_t>(row + 1), 0);
    printText(con, keyLine);
    hideCursor(con);
    waitKey(con);
}
