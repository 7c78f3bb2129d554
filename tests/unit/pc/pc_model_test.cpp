/*
 * Drives a model of a PC screen with its key queue and tone requests, and compares the state each
 * call leaves. Many tests put known content in memory, place the cursor, copy the model, make a
 * call and compare with the copy, so that unwanted writes show as well as missing ones. Video
 * memory holds a character and an attribute byte for each text cell; graphics mode uses a pixel
 * plane and a character layer of its own and leaves video memory alone.
 */
#include "pc/pc_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "support/script_front_end.h"

namespace {

constexpr int lastRow = PcModel::rows - 1;
constexpr int lastColumn = PcModel::columns - 1;

// Takes a byte, not a char, so that attributes of 0x80 and above can be given as they are.
std::string repeated(int count, std::uint8_t byte)
{
    return std::string(static_cast<std::size_t>(count), static_cast<char>(byte));
}

// The layer has one entry per cell, unlike the two bytes per cell of video memory: row 4, column 7
// is 4 * 80 + 7 = 327.
std::size_t layerCell(int row, int column)
{
    return static_cast<std::size_t>(row * PcModel::columns + column);
}

// Everything a stray write could land in: the video memory, the mode byte
// right behind it, the pixel plane, the character layer and the cursor.
bool sameMemory(const PcModel& a, const PcModel& b)
{
    // The key queue, the tone count and the revision are left out, so a dropped write may change
    // those without failing a comparison.
    return a.video == b.video && a.mode == b.mode && a.pixels == b.pixels &&
           a.graphicsCharacters == b.graphicsCharacters && a.graphicsColours == b.graphicsColours &&
           a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn;
}

// Every test starts with a model of its own; loops whose cases must not affect one another call
// reset() to get back to that state.
class PcModelTest : public ::testing::Test {
protected:
    PcModel pc;

    std::string row(int r) const { return screenRow(pc, r); }
    std::string attributes(int r) const { return attributeRow(pc, r); }

