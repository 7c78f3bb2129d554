/*
 * Drives the console functions over a scripted machine: a test queues keys, calls the console,
 * then reads back screen cells, cursor and print position. `con` refers into the fixture's
 * ScriptedProgram, so both show the same state. The print position, printRow and printColumn, is
 * where the next printText lands, and it is checked apart from the machine's own cursor. When the
 * queued keys run out, a wait sets `stopping` and the prompts return instead of asking for ever.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/program_fixture.h"

namespace {

struct ConsoleTest : ::testing::Test {
    ScriptedProgram s;
    // Must stay declared after `s`: members are initialised in order of declaration, and this one
    // is taken from it.
    Console& con = s.con();
};

TEST_F(ConsoleTest, EightyCharactersFromColumnZeroEndAtTheNextRow)
{
    placeCursor(con, 3, 0);
    setColour(con, 15, 1);
    printText(con, TextLine().padTo(80));
    EXPECT_EQ(con.printRow, 4);
    EXPECT_EQ(con.printColumn, 0);
    // An attribute is background * 16 + foreground, here 1 * 16 + 15 = 31.
    EXPECT_EQ(s.attr(3, 79), 31);
    EXPECT_EQ(s.pc().cursorRow, 4);
}

TEST_F(ConsoleTest, PrintingIntoTheLastCellScrollsAtOnce)
{
    placeCursor(con, 0, 0);
    printText(con, "top");
    placeCursor(con, 24, 78);
    // The b fills the last cell, and the scroll comes with it, not with the next character. So the
    // pair is found on row 23, "top" is gone from row 0, and the c printed later starts the fresh
    // bottom row.
    printText(con, "ab");
    EXPECT_EQ(s.text(23, 78, 2), "ab") << "the screen moved up one row";
    EXPECT_EQ(s.text(0, 0, 3), "   ");
    EXPECT_EQ(con.printRow, 24);
    EXPECT_EQ(con.printColumn, 0);
    printText(con, "c");
    EXPECT_EQ(s.text(24, 0, 1), "c");
}

TEST_F(ConsoleTest, NewLineOnTheBottomRowScrollsAndStays)
{
    placeCursor(con, 24, 5);
    printText(con, "x");
    newLine(con);
    EXPECT_EQ(con.printRow, 24);
    EXPECT_EQ(con.printColumn, 0);
    EXPECT_EQ(s.text(23, 5, 1), "x");
    // Above the bottom row a new line only moves the print position; nothing scrolls.
    placeCursor(con, 10, 7);
    newLine(con);
    EXPECT_EQ(con.printRow, 11);
    EXPECT_EQ(s.text(10, 0, 1), " ");
}

TEST_F(ConsoleTest, ControlCodesArePrintedAsGlyphs)
{
    placeCursor(con, 2, 0);
    // printText stores bell, line feed and carriage return as cells, one column each. The same 7
    // sent through teletype beeps instead, as EveryToneReachesTheFrontEnd shows.
    printText(con, TextLine("\x07\x0a\x0d"));
    EXPECT_EQ(s.pc().characterAt(2, 0), 7);
    EXPECT_EQ(s.pc().characterAt(2, 1), 10);
    EXPECT_EQ(s.pc().characterAt(2, 2), 13);
    EXPECT_EQ(con.printColumn, 3);
}

TEST_F(ConsoleTest, FillScreenWritesPastTheVisiblePage)
{
    fillScreen(con, 178, 9);
    // A cell is a character byte and an attribute byte, so byte 12800 starts cell 6400, the
    // 6401st. The visible page is only 80 * 25 = 2000 cells.
    EXPECT_EQ(s.pc().video[12800], 178);
    EXPECT_EQ(s.pc().video[12801], 9);
    EXPECT_NE(s.pc().video[12802], 178) << "6401 cells and no more";
    clearScreen(con);
    EXPECT_EQ(s.pc().characterAt(24, 79), ' ');
    // The clear does not take over the 9 that fillScreen was given.
    EXPECT_EQ(s.attr(24, 79), 31);
}

TEST_F(ConsoleTest, HideCursorPutsItBelowTheScreenAndKeepsThePrintPosition)
{
    placeCursor(con, 5, 6);
    hideCursor(con);
    EXPECT_TRUE(s.pc().cursorHidden());
    EXPECT_EQ(con.printRow, 5);
    EXPECT_EQ(con.printColumn, 6);
}

TEST_F(ConsoleTest, WaitKeyGivesScanCodesForKeysWithoutACharacter)
{
    // Scan codes and characters share one range of results: Up and H both give 72, Down and P both
    // 80. A caller of waitKey cannot tell them apart.
    s.keys.press(scan::up).type("H").press(scan::down).type("P").press(scan::pageUp).press(scan::pageDown).type("\x1b");
    const std::uint8_t expected[] = {72, 72, 80, 80, 73, 81, 27};
    for (std::uint8_t code : expected) {
        EXPECT_EQ(waitKey(con), code);
    }
    // A typed Escape leaves `stopping` false; the Escape returned once the keys run out sets it,
    // and that is how the two differ.
    EXPECT_FALSE(con.stopping);
    EXPECT_EQ(waitKey(con), keyEscape) << "out of keys";
    EXPECT_TRUE(con.stopping);
}

TEST_F(ConsoleTest, SoundToneWithoutAHalfPeriodIsSilent)
{
    soundTone(con, 0, 10);
    soundTone(con, -3, 10);
    EXPECT_EQ(s.pc().toneCount, 0u);
    soundTone(con, 400, 20);
    ASSERT_EQ(s.keys.tones.size(), 1u);
    EXPECT_EQ(s.keys.tones[0].cycles, 20);
}

// The bell character and the full line buffer beep through the same path as
// the clicks: the front end hears every tone the machine counts.
TEST_F(ConsoleTest, EveryToneReachesTheFrontEnd)
{
    soundTone(con, 400, 10);
    teletype(s.pc(), 7);
    // The line holds 79 characters, so the 80th x is refused with a beep, the third tone of this
    // test, and Enter then ends the line.
    s.keys.type(std::string(80, 'x') + "\r");
    readBufferedLine(con);
    EXPECT_EQ(s.pc().toneCount, 3u);
    ASSERT_EQ(s.keys.tones.size(), s.pc().toneCount);
    EXPECT_EQ(s.keys.tones.back().cycles, s.pc().lastTone.cycles);
    // The click is a click; the other two are the machine's beep.
    EXPECT_FALSE(s.keys.tones[0].beep);
    EXPECT_TRUE(s.keys.tones[1].beep);
    EXPECT_TRUE(s.keys.tones[2].beep);
}

TEST(PromptIntegerCheck, AcceptsAndRefusesTypedLines)
{
    struct Case {
        const char* line;
        bool accepted;
        std::int16_t value;
    };
    // The range is symmetric: -32768 would fit the type but is refused like 32768. A lone minus
    // counts as 0. The colon follows 9 in ASCII, so "1:" catches a digit check that reaches one
    // too far.
    const Case cases[] = {
        {"32767", true, 32767}, {"-32767", true, -32767}, {"0", true, 0},     {"-", true, 0},
        {"-00012", true, -12},  {"7", true, 7},           {"00001", true, 1}, {"32768", false, 0},
        {"-32768", false, 0},   {"123456", false, 0},     {"", false, 0},     {" 1", false, 0},
        {"+1", false, 0},       {"1:", false, 0},         {"1-", false, 0},   {"--1", false, 0},
        {"99999", false, 0},    {"-1234567", false, 0},   {"1.5", false, 0},
    };
    for (const auto& c : cases) {
        // No case expects -999, so an accepted line that left the value unset would show.
        std::int16_t value = -999;
        EXPECT_EQ(parsePromptInteger(c.line, value), c.accepted) << '"' << c.line << '"';
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << '"' << c.line << '"';
        }
    }
}

TEST_F(ConsoleTest, PromptIntegerAsksAgainOnTheNextRowWithoutAMessage)
{
    // 32768 is one past the range. The second line goes from 12x to 12, 1 and 13: the x is taken
    // in while typing, since a line is judged only at Enter.
    s.keys.type("32768\r12x\b\b3\r");
    placeCursor(con, 19, 0);
    EXPECT_EQ(promptInteger(con), 13);
    EXPECT_EQ(s.row(19).substr(0, 7), "?32768 ");
    EXPECT_EQ(s.row(20).substr(0, 4), "?13 ") << "Backspace removed x and 2";
    EXPECT_EQ(con.printRow, 21);
    EXPECT_EQ(con.printColumn, 0);
}

TEST_F(ConsoleTest, PromptDecimalRefusesAnEmptyLine)
{
    s.keys.type("\r1.5\r");
    placeCursor(con, 20, 0);
    Decimal value = fromStored(42);
    promptDecimal(con, value);
    // 1.5 in hundred-thousandths; the 42 from before the prompt is replaced.
    EXPECT_EQ(value.stored, 150000);
    EXPECT_EQ(s.row(20).substr(0, 2), "? ");
    EXPECT_EQ(s.row(21).substr(0, 5), "?1.5 ");
    EXPECT_EQ(con.printRow, 22);
    EXPECT_EQ(s.p().errorStatus, 0);
}

TEST_F(ConsoleTest, LineInputHoldsAtMost79Characters)
{
    s.keys.type(std::string(85, '7') + "\r");
    placeCursor(con, 10, 0);
    // The prompt takes column 0, so the 79 characters held fill the row up to column 79. The other
    // 6 of the 85 typed are dropped.
    teletype(s.pc(), '?');
    const TextLine line = readBufferedLine(con);
    EXPECT_EQ(line.size(), 79u);
    EXPECT_EQ(s.pc().cursorColumn, 0) << "Enter returns to column 0";
}

TEST_F(ConsoleTest, PromptsGiveUpWhenNoKeyWillCome)
{
    s.keys.type("12");
    placeCursor(con, 10, 0);
    // The 12 was never ended by Enter, so it is discarded and the result is 0. promptDecimal below
    // leaves its value as it was.
    EXPECT_EQ(promptInteger(con), 0);
    EXPECT_TRUE(con.stopping);
    Decimal value = fromStored(5);
    promptDecimal(con, value);
    EXPECT_EQ(value.stored, 5);
}

TEST(LineInput, OpenOnlyWhileALineIsRead)
{
    // What the front end sees at each key wait: a paste may be typed only
    // while a line is read, and not after it, even when it ends early.
    struct Recorder : FrontEnd {
        std::string keys;
        std::string seen;
        bool awaitKey(PcModel& pc) override
        {
            // Noted before the key is handed over, so `seen` gets one mark for each wait, even for
            // one that finds no key.
            seen += pc.lineInputOpen ? 'o' : '-';
            if (keys.empty()) {
                return false;
            }
            pushKey(pc, Keystroke{static_cast<std::uint8_t>(keys[0]), 0});
            keys.erase(0, 1);
            return true;
        }
    } front;
    auto pc = std::make_unique<PcModel>();
    Console con;
    con.pc = pc.get();
    con.frontEnd = &front;
    front.keys = "1\rx";
    readBufferedLine(con);
    EXPECT_FALSE(pc->lineInputOpen);
    waitKey(con);
    // Two waits inside the line, for 1 and Enter, then waitKey's own wait for x with the line
    // closed.
    EXPECT_EQ(front.seen, "oo-");
    front.keys.clear();
    readBufferedLine(con); // no key will come
    EXPECT_FALSE(pc->lineInputOpen);
}

TEST_F(ConsoleTest, ScreenModesResetThePrintPosition)
{
    placeCursor(con, 7, 7);
    setScreenMode(con, VideoMode::graphics640x350);
    EXPECT_EQ(s.pc().mode, VideoMode::graphics640x350);
    EXPECT_EQ(con.printRow, 0);
    placeCursor(con, 16, 5);
    setColour(con, 15, 1);
    printText(con, "Total");
    EXPECT_EQ(s.text(16, 5, 5), "Total") << "text lands in the character layer";
    // Graphics mode keeps one colour for each character cell, at row * 80 + column. It is the
    // foreground alone, 15, where text mode would hold 31.
    EXPECT_EQ(s.pc().graphicsColours[16 * 80 + 5], 15);
    setScreenMode(con, VideoMode::text80x25);
    EXPECT_EQ(s.pc().mode, VideoMode::text80x25);
    EXPECT_EQ(con.printColumn, 0);
}

TEST_F(ConsoleTest, ExitProgramClearsToLightGreyAndHomes)
{
    // Leaves attribute 31 on the screen, so the 7 found below can only come from exitProgram.
    clearScreen(con);
    placeCursor(con, 12, 40);
    exitProgram(con);
    EXPECT_TRUE(con.exited);
    EXPECT_EQ(s.attr(24, 79), 7);
    EXPECT_EQ(s.pc().cursorRow, 0);
    EXPECT_EQ(s.pc().cursorColumn, 0);
}

TEST_F(ConsoleTest, TwoPlaceDisplayForms)
{
    placeCursor(con, 5, 20);
    // The calculator form prints at the cursor, here 8.13 with two blanks in front, and then ends
    // the line.
    showTwoPlaces(con, fromStored(813000), TwoPlaceForm::calculator);
    EXPECT_EQ(s.text(5, 20, 6), "  8.13");
    EXPECT_EQ(con.printRow, 6);
    EXPECT_EQ(con.printColumn, 0);
    placeCursor(con, 6, 3);
    // The table form ignores the cursor's column 3 and cuts 7.14214 to two places. A minus sign,
    // as in -1.25 below, takes column 50 itself.
    showTwoPlaces(con, fromStored(714214), TwoPlaceForm::table);
    EXPECT_EQ(s.text(6, 50, 5), "7.14 ") << "table form at column 50";
    EXPECT_EQ(s.text(6, 3, 1), " ");
    placeCursor(con, 7, 0);
    showTwoPlaces(con, fromStored(-125000), TwoPlaceForm::table);
    EXPECT_EQ(s.text(7, 50, 5), "-1.25");
}

} // namespace
