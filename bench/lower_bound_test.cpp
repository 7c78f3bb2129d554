#include "lower_bound.h"

#include <gtest/gtest.h>

#include <string>

namespace bench {
namespace {

struct MoveCase {
    int fromRow, fromColumn, toRow, toColumn, bytes;
};

TEST(BenchLowerBound, CursorMovesTakeTheShortestXtermForm)
{
    const MoveCase cases[] = {
        {3, 7, 3, 7, 0},    // already there
        {3, 7, 3, 0, 1},    // CR
        {3, 7, 4, 7, 1},    // LF
        {3, 7, 3, 6, 1},    // BS
        {3, 7, 3, 8, 3},    // "\e[C"
        {3, 7, 3, 20, 5},   // "\e[13C"
        {3, 7, 10, 7, 4},   // "\e[7B"
        {9, 7, 3, 7, 4},    // "\e[6A" or "\e[4d"
        {3, 7, 0, 0, 3},    // "\e[H"
        {20, 70, 5, 40, 7}, // "\e[6;41H"
        {3, 80, 4, 0, 0},   // pending wrap: the next character starts the next row
        {3, 7, 5, 0, 3},    // CR LF LF
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromRow) + "," + std::to_string(c.fromColumn) + " to " + std::to_string(c.toRow) +
                     "," + std::to_string(c.toColumn));
        EXPECT_EQ(moveBytes(c.fromRow, c.fromColumn, c.toRow, c.toColumn), c.bytes);
    }
}

Pen pen(int foreground, int background, bool bold = false)
{
    Pen p;
    if (foreground >= 0) {
        p.foreground = {Colour::indexed, static_cast<std::uint32_t>(foreground)};
    }
    if (background >= 0) {
        p.background = {Colour::indexed, static_cast<std::uint32_t>(background)};
    }
    p.bold = bold;
    return p;
}

TEST(BenchLowerBound, SgrTakesTheShortestForm)
{
    struct Case {
        Pen from, to;
        int bytes;
    } cases[] = {
        {pen(7, 4), pen(7, 4), 0},        {pen(7, 4), pen(15, 4), 5}, // "\e[97m"
        {pen(7, 4), pen(15, 6), 8},                                   // "\e[97;46m"
        {pen(7, 4), pen(7, 12), 6},                                   // "\e[104m"
        {pen(7, 4), pen(-1, -1), 3},                                  // "\e[m"
        {pen(7, 4, true), pen(7, 4), 5},                              // "\e[22m"
        {pen(1, 2, true), pen(-1, 4), 6},                             // "\e[;44m" beats "\e[39;44;22m"
        {pen(7, 4), pen(7, 100), 11},                                 // "\e[48;5;100m"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sgrBytes(c.from, c.to), c.bytes);
    }
}

// A screen of blanks in one pen, the cursor at the top left.
Screen blankScreen(const Pen& p)
{
    Screen s;
    for (Cell& cell : s.cells) {
        cell.text[0] = ' ';
        cell.length = 1;
        cell.pen = p;
    }
    s.pen = p;
    return s;
}

void put(Screen& s, int row, int column, const std::string& text, const Pen& p)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        Cell& cell = s.at(row, column + static_cast<int>(i));
        cell.text[0] = text[i];
        cell.length = 1;
        cell.pen = p;
    }
}