    // Row r of the text page becomes 80 times 'A' + r in attribute 0x10 + r,
    // so every row can be told apart after a scroll.
    void fillTextRows()
    {
        for (int r = 0; r < PcModel::rows; ++r) {
            for (int c = 0; c < PcModel::columns; ++c) {
                // Each row takes 160 bytes, with the character at the even offset and its
                // attribute right after. Row 24 becomes 'Y' in 0x28.
                const auto offset = static_cast<std::size_t>(160 * r + 2 * c);
                writeVideo(pc, offset, static_cast<std::uint8_t>('A' + r));
                writeVideo(pc, offset + 1, static_cast<std::uint8_t>(0x10 + r));
            }
        }
    }
    void setAttribute(int r, int c, std::uint8_t attribute)
    {
        writeVideo(pc, static_cast<std::size_t>(160 * r + 2 * c + 1), attribute);
    }
    void cursorAt(int r, int c) { setCursor(pc, r, c); }
    void reset() { pc = PcModel{}; }
    void expectCursor(int r, int c) const
    {
        EXPECT_EQ(pc.cursorRow, r);
        EXPECT_EQ(pc.cursorColumn, c);
    }
};

// --- Teletype ------------------------------------------------------------------

TEST_F(PcModelTest, LineFeedOnTheLastRowScrollsTheTextPageUp)
{
    fillTextRows();
    // This cell moves up with its row and, being under the cursor, also supplies the attribute of
    // the new blank row.
    setAttribute(lastRow, 5, 0x4E);
    // Bytes past the visible page get a pattern, one in every 97, so that a scroll that moved or
    // cleared them would show.
    for (std::size_t offset = PcModel::visibleBytes; offset < PcModel::videoBytes; offset += 97) {
        writeVideo(pc, offset, static_cast<std::uint8_t>(offset));
    }
    cursorAt(lastRow, 5);
    const PcModel before = pc;
    teletype(pc, 10);

    for (int r = 0; r < lastRow; ++r) {
        EXPECT_EQ(row(r), repeated(80, static_cast<std::uint8_t>('A' + r + 1))) << "row " << r;
    }
    std::string movedUp = repeated(80, 0x10 + lastRow);
    movedUp[5] = 0x4E;
    EXPECT_EQ(attributes(lastRow - 1), movedUp);
    EXPECT_EQ(row(lastRow), repeated(80, ' '));
    EXPECT_EQ(attributes(lastRow), repeated(80, 0x4E)) << "blanks in the attribute at the cursor, not 7";
    EXPECT_TRUE(std::equal(pc.video.begin() + PcModel::visibleBytes, pc.video.end(),
                           before.video.begin() + PcModel::visibleBytes))
        << "memory past the page is not part of the scroll";
    expectCursor(lastRow, 5);
}

TEST_F(PcModelTest, ScrollFillTakesTheAttributeOfTheCellUnderTheCursor)
{
    // A cursor set past either edge of the bottom row takes the nearest cell.
    const struct {
        int column;
        int attributeColumn;
    } cases[] = {{0, 0}, {40, 40}, {lastColumn, lastColumn}, {PcModel::columns, lastColumn}, {-1, 0}};
    for (const auto& c : cases) {
        reset();
        for (int column = 0; column < PcModel::columns; ++column) {
            // Column n gets attribute n + 1, so the fill tells which column it came from: 80 for a
            // cursor at column 80, taken as 79, and 1 for a cursor at -1.
            setAttribute(lastRow, column, static_cast<std::uint8_t>(column + 1));
        }
        cursorAt(lastRow, c.column);
        teletype(pc, 10);
        EXPECT_EQ(attributes(lastRow), repeated(80, static_cast<std::uint8_t>(c.attributeColumn + 1)))
            << "cursor column " << c.column;
    }
}

// A carriage return changes only the column and a line feed only the row. Backspace stops at
// column 0 instead of going to the row above, and the bell moves nothing, so even at the last cell
// it starts no scroll.
TEST_F(PcModelTest, ControlCodesMoveTheCursorAndWriteNothing)
{
    const struct {
        const char* name;
        std::uint8_t code;
        int row, column;
        int rowAfter, columnAfter;
        unsigned tones;
    } cases[] = {
        {"carriage return", 13, 3, 40, 3, 0, 0},
        {"carriage return at column 0", 13, 3, 0, 3, 0, 0},
        {"line feed", 10, 3, 40, 4, 40, 0},
        {"backspace in the middle", 8, 3, 40, 3, 39, 0},
        {"backspace at column 0", 8, 3, 0, 3, 0, 0},
        {"backspace at column 0 of the last row", 8, lastRow, 0, lastRow, 0, 0},
        {"bell", 7, 3, 40, 3, 40, 1},
        {"bell at the last cell", 7, lastRow, lastColumn, lastRow, lastColumn, 1},
    };
    for (const auto& c : cases) {
        reset();
        fillTextRows();
        cursorAt(c.row, c.column);
        const PcModel before = pc;
        teletype(pc, c.code);
        SCOPED_TRACE(c.name);
        expectCursor(c.rowAfter, c.columnAfter);
        EXPECT_EQ(pc.video, before.video);
        EXPECT_EQ(pc.toneCount, c.tones);
    }
}

TEST_F(PcModelTest, BellRequestsAnAudibleTone)
{
    teletype(pc, 7);
    teletype(pc, 7);
    EXPECT_EQ(pc.toneCount, 2u);
    EXPECT_GT(pc.lastTone.halfPeriod, 0);
    EXPECT_GT(pc.lastTone.cycles, 0);
}

TEST_F(PcModelTest, PrintableCharactersKeepTheCellAttributeAndWrap)
{
    const struct {
        const char* name;
        int row, column;
        int rowAfter, columnAfter;
    } cases[] = {
        {"middle of a row", 2, 3, 2, 4},
        {"column 79 wraps to the next row", 5, lastColumn, 6, 0},
        {"column 79 of row 23", lastRow - 1, lastColumn, lastRow, 0},
    };
    for (const auto& c : cases) {
        reset();
        fillTextRows();
        setAttribute(c.row, c.column, 0x5B);
        cursorAt(c.row, c.column);
        // Differs from the model in the character byte alone, so a change to the 0x5B in the byte
        // after it would fail the comparison.
        PcModel expected = pc;
        expected.video[static_cast<std::size_t>(160 * c.row + 2 * c.column)] = 'x';
        teletype(pc, 'x');
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pc.video, expected.video) << "only the one character changes";
        expectCursor(c.rowAfter, c.columnAfter);
    }
}

