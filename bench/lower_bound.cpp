#include "lower_bound.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <vector>

namespace bench {

namespace {

int digits(int n)
{
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// CSI with one count that defaults to 1: "\e[C" or "\e[12C".
int csiCount(int n)
{
    return 3 + (n > 1 ? digits(n) : 0);
}

// The SGR parameters that set one colour, as the shortest xterm forms:
// 39/49, 30-37/40-47, 90-97/100-107, 38;5;n, 38;2;r;g;b.
int colourParameterLength(const Colour& c, bool foreground)
{
    switch (c.kind) {
    case Colour::standard:
        return 2;
    case Colour::indexed:
        if (c.value < 8) {
            return 2;
        }
        if (c.value < 16) {
            return foreground ? 2 : 3;
        }
        return 5 + digits(static_cast<int>(c.value));
    case Colour::rgb:
        return 5 + digits(static_cast<int>(c.value >> 16)) + 1 + digits(static_cast<int>((c.value >> 8) & 255)) + 1 +
               digits(static_cast<int>(c.value & 255));
    }
    return 0;
}

struct Parameters {
    int count = 0;
    int length = 0;
    void add(int n)
    {
        ++count;
        length += n;
    }
};

void flag(Parameters& p, bool from, bool to, int onLength, int offLength)
{
    if (from != to) {
        p.add(to ? onLength : offLength);
    }
}

// Within one row: the cheapest of CHA, CUF/CUB, CR and backspaces.
int horizontalBytes(int from, int to)
{
    if (from == to) {
        return 0;
    }
    int best = 3 + (to > 0 ? digits(to + 1) : 0); // CHA
    if (to == 0) {
        best = 1; // CR
    }
    const int effectiveFrom = std::min(from, Screen::columns - 1); // a pending wrap sits on the last column
    if (to > effectiveFrom) {
        best = std::min(best, csiCount(to - effectiveFrom));
    } else if (to < effectiveFrom) {
        best = std::min({best, csiCount(effectiveFrom - to), effectiveFrom - to}); // CUB or BS
    } else {
        best = std::min(best, from != effectiveFrom ? 1 : 0); // leaving the pending wrap: one BS
    }
    return best;
}

// Within one column: the cheapest of VPA, CUD/CUU and line feeds.
int verticalBytes(int from, int to)
{
    if (from == to) {
        return 0;
    }
    int best = 3 + (to > 0 ? digits(to + 1) : 0); // VPA
    if (to > from) {
        best = std::min({best, csiCount(to - from), to - from}); // CUD or LF
    } else {
        best = std::min(best, csiCount(from - to)); // CUU
    }
    return best;
}

} // namespace

int sgrBytes(const Pen& from, const Pen& to)
{
    if (from == to) {
        return 0;
    }
    Parameters changes;
    if (!(from.foreground == to.foreground)) {
        changes.add(colourParameterLength(to.foreground, true));
    }
    if (!(from.background == to.background)) {
        changes.add(colourParameterLength(to.background, false));
    }
    // Bold and faint share their reset, 22; the other flags have their own.
    flag(changes, from.bold, to.bold, 1, 2);
    flag(changes, from.underline, to.underline, 1, 2);
    flag(changes, from.italic, to.italic, 1, 2);
    flag(changes, from.blink, to.blink, 1, 2);
    flag(changes, from.reverse, to.reverse, 1, 2);
    flag(changes, from.strike, to.strike, 1, 2);
    const int incremental = 3 + changes.length + (changes.count - 1);

    // Or reset first: "\e[m", "\e[;31m", "\e[;1;44m" (an empty parameter is 0).
    Parameters fresh;
    const Pen plain;
    if (!(to.foreground == plain.foreground)) {
        fresh.add(colourParameterLength(to.foreground, true));
    }
    if (!(to.background == plain.background)) {
        fresh.add(colourParameterLength(to.background, false));
    }
    for (bool on : {to.bold, to.underline, to.italic, to.blink, to.reverse, to.strike}) {
        if (on) {
            fresh.add(1);
        }
    }
    const int reset = 3 + fresh.length + fresh.count;
    return std::min(incremental, reset);
}

int moveBytes(int fromRow, int fromColumn, int toRow, int toColumn)
{
    if (fromRow == toRow && fromColumn == toColumn) {
        return 0;
    }
    // CUP with its defaults left out: "\e[H", "\e[5H", "\e[;7H", "\e[5;7H".
    const int cup = 3 + (toRow > 0 ? digits(toRow + 1) : 0) + (toColumn > 0 ? 1 + digits(toColumn + 1) : 0);
    int best = cup;
    // A relative move on one axis then the other, in either order; both legs
    // are independent of the order except CR, which works from any column.
    best = std::min(best, verticalBytes(fromRow, toRow) + horizontalBytes(fromColumn, toColumn));
    // From a pending wrap, the next character lands at the start of the next
    // row for nothing.
    if (fromColumn >= Screen::columns && toColumn == 0 && toRow == fromRow + 1) {
        best = 0;
    }
    return best;
}

namespace {

bool isBlank(const Cell& cell)
{
    return cell.length == 1 && cell.text[0] == ' ';
}

// For each cell, how many cells from it to the right are blanks in its pen:
// what one erase in that pen can produce.
struct BlankRuns {
    std::array<int, Screen::rows * Screen::columns> length{};
    explicit BlankRuns(const Screen& s)
    {
        for (int r = 0; r < Screen::rows; ++r) {
            for (int c = Screen::columns - 1; c >= 0; --c) {
                const Cell& cell = s.at(r, c);
                int n = 0;
                if (isBlank(cell)) {
                    n = 1;
                    if (c + 1 < Screen::columns && isBlank(s.at(r, c + 1)) && s.at(r, c + 1).pen == cell.pen) {
                        n += at(r, c + 1);
                    }
                }
                length[static_cast<std::size_t>(r * Screen::columns + c)] = n;
            }
        }
    }
    int at(int r, int c) const { return length[static_cast<std::size_t>(r * Screen::columns + c)]; }
};

// Writes the changed cells in screen order: characters, or an erase (ED, EL,
// ECH) where they are blanks in one pen; a move before each run, an SGR where
// the pen changes, and the cursor put where the new screen has it.
ScreenChange writeChanges(const Screen& before, const Screen& after, const BlankRuns& blanks)
{
    ScreenChange change;
    int row = before.cursorRow;
    int column = before.cursorColumn;
    Pen pen = before.pen;
    auto moveTo = [&](int r, int c) {
        if (r == row && c == column) {
            return;
        }
        int move = moveBytes(row, column, r, c);
        // A short gap on the same row can be crossed by writing its unchanged
        // cells again, when they are in the pen at hand.
        if (r == row && c > column) {
            int rewrite = 0;
            for (int g = column; g < c && rewrite < move; ++g) {
                const Cell& gap = after.at(r, g);
                rewrite = gap.pen == pen ? rewrite + gap.bytes() : INT_MAX / 2;
            }
            move = std::min(move, rewrite);
        }
        change.lowerBound += move;
        row = r;
        column = c;
    };
    for (int r = 0; r < Screen::rows; ++r) {
        for (int c = 0; c < Screen::columns;) {
            const Cell& cell = after.at(r, c);
            if (cell == before.at(r, c)) {
                ++c;
                continue;
            }
            const int blankRun = blanks.at(r, c);
            if (blankRun > 0) {
                // The cells to erase: up to the last changed one in the run.
                int last = c;
                for (int k = c; k < c + blankRun; ++k) {
                    if (!(after.at(r, k) == before.at(r, k))) {
                        last = k;
                    }
                }
                const int n = last - c + 1;
                bool toScreenEnd = c + blankRun == Screen::columns;
                for (int rr = r + 1; toScreenEnd && rr < Screen::rows; ++rr) {
                    toScreenEnd = blanks.at(rr, 0) == Screen::columns && after.at(rr, 0).pen == cell.pen;
                }
                const bool toRowEnd = c + blankRun == Screen::columns;
                const int write = n > 1 ? std::min(n, 1 + csiCount(n - 1)) : n; // blanks, or one and REP
                const int erase = toRowEnd ? 3 : csiCount(n) + csiCount(n);     // EL, or ECH and a step over
                if (toScreenEnd || erase < write) {
                    moveTo(r, c);
                    change.lowerBound += sgrBytes(pen, cell.pen);
                    pen = cell.pen;
                    for (int k = c; k <= last; ++k) {
                        change.changedCells += after.at(r, k) == before.at(r, k) ? 0 : 1;
                    }
                    if (toScreenEnd) {
                        change.lowerBound += 3; // ED
                        for (int rr = r + 1; rr < Screen::rows; ++rr) {
                            for (int cc = 0; cc < Screen::columns; ++cc) {
                                change.changedCells += after.at(rr, cc) == before.at(rr, cc) ? 0 : 1;
                            }
                        }
                        r = Screen::rows;
                        break;
                    }
                    change.lowerBound += toRowEnd ? 3 : csiCount(n);
                    c = last + 1;
                    continue;
                }
            }
            ++change.changedCells;
            moveTo(r, c);
            change.lowerBound += sgrBytes(pen, cell.pen);
            pen = cell.pen;
            // The run of this same cell up to its last change: the character
            // once, then written again or repeated (REP, "\e[5b"), which
            // takes any character, UTF-8 as well.
            int last = c;
            for (int k = c + 1; k < Screen::columns && after.at(r, k) == cell; ++k) {
                if (!(after.at(r, k) == before.at(r, k))) {
                    last = k;
                }
            }
            for (int k = c + 1; k <= last; ++k) {
                change.changedCells += after.at(r, k) == before.at(r, k) ? 0 : 1;
            }
            const int repeats = last - c;
            change.lowerBound += cell.bytes() + (repeats > 0 ? std::min(repeats * cell.bytes(), csiCount(repeats)) : 0);
            column = last + 1;
            c = last + 1;
        }
    }
    if (after.cursorVisible && (row != after.cursorRow || column != after.cursorColumn)) {
        change.lowerBound += moveBytes(row, column, after.cursorRow, after.cursorColumn);
    }
    if (after.cursorVisible != before.cursorVisible) {
        change.lowerBound += 6; // "\e[?25h" or "\e[?25l"
    }
    return change;
}

// A blank, as an erase in `pen` leaves it.
Cell blankCell(const Pen& pen)
{
    Cell cell;
    cell.text[0] = ' ';
    cell.length = 1;
    cell.pen = pen;
    return cell;
}

// The pen of the screen's commonest blank (the first met of equals); none
// when it has no blanks.
std::optional<Pen> commonestBlankPen(const Screen& screen)
{
    std::vector<std::pair<Pen, int>> blankPens;
    for (const Cell& cell : screen.cells) {
        if (!isBlank(cell)) {
            continue;
        }
        auto found =
            std::find_if(blankPens.begin(), blankPens.end(), [&](const auto& p) { return p.first == cell.pen; });
        if (found == blankPens.end()) {
            blankPens.emplace_back(cell.pen, 1);
        } else {
            ++found->second;
        }
    }
    if (blankPens.empty()) {
        return std::nullopt;
    }
    return std::max_element(blankPens.begin(), blankPens.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// Clearing the whole screen first ("\e[2J") in the pen of the new screen's
// commonest blank, then writing what differs from that.
std::optional<int> clearFirstBytes(const Screen& before, const Screen& after, const BlankRuns& blanks)
{
    const std::optional<Pen> fill = commonestBlankPen(after);
    if (!fill) {
        return std::nullopt;
    }
    Screen cleared = before;
    cleared.cells.fill(blankCell(*fill));
    cleared.pen = *fill;
    return sgrBytes(before.pen, *fill) + 4 + writeChanges(cleared, after, blanks).lowerBound;
}

bool rowsEqual(const Screen& after, int afterRow, const Screen& before, int beforeRow)
{
    for (int c = 0; c < Screen::columns; ++c) {
        if (!(after.at(afterRow, c) == before.at(beforeRow, c))) {
            return false;
        }
    }
    return true;
}

// Rows of the new screen that hold old rows `shift` further down (further
// up when negative), and how many of them differ from the old screen.
struct Band {
    int top = 0;
    int length = 0;
    int rowsPutRight = 0;
};

// The band for `shift` that puts the most changed rows right.
Band bestBand(const Screen& before, const Screen& after, int shift)
{
    Band best;
    for (int r = std::max(0, -shift), length = 0, score = 0; r < std::min(Screen::rows, Screen::rows - shift); ++r) {
        if (rowsEqual(after, r, before, r + shift)) {
            ++length;
            score += rowsEqual(after, r, before, r) ? 0 : 1;
        } else {
            length = 0;
            score = 0;
        }
        if (score > best.rowsPutRight) {
            best = Band{r - length + 1, length, score};
        }
    }
    return best;
}

// A scroll of the rows top to bottom by `shift`: up when positive.
struct Scroll {
    int top = 0;
    int bottom = 0;
    int shift = 0;
    bool wholeScreen() const { return top == 0 && bottom == Screen::rows - 1; }
};

// The region that moves a band's rows into place: the band and the rows
// they come from.
Scroll scrollFor(const Band& band, int shift)
{
    const int last = band.top + band.length - 1;
    return shift > 0 ? Scroll{band.top, last + shift, shift} : Scroll{band.top + shift, last, shift};
}

// SU or SD, and for a part of the screen DECSTBM before and after.
int scrollBytes(const Scroll& scroll)
{
    int bytes = csiCount(scroll.shift > 0 ? scroll.shift : -scroll.shift); // "\e[S" or "\e[3T"
    if (!scroll.wholeScreen()) {
        bytes += 3 + (scroll.top > 0 ? digits(scroll.top + 1) : 0) +
                 (scroll.bottom < Screen::rows - 1 ? 1 + digits(scroll.bottom + 1) : 0);
        bytes += 3; // "\e[r"
    }
    return bytes;
}

// The screen as the terminal leaves it after the scroll: rows that come in
// are blank in the current pen, and resetting DECSTBM homes the cursor.
Screen scrolled(const Screen& before, const Scroll& scroll)
{
    Screen result = before;
    const Cell blank = blankCell(before.pen);
    for (int r = scroll.top; r <= scroll.bottom; ++r) {
        const int from = r + scroll.shift;
        for (int c = 0; c < Screen::columns; ++c) {
            result.at(r, c) = from >= scroll.top && from <= scroll.bottom ? before.at(from, c) : blank;
        }
    }
    if (!scroll.wholeScreen()) {
        result.cursorRow = 0;
        result.cursorColumn = 0;
    }
    return result;
}

// Scrolling a band of rows first, when the new screen holds old rows moved
// up or down, then writing what still differs: the cheapest over every
// shift that puts at least two changed rows right.
std::optional<int> scrollFirstBytes(const Screen& before, const Screen& after, const BlankRuns& blanks)
{
    std::optional<int> best;
    for (int shift = -(Screen::rows - 1); shift < Screen::rows; ++shift) {
        if (shift == 0) {
            continue;
        }
        const Band band = bestBand(before, after, shift);
        if (band.rowsPutRight < 2) {
            continue;
        }
        const Scroll scroll = scrollFor(band, shift);
        const int bytes = scrollBytes(scroll) + writeChanges(scrolled(before, scroll), after, blanks).lowerBound;
        best = std::min(best.value_or(INT_MAX), bytes);
    }
    return best;
}

} // namespace

ScreenChange screenChange(const Screen& before, const Screen& after)
{
    const BlankRuns blanks(after);
    ScreenChange change = writeChanges(before, after, blanks);
    for (const std::optional<int> other :
         {clearFirstBytes(before, after, blanks), scrollFirstBytes(before, after, blanks)}) {
        if (other) {
            change.lowerBound = std::min(change.lowerBound, *other);
        }
    }
    return change;
}

} // namespace bench