TEST(BenchLowerBound, ScreenChangeCountsRunsMovesAndPens)
{
    const Pen blue = pen(15, 4);
    const Screen before = blankScreen(blue);

    Screen same = before;
    EXPECT_EQ(screenChange(before, same).changedCells, 0);
    EXPECT_EQ(screenChange(before, same).lowerBound, 0);

    // Two runs on one row with a gap of two cells in the pen at hand: the
    // gap is cheaper rewritten (2) than jumped ("\e[3C", 4).
    Screen gap = before;
    gap.cursorVisible = false;
    same.cursorVisible = false;
    put(gap, 2, 10, "ab", blue);
    put(gap, 2, 14, "cd", blue);
    EXPECT_EQ(screenChange(same, gap).changedCells, 4);
    EXPECT_EQ(screenChange(same, gap).lowerBound, 7 /* "\e[3;11H" */ + 4 + 2);

    // A highlight: the pen changes on the way in, and the cursor ends where
    // the new screen has it.
    Screen lit = before;
    put(lit, 10, 13, "2)", pen(15, 6));
    lit.cursorRow = 10;
    lit.cursorColumn = 0;
    EXPECT_EQ(screenChange(before, lit).lowerBound, 8 /* "\e[11;14H" */ + 5 /* "\e[46m" */ + 2 + 1 /* CR */);

    // Blanks to the end of a row are one erase ("\e[K"), not 75 blanks;
    // blanks to the end of the screen one "\e[J"; a whole screen "\e[2J".
    Screen marked = before;
    put(marked, 24, 79, "x", blue);
    Screen written = marked;
    put(written, 5, 0, "hello", blue);
    EXPECT_EQ(screenChange(written, marked).changedCells, 5);
    EXPECT_EQ(screenChange(written, marked).lowerBound, 4 /* "\e[6H" */ + 3 + 3 /* "\e[H" */);
    EXPECT_EQ(screenChange(written, before).lowerBound, 4 /* "\e[2J" */);

    // Rows that moved up by one within a band are a scroll, not a rewrite:
    // "\e[3;6r", "\e[S", "\e[r", and the new bottom line of the band.
    Screen page = before;
    Screen next = before;
    for (int r = 2; r <= 5; ++r) {
        put(page, r, 0, std::string(10, static_cast<char>('a' + r)), blue);
        put(next, r, 0, std::string(10, static_cast<char>('a' + r + 1)), blue);
    }
    page.cursorVisible = next.cursorVisible = false;
    EXPECT_EQ(screenChange(page, next).lowerBound, 6 + 3 + 3 + 4 /* "\e[6H" */ + 1 + 4 /* "f\e[9b" */);

    // A run of one character is the character and a repeat, UTF-8 too: a
    // row of the shade is "\e[5H", "\e[94m", the shade's three bytes and
    // "\e[79b", not 240 bytes; three letters are shorter written out.
    Screen shade = before;
    Screen letters = before;
    for (int c = 0; c < Screen::columns; ++c) {
        Cell& cell = shade.at(4, c);
        cell.length = 3;
        std::copy_n("\xe2\x96\x93", 3, cell.text.begin());
        cell.pen = pen(12, 4);
    }
    put(letters, 4, 0, "aaa", blue);
    shade.cursorVisible = letters.cursorVisible = same.cursorVisible;
    EXPECT_EQ(screenChange(same, shade).changedCells, 80);
    EXPECT_EQ(screenChange(same, shade).lowerBound, 4 + 5 + 3 + 5);
    EXPECT_EQ(screenChange(same, letters).lowerBound, 4 + 3);

    // Showing or hiding the cursor costs its own sequence.
    Screen hidden = before;
    hidden.cursorVisible = false;
    EXPECT_EQ(screenChange(before, hidden).lowerBound, 6);
}

TEST(BenchScreenModel, KeepsCellsPensAndCursor)
{
    ScreenModel model;
    const std::string bytes = "\x1b[2;3H\x1b[97;44mab\xe2\x96\x93\x1b[?25l";
    model.feed(bytes.data(), bytes.size());
    const Screen s = model.snapshot();
    EXPECT_EQ(s.rowText(1).substr(0, 8), "  ab\xe2\x96\x93 ");
    EXPECT_EQ(s.at(1, 2).pen, pen(15, 4));
    EXPECT_EQ(s.at(1, 1).pen, Pen{});
    EXPECT_EQ(s.at(1, 4).bytes(), 3);
    EXPECT_EQ(s.cursorRow, 1);
    EXPECT_EQ(s.cursorColumn, 5);
    EXPECT_FALSE(s.cursorVisible);
    EXPECT_EQ(s.pen, pen(15, 4));
}

} // namespace
} // namespace bench