// After the last cell the cursor wraps to column 0, the page scrolls and the cursor ends on the
// last row again. The x therefore shows on row 23, and the new blanks take 0x30 from column 0, not
// 0x5B from the cell just written.
TEST_F(PcModelTest, WritingTheLastCellScrollsTheScreen)
{
    fillTextRows();
    setAttribute(lastRow, 0, 0x30); // where the cursor lands after the wrap
    setAttribute(lastRow, lastColumn, 0x5B);
    cursorAt(lastRow, lastColumn);
    teletype(pc, 'x');

    EXPECT_EQ(row(0), repeated(80, 'B'));
    EXPECT_EQ(row(lastRow - 1), repeated(79, 'A' + lastRow) + "x");
    EXPECT_EQ(pc.attributeAt(lastRow - 1, lastColumn), 0x5B);
    EXPECT_EQ(pc.attributeAt(lastRow - 1, 0), 0x30);
    EXPECT_EQ(row(lastRow), repeated(80, ' '));
    EXPECT_EQ(attributes(lastRow), repeated(80, 0x30));
    expectCursor(lastRow, 0);
}

TEST_F(PcModelTest, TeletypeWithTheCursorHiddenWritesNothing)
{
    fillTextRows();
    for (const int column : {0, 40, lastColumn}) {
        // Row 25 is one below the screen and counts as hidden. Neither a character nor a line feed
        // may write, scroll or bring the cursor back into view.
        cursorAt(PcModel::rows, column);
        const PcModel before = pc;
        teletype(pc, 'x');
        teletype(pc, 10);
        EXPECT_EQ(pc.video, before.video) << "column " << column;
        EXPECT_TRUE(pc.cursorHidden()) << "column " << column;
    }
}

// --- Graphics mode -------------------------------------------------------------

TEST_F(PcModelTest, GraphicsLineFeedOnTheLastRowScrollsPixelsAndCharacters)
{
    setVideoMode(pc, VideoMode::graphics640x350);
    // A pattern that differs from one pixel row to the next, so a shift by
    // anything but one band shows.
    for (int y = 0; y < PcModel::pixelHeight; ++y) {
        for (int x = 0; x < PcModel::pixelWidth; ++x) {
            // The colour moves on by 3 from one row to the next, so a shift that is a few rows out
            // gives other colours; the pattern repeats only after 16 rows.
            plotPixel(pc, x, y, static_cast<std::uint8_t>((x + 3 * y) % 16));
        }
    }
    for (int r = 0; r < PcModel::rows; ++r) {
        cursorAt(r, 2 * r);
        // The % 15 + 1 keeps the colour from 1 to 15, since 0 is what an emptied cell holds. Row 1
        // gets 'B' in colour 2 at column 2, which is looked for on row 0 after the scroll.
        writeCharacterAttribute(pc, static_cast<std::uint8_t>('A' + r), static_cast<std::uint8_t>(r % 15 + 1));
    }
    fillTextRows(); // text memory stays as it is in this mode
    const PcModel before = pc;

    cursorAt(lastRow, 10);
    teletype(pc, 10);

    constexpr int band = PcModel::cellPixelHeight;
    int wrongPixels = 0;
    for (int y = 0; y < PcModel::pixelHeight; ++y) {
        for (int x = 0; x < PcModel::pixelWidth; ++x) {
            // Each pixel comes from one text row lower; the bottom band has nothing below it and
            // becomes 0.
            const std::uint8_t expected = y + band < PcModel::pixelHeight ? pixelAt(before, x, y + band) : 0;
            // Counted, so that a wrong shift gives one failure and not one for each of the 640 *
            // 350 pixels.
            wrongPixels += pixelAt(pc, x, y) != expected;
        }
    }
    EXPECT_EQ(wrongPixels, 0);
    for (int r = 0; r < lastRow; ++r) {
        for (int c = 0; c < PcModel::columns; ++c) {
            EXPECT_EQ(pc.graphicsCharacters[layerCell(r, c)], before.graphicsCharacters[layerCell(r + 1, c)])
                << r << "," << c;
            EXPECT_EQ(pc.graphicsColours[layerCell(r, c)], before.graphicsColours[layerCell(r + 1, c)])
                << r << "," << c;
        }
    }
    EXPECT_EQ(pc.graphicsCharacters[layerCell(0, 2)], 'B');
    EXPECT_EQ(pc.graphicsColours[layerCell(0, 2)], 2);
    for (int c = 0; c < PcModel::columns; ++c) {
        EXPECT_EQ(pc.graphicsCharacters[layerCell(lastRow, c)], 0) << "column " << c;
        EXPECT_EQ(pc.graphicsColours[layerCell(lastRow, c)], 0) << "column " << c;
    }
    EXPECT_EQ(pc.video, before.video);
    expectCursor(lastRow, 10);
}

