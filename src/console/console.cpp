/*
 * Draws text, reads keys and runs the number prompts on the machine model. Two positions are in
 * play: the console's print position and the model's visible cursor. printText moves both, but
 * teletype moves only the cursor, so newLine adjusts the print position by hand and the prompts
 * copy the cursor back before they return. Keys come through awaitKeystroke, which sets `stopping`
 * once the front end can give no more; callers then unwind.
 */
#include "console/console.h"

#include "decimal/two_places.h"

namespace {

constexpr std::size_t lineBufferCharacters = 79;

void moveVisibleCursorToPrintPosition(Console& con)
{
    setCursor(*con.pc, con.printRow, con.printColumn);
}

void printPositionFromCursor(Console& con)
{
    con.printRow = static_cast<std::uint8_t>(con.pc->cursorRow);
    con.printColumn = static_cast<std::uint8_t>(con.pc->cursorColumn);
}

// Waits until a key is queued; false when none will ever come.
bool awaitKeystroke(Console& con)
{
    // The queue is checked first and again after each wait, so keys already queued are still
    // handed out after `stopping` is set.
    while (!keyWaiting(*con.pc)) {
        if (con.stopping || con.frontEnd == nullptr || !con.frontEnd->awaitKey(*con.pc)) {
            con.stopping = true;
            return false;
        }
    }
    return true;
}

} // namespace

void placeCursor(Console& con, std::int16_t row, std::int16_t column)
{
    // Only the low byte is kept: 256 becomes 0 and -1 becomes 255.
    con.printRow = static_cast<std::uint8_t>(row & 0xFF);
    con.printColumn = static_cast<std::uint8_t>(column & 0xFF);
    moveVisibleCursorToPrintPosition(con);
}

void setColour(Console& con, std::int16_t foreground, std::int16_t background)
{
    // Foreground in the low four bits, background in the high four: 15 on 1 gives 15 + 16 = 31.
    con.attribute = static_cast<std::uint8_t>((foreground & 15) | ((background & 15) * 16));
}

void printText(Console& con, const TextLine& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        setCursor(*con.pc, con.printRow, con.printColumn);
        writeCharacterAttribute(*con.pc, text.at(i), con.attribute);
        if (++con.printColumn >= PcModel::columns) {
            con.printColumn = 0;
            ++con.printRow;
        }
        // Filling the last cell of row 24 comes here at once, before any further character: the
        // line feed is sent from the bottom row and printing goes on there.
        if (con.printRow >= 25) {
            setCursor(*con.pc, 24, con.pc->cursorColumn);
            teletype(*con.pc, 13);
            teletype(*con.pc, 10);
            con.printRow = 24;
        }
        moveVisibleCursorToPrintPosition(con);
    }
}

void newLine(Console& con)
{
    teletype(*con.pc, 13);
    teletype(*con.pc, 10);
    con.printColumn = 0;
    if (con.printRow < 24) {
        ++con.printRow;
    }
}

void printLineAt(Console& con, std::int16_t row, std::int16_t column, const TextLine& text)
{
    placeCursor(con, row, column);
    printText(con, text);
    newLine(con);
}

std::uint8_t waitKey(Console& con)
{
    if (!awaitKeystroke(con)) {
        return keyEscape;
    }
    const Keystroke key = takeKey(*con.pc);
    return key.character != 0 ? key.character : key.scanCode;
}

void soundTone(Console& con, std::int16_t halfPeriod, std::int16_t cycles)
{
    if (halfPeriod <= 0) {
        return;
    }
    requestTone(*con.pc, halfPeriod, cycles);
}

void fillScreen(Console& con, std::uint8_t character, std::uint8_t attribute)
{
    // Even offsets hold characters and odd ones attributes. An 80x25 page takes 4000 bytes, so the
    // fill runs well past it.
    for (std::int32_t offset = 0; offset <= 12800; offset += 2) {
        writeVideoByte(con, offset, character);
        writeVideoByte(con, offset + 1, attribute);
    }
}