TEST_F(PcModelTest, GraphicsTeletypeWritesTheCharacterLayerOnly)
{
    setVideoMode(pc, VideoMode::graphics640x350);
    fillTextRows();
    cursorAt(4, 7);
    const PcModel before = pc;
    // Teletype is given no attribute, so in this mode the character gets colour 15.
    teletype(pc, 'Q');

    EXPECT_EQ(pc.graphicsCharacters[layerCell(4, 7)], 'Q');
    EXPECT_EQ(pc.graphicsColours[layerCell(4, 7)], 15);
    EXPECT_EQ(pc.video, before.video);
    EXPECT_EQ(pc.pixels, before.pixels);
    expectCursor(4, 8);
}

TEST_F(PcModelTest, CharacterLayerKeepsTheForegroundColour)
{
    setVideoMode(pc, VideoMode::graphics640x350);
    const std::uint8_t attributes[] = {0x07, 0x1F, 0x4E, 0xF0};
    for (const std::uint8_t attribute : attributes) {
        // This call does not advance the cursor, so each round overwrites cell 0. The colour is
        // the low four bits of the attribute: 0x4E gives 14 and 0xF0 gives 0.
        writeCharacterAttribute(pc, 'k', attribute);
        EXPECT_EQ(pc.graphicsCharacters[0], 'k');
        EXPECT_EQ(pc.graphicsColours[0], attribute & 15) << "attribute " << int{attribute};
    }
}

// --- Key queue -----------------------------------------------------------------

Keystroke numberedKey(int n)
{
    // Character and scan code both follow n, so a key out of order shows in either. The tests go
    // up to 46, and 'a' + 46 = 143 still fits a byte.
    return Keystroke{static_cast<std::uint8_t>('a' + n), static_cast<std::uint8_t>(n)};
}

void expectNextKey(PcModel& pc, int n)
{
    // A missing key ends this helper before takeKey is called; the test that called it goes on.
    ASSERT_TRUE(keyWaiting(pc)) << "key " << n;
    const Keystroke key = takeKey(pc);
    EXPECT_EQ(key.character, numberedKey(n).character) << "key " << n;
    EXPECT_EQ(key.scanCode, numberedKey(n).scanCode) << "key " << n;
}

TEST_F(PcModelTest, KeyQueueHoldsSixteenKeysAndRefusesTheNext)
{
    EXPECT_FALSE(keyWaiting(pc));
    for (int n = 0; n < 16; ++n) {
        EXPECT_TRUE(pushKey(pc, numberedKey(n))) << "key " << n;
    }
    EXPECT_FALSE(pushKey(pc, numberedKey(16)));
    for (int n = 0; n < 16; ++n) {
        expectNextKey(pc, n);
    }
    EXPECT_FALSE(keyWaiting(pc)) << "the refused key was not queued";
}

// Ten keys in and six out leave four waiting; twelve more make sixteen, so key 22 is the first to
// be refused.
TEST_F(PcModelTest, KeyQueueKeepsOrderAcrossTheEndOfTheRing)
{
    for (int n = 0; n < 10; ++n) {
        ASSERT_TRUE(pushKey(pc, numberedKey(n)));
    }
    for (int n = 0; n < 6; ++n) {
        expectNextKey(pc, n);
    }
    // Four are waiting at the end of the array; twelve more run past it.
    for (int n = 10; n < 22; ++n) {
        EXPECT_TRUE(pushKey(pc, numberedKey(n))) << "key " << n;
    }
    EXPECT_FALSE(pushKey(pc, numberedKey(22))) << "sixteen are waiting";
    for (int n = 6; n < 22; ++n) {
        expectNextKey(pc, n);
    }
    EXPECT_FALSE(keyWaiting(pc));
}

TEST_F(PcModelTest, FlushKeysEmptiesTheQueue)
{
    for (int n = 0; n < 9; ++n) {
        ASSERT_TRUE(pushKey(pc, numberedKey(n)));
    }
    // Taking one key first means the flush has to work on a queue that is already partly read.
    expectNextKey(pc, 0);
    flushKeys(pc);
    EXPECT_FALSE(keyWaiting(pc));

    // After a flush the full sixteen fit again and nothing stale comes back.
    for (int n = 30; n < 46; ++n) {
        EXPECT_TRUE(pushKey(pc, numberedKey(n))) << "key " << n;
    }
    EXPECT_FALSE(pushKey(pc, numberedKey(46)));
    for (int n = 30; n < 46; ++n) {
        expectNextKey(pc, n);
    }
}

// --- Writes that miss ----------------------------------------------------------

TEST_F(PcModelTest, WriteVideoAtTheLastOffsetLands)
{
    // The highest valid offset: a limit check that is one too strict would drop this write.
    PcModel expected = pc;
    expected.video[PcModel::videoBytes - 1] = 0xAB;
    writeVideo(pc, PcModel::videoBytes - 1, 0xAB);
    EXPECT_TRUE(sameMemory(pc, expected));
}

TEST_F(PcModelTest, WriteVideoPastTheMemoryIsDropped)
{
    fillTextRows();
    // The largest size_t catches a check that adds to the offset before comparing: plus one it
    // wraps to 0 and would look valid.
    for (const std::size_t offset : {PcModel::videoBytes, PcModel::videoBytes + 1, PcModel::videoBytes + 4000,
                                     std::size_t{1} << 20, std::numeric_limits<std::size_t>::max()}) {
        const PcModel before = pc;
        writeVideo(pc, offset, 0x10);
        EXPECT_TRUE(sameMemory(pc, before)) << "offset " << offset;
    }
}

// Row and column must each be checked. Row 0, column 80 has the same cell number as row 1, column
// 0, so a check of the cell number alone would let the write through to the wrong place.
TEST_F(PcModelTest, WriteCharacterAttributeOnlyOnTheScreen)
{
    const struct {
        int row, column;
        bool lands;
    } cases[] = {
        {0, 0, true},
        {lastRow, lastColumn, true},
        {PcModel::rows, 0, false},
        {0, PcModel::columns, false},
        {lastRow, PcModel::columns, false},
        {PcModel::rows, PcModel::columns, false},
        {-1, 0, false},
        {0, -1, false},
        {-1, -1, false},
    };
    for (const VideoMode mode : {VideoMode::text80x25, VideoMode::graphics640x350}) {
        for (const auto& c : cases) {
            reset();
            setVideoMode(pc, mode);
            cursorAt(c.row, c.column);
            const PcModel before = pc;
            writeCharacterAttribute(pc, 'w', 0x2C);
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " cursor " << c.row << "," << c.column);
            if (!c.lands) {
                EXPECT_TRUE(sameMemory(pc, before));
            } else if (mode == VideoMode::text80x25) {
                EXPECT_EQ(pc.characterAt(c.row, c.column), 'w');
                EXPECT_EQ(pc.attributeAt(c.row, c.column), 0x2C);
            } else {
                EXPECT_EQ(pc.graphicsCharacters[layerCell(c.row, c.column)], 'w');
                EXPECT_EQ(pc.video, before.video);
            }
            // Unlike teletype, this write leaves the cursor where it was.
            expectCursor(c.row, c.column);
        }
    }
}