void clearScreen(Console& con)
{
    fillScreen(con, 32, 31);
}

void hideCursor(Console& con)
{
    // Row 26 is below the last row, 24. The print position is untouched, so the next printText
    // brings the cursor back.
    setCursor(*con.pc, 26, 0);
}

void writeVideoByte(Console& con, std::int32_t offset, std::uint8_t value)
{
    // A negative offset would turn into a huge one in the cast.
    if (offset >= 0) {
        writeVideo(*con.pc, static_cast<std::size_t>(offset), value);
    }
}

TextLine readBufferedLine(Console& con)
{
    PcModel& pc = *con.pc;
    flushKeys(pc);
    // The destructor clears lineInputOpen on both ways out, Enter or no more keys.
    struct LineInput {
        PcModel& pc;
        explicit LineInput(PcModel& model) : pc(model) { pc.lineInputOpen = true; }
        ~LineInput() { pc.lineInputOpen = false; }
        LineInput(const LineInput&) = delete;
        LineInput& operator=(const LineInput&) = delete;
    } open(pc);
    TextLine line;
    while (awaitKeystroke(con)) {
        const Keystroke key = takeKey(pc);
        const std::uint8_t c = key.character;
        if (c == 13) {
            teletype(pc, 13);
            return line;
        }
        if (c == 8) {
            if (!line.empty()) {
                line = line.slice(0, line.size() - 1);
                // Step back, blank the character, step back again. An empty line skips this, so
                // the prompt's "?" stays.
                teletype(pc, 8);
                teletype(pc, ' ');
                teletype(pc, 8);
            }
        } else if (c >= 32 && c != 127) {
            // The 79th character is stored; an 80th only beeps.
            if (line.size() < lineBufferCharacters) {
                line.push(static_cast<char>(c));
                teletype(pc, c);
            } else {
                requestBeep(pc); // the buffer is full
            }
        }
    }
    // The keys ran out: this line is unfinished, so the prompts test `stopping` before parsing it.
    return line;
}

std::int16_t promptInteger(Console& con)
{
    for (;;) {
        teletype(*con.pc, '?');
        const TextLine line = readBufferedLine(con);
        // Enter echoed only the carriage return; this adds the line feed.
        teletype(*con.pc, 10);
        if (con.stopping) {
            printPositionFromCursor(con);
            // Callers tell this 0 from a typed one by `stopping`.
            return 0;
        }
        std::int16_t value = 0;
        if (parsePromptInteger(line, value)) {
            printPositionFromCursor(con);
            return value;
        }
    }
}

void promptDecimal(Console& con, Decimal& destination)
{
    for (;;) {
        teletype(*con.pc, '?');
        const TextLine line = readBufferedLine(con);
        teletype(*con.pc, 10);
        // Giving up leaves the destination as it was.
        if (con.stopping) {
            break;
        }
        // A nonzero status means the text was refused, and the prompt is shown again.
        const Decimal value = decimalFromText(line, *con.errorStatus);
        if (*con.errorStatus == 0) {
            destination = value;
            break;
        }
    }
    printPositionFromCursor(con);
}

void setScreenMode(Console& con, VideoMode mode)
{
    setVideoMode(*con.pc, mode);
    con.printRow = 0;
    con.printColumn = 0;
}

void exitProgram(Console& con)
{
    clearWindow(*con.pc, 7);
    placeCursor(con, 0, 0);
    // Only a flag: control returns to the caller, which has to end the run.
    con.exited = true;
}

void showTwoPlaces(Console& con, Decimal value, TwoPlaceForm form)
{
    if (form == TwoPlaceForm::calculator) {
        printText(con, twoPlaceCalculatorText(value));
    } else {
        placeCursor(con, con.printRow, 50);
        printText(con, twoPlaceText(value));
    }
    newLine(con);
}