// Some of these points would pass a check of the index alone. Counted row by row, x 640, y 0 is
// index 640, the start of the next row, and x -1, y 350 is 350 * 640 - 1 = 223999, the last pixel.
TEST_F(PcModelTest, PlotPixelOnlyInsideThePlane)
{
    setVideoMode(pc, VideoMode::graphics640x350);
    const struct {
        int x, y;
    } outside[] = {{-1, 0},
                   {0, -1},
                   {PcModel::pixelWidth, 0},
                   {0, PcModel::pixelHeight},
                   {PcModel::pixelWidth, PcModel::pixelHeight - 1},
                   {-1, PcModel::pixelHeight}};
    for (const auto& p : outside) {
        const PcModel before = pc;
        plotPixel(pc, p.x, p.y, 9);
        EXPECT_TRUE(sameMemory(pc, before)) << p.x << "," << p.y;
    }

    plotPixel(pc, 0, 0, 9);
    // Only four bits of the colour are kept: 0x2C = 44 becomes 12.
    plotPixel(pc, PcModel::pixelWidth - 1, PcModel::pixelHeight - 1, 0x2C);
    EXPECT_EQ(pixelAt(pc, 0, 0), 9);
    EXPECT_EQ(pixelAt(pc, PcModel::pixelWidth - 1, PcModel::pixelHeight - 1), 12) << "colours are 0..15";
}

TEST_F(PcModelTest, PlotPixelInTextModeWritesNothing)
{
    const PcModel before = pc;
    plotPixel(pc, 0, 0, 9);
    // The point lies well inside the plane, so it is the mode alone that makes the call do
    // nothing.
    plotPixel(pc, 320, 175, 9);
    EXPECT_TRUE(sameMemory(pc, before));
}

// --- Mode changes and clearing -------------------------------------------------

TEST_F(PcModelTest, TextModeClearsThePageToBlanksInLightGrey)
{
    fillTextRows();
    cursorAt(12, 34);
    // The model is in text mode already; asking for the same mode again must still clear the page
    // and send the cursor to the top left.
    setVideoMode(pc, VideoMode::text80x25);
    for (int r = 0; r < PcModel::rows; ++r) {
        EXPECT_EQ(row(r), repeated(80, ' ')) << "row " << r;
        EXPECT_EQ(attributes(r), repeated(80, 7)) << "row " << r;
    }
    EXPECT_EQ(pc.mode, VideoMode::text80x25);
    expectCursor(0, 0);
}

TEST_F(PcModelTest, GraphicsModeStartsWithAnEmptyPlaneAndLayer)
{
    setVideoMode(pc, VideoMode::graphics640x350);
    clearWindow(pc, 0x4F);
    cursorAt(3, 3);
    writeCharacterAttribute(pc, 'g', 0x0E);
    // Plane and layer both hold something by now, so setting the same mode again has to empty
    // them.
    setVideoMode(pc, VideoMode::graphics640x350);

    EXPECT_EQ(pc.mode, VideoMode::graphics640x350);
    PcModel empty;
    EXPECT_EQ(pc.pixels, empty.pixels);
    EXPECT_EQ(pc.graphicsCharacters, empty.graphicsCharacters);
    EXPECT_EQ(pc.graphicsColours, empty.graphicsColours);
    expectCursor(0, 0);
}

TEST_F(PcModelTest, ClearWindowInTextModeFillsTheAttributeAndKeepsTheCursor)
{
    // Even with attribute 0x00 the cells must hold blanks, not zero bytes.
    const std::uint8_t fills[] = {0x07, 0x1F, 0x70, 0x00};
    for (const std::uint8_t attribute : fills) {
        fillTextRows();
        cursorAt(9, 41);
        clearWindow(pc, attribute);
        for (int r = 0; r < PcModel::rows; ++r) {
            EXPECT_EQ(row(r), repeated(80, ' ')) << "attribute " << int{attribute} << " row " << r;
            EXPECT_EQ(attributes(r), repeated(80, attribute)) << "attribute " << int{attribute} << " row " << r;
        }
        expectCursor(9, 41);
    }
}

TEST_F(PcModelTest, ClearWindowInGraphicsFillsTheBackgroundColour)
{
    const struct {
        std::uint8_t attribute;
        std::uint8_t background;
    } cases[] = {{0x07, 0}, {0x1F, 1}, {0x4E, 4}, {0xF0, 15}};
    // The background is the upper four bits of the attribute: 0x4E gives 4 and 0xF0 gives 15, so
    // the top bit counts as part of the colour.
    setVideoMode(pc, VideoMode::graphics640x350);
    fillTextRows();
    for (const auto& c : cases) {
        // A pixel and a character are put in again each round, because the clear before has
        // removed the last ones.
        plotPixel(pc, 100, 100, 5);
        cursorAt(2, 2);
        writeCharacterAttribute(pc, 'c', 0x0A);
        const PcModel before = pc;
        clearWindow(pc, c.attribute);

        SCOPED_TRACE(testing::Message() << "attribute " << int{c.attribute});
        int wrongPixels = 0;
        for (const std::uint8_t p : pc.pixels) {
            wrongPixels += p != c.background;
        }
        EXPECT_EQ(wrongPixels, 0);
        PcModel empty;
        EXPECT_EQ(pc.graphicsCharacters, empty.graphicsCharacters);
        EXPECT_EQ(pc.graphicsColours, empty.graphicsColours);
        EXPECT_EQ(pc.video, before.video);
    }
}

// --- Redraws -------------------------------------------------------------------

TEST_F(PcModelTest, EveryVisibleChangeBumpsTheRevision)
{
    const struct {
        const char* name;
        std::function<void(PcModel&)> change;
    } cases[] = {
        {"text mode", [](PcModel& m) { setVideoMode(m, VideoMode::text80x25); }},
        {"graphics mode", [](PcModel& m) { setVideoMode(m, VideoMode::graphics640x350); }},
        {"cursor", [](PcModel& m) { setCursor(m, 5, 5); }},
        {"video write", [](PcModel& m) { writeVideo(m, 0, 'v'); }},
        {"character and attribute", [](PcModel& m) { writeCharacterAttribute(m, 'c', 0x1F); }},
        {"teletype character", [](PcModel& m) { teletype(m, 't'); }},
        {"teletype carriage return", [](PcModel& m) { teletype(m, 13); }},
        {"teletype line feed", [](PcModel& m) { teletype(m, 10); }},
        {"teletype backspace", [](PcModel& m) { teletype(m, 8); }},
        {"clear window", [](PcModel& m) { clearWindow(m, 0x1F); }},
        {"scroll", [](PcModel& m) { scrollUp(m, 7); }},
    };
    for (const auto& c : cases) {
        reset();
        // Starting away from column 0 gives carriage return and backspace a real move to make.
        cursorAt(3, 3);
        const auto revision = pc.revision;
        c.change(pc);
        EXPECT_GT(pc.revision, revision) << c.name;
    }

    // Pixels need graphics mode, and the change of mode bumps the revision itself, so the count is
    // read again after it.
    setVideoMode(pc, VideoMode::graphics640x350);
    const auto revision = pc.revision;
    plotPixel(pc, 1, 1, 3);
    EXPECT_GT(pc.revision, revision) << "pixel";
}

} // namespace
