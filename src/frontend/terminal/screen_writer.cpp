#include "frontend/terminal/screen_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// A cell the terminal shows but pbond does not know: it matches no cell.
constexpr std::uint16_t unknownLook = 0xFFFF;
constexpr ScreenCell unknownCell{U'\0', unknownLook};

void appendNumber(std::string& out, int n)
{
    char digits[12];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (length > 0) {
        out += digits[--length];
    }
}

int digitCount(int n)
{
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

// CSI with a count that defaults to 1 ("\e[C", "\e[12C"); the same for a
// position counted from 1 ("\e[G" is the first column).
void appendCsi(std::string& out, int n, char final)
{
    out += "\033[";
    if (n > 1) {
        appendNumber(out, n);
    }
    out += final;
}

int csiBytes(int n)
{
    return 3 + (n > 1 ? digitCount(n) : 0);
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int utf8Bytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

bool isBlank(const ScreenCell& cell)
{
    return cell.glyph == U' ';
}

std::uint64_t rowHash(const ScreenCell* cells, int columns)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (int c = 0; c < columns; ++c) {
        hash = (hash ^ cells[c].glyph) * 1099511628211ULL;
        hash = (hash ^ cells[c].look) * 1099511628211ULL;
    }
    return hash;
}

// One control sequence, built without the heap.
struct Sequence {
    char text[64];
    std::size_t size = 0;
    void add(std::string_view part)
    {
        const std::size_t n = std::min(part.size(), sizeof text - size);
        std::memcpy(text + size, part.data(), n);
        size += n;
    }
};

} // namespace

ScreenWriter::ScreenWriter(const TerminalControls& controls, const std::array<LookStyle, lookCount>& styles)
    : controls_(controls)
{
    std::copy(styles.begin(), styles.end(), styles_.begin());
    styles_[plainLook] = LookStyle{};
    for (std::size_t look = 0; look < styles_.size(); ++look) {
        std::size_t first = 0;
        while (!(styles_[first] == styles_[look])) {
            ++first;
        }
        styleOf_[look] = static_cast<std::uint16_t>(first);
    }
}

void ScreenWriter::resize(int rows, int columns)
{
    rows_ = rows;
    columns_ = columns;
    const auto cells = static_cast<std::size_t>(rows * columns);
    shown_.assign(cells, unknownCell);
    from_.assign(cells, unknownCell);
    shapes_.assign(static_cast<std::size_t>(rows), RowShape{});
    hashesKnown_ = false;
    before_.assign(static_cast<std::size_t>(rows), 0);
    after_.assign(static_cast<std::size_t>(rows), 0);
    unchanged_.assign(static_cast<std::size_t>(rows), false);
    // Room for a whole screen of the widest characters with a control
    // sequence each, so no update needs more.
    for (Pass& pass : passes_) {
        pass.out.reserve(cells * 16 + 1024);
    }
    out_.reserve(cells * 16 + 1024);
    forget();
}

void ScreenWriter::forget()
{
    shownKnown_ = false;
    pen_ = -1;
    cursor_ = Cursor{};
}

std::string_view ScreenWriter::releasePen()
{
    const bool plain = pen_ >= 0 && styleOf_[static_cast<std::size_t>(pen_)] == styleOf_[plainLook];
    if (pen_ < 0 || plain) {
        return {};
    }
    pen_ = plainLook;
    return "\033[m";
}

namespace {

// The pieces of a pass that only read the writer's settings.
struct Emitter {
    const TerminalControls& controls;
    const std::array<LookStyle, ScreenWriter::lookCount + 1>& styles;
    const std::array<std::uint16_t, ScreenWriter::lookCount + 1>& styleOf;
    int rows;
    int columns;

    // The cheapest way along a row from `from` (the width itself: a wrap
    // pending) to `to`.
    std::string horizontal(int from, int to) const
    {
        const bool pending = from >= columns;
        if (from == to && !pending) {
            return {};
        }
        // A carriage return goes to the row's start from anywhere, a pending
        // wrap included; other moves only from a column.
        std::string best;
        if (to == 0) {
            best.push_back('\r');
        } else if (std::string rest = along(0, to, controls.columnAddress, 'G', 'C', 'D', 0, false); !rest.empty()) {
            // Built a character at a time: g++ 12 warns of an overlap that
            // cannot happen in a literal's assignment here (-Wrestrict).
            best.push_back('\r');
            best += rest;
        }
        if (pending) {
            return best;
        }
        return shortest(best,
                        along(from, to, controls.columnAddress, 'G', 'C', 'D', controls.backspace ? '\b' : 0, false));
    }

    // The cheapest way up or down a column; empty where only an address
    // will do.
    std::string vertical(int from, int to) const
    {
        return along(from, to, controls.rowAddress, 'd', 'B', 'A', controls.lineFeedDown ? '\n' : 0, true);
    }

    // The cheapest move along one line or column: an address (CSI n
    // `address`), a relative move (CSI n `forward` or `back`), or up to three
    // single characters `step` (none where 0) the one way they go.
    std::string along(int from, int to, bool addressed, char address, char forward, char back, char step,
                      bool stepsForward) const
    {
        std::string best;
        if (addressed) {
            appendCsi(best, to + 1, address);
        }
        if (controls.relativeMoves) {
            std::string s;
            appendCsi(s, to > from ? to - from : from - to, to > from ? forward : back);
            best = shortest(best, std::move(s));
        }
        const int steps = stepsForward ? to - from : from - to;
        if (step != 0 && steps > 0 && steps <= 3) {
            best = shortest(best, std::string(static_cast<std::size_t>(steps), step));
        }
        return best;
    }

    static std::string shortest(std::string a, std::string b)
    {
        return a.empty() || (!b.empty() && b.size() < a.size()) ? b : a;
    }

    static std::string address(int row, int column)
    {
        std::string s = "\033[";
        if (row > 0) {
            appendNumber(s, row + 1);
        }
        if (column > 0) {
            s += ';';
            appendNumber(s, column + 1);
        }
        s += 'H';
        return s;
    }

    std::string move(const ScreenWriter::Cursor& cursor, int row, int column) const
    {
        std::string best = address(row, column);
        if (!cursor.known) {
            return best;
        }
        const std::string across = horizontal(cursor.column, column);
        const bool acrossNeeded = cursor.column != column || cursor.column >= columns;
        if (acrossNeeded && across.empty()) {
            return best;
        }
        std::string upDown;
        if (cursor.row != row) {
            upDown = vertical(cursor.row, row);
            if (upDown.empty()) {
                return best;
            }
        }
        // Along the row first: from a pending wrap that is the carriage
        // return, after which the cursor stands on a column again.
        if (across.size() + upDown.size() < best.size()) {
            best = across + upDown;
        }
        return best;
    }

    const LookStyle& style(int look) const { return styles[styleOf[static_cast<std::size_t>(look)]]; }

    // The shortest SGR from the pen to `look`: a reset and the look's own
    // parameters, or only what changes where nothing has to be turned off.
    void sgr(std::string& out, int pen, int look) const
    {
        const LookStyle& to = style(look);
        Sequence fresh;
        fresh.add("\033[");
        bool any = false;
        for (const std::string* p : {&to.foreground, &to.background}) {
            if (!p->empty()) {
                fresh.add(";"); // after the reset's own empty parameter
                fresh.add(*p);
                any = true;
            }
        }
        if (to.bold) {
            fresh.add(";1");
            any = true;
        }
        if (to.reverse) {
            fresh.add(";7");
            any = true;
        }
        if (!any) {
            fresh.size = 0;
            fresh.add("\033[");
        }
        fresh.add("m");
        const LookStyle* from = pen >= 0 ? &style(pen) : nullptr;
        if (from == nullptr || (from->bold && !to.bold) || (from->reverse && !to.reverse) ||
            (to.foreground.empty() && !from->foreground.empty()) ||
            (to.background.empty() && !from->background.empty())) {
            out.append(fresh.text, fresh.size);
            return;
        }
        Sequence changes;
        changes.add("\033[");
        bool first = true;
        const auto add = [&](const std::string& parameter) {
            if (!first) {
                changes.add(";");
            }
            first = false;
            changes.add(parameter);
        };
        if (to.foreground != from->foreground) {
            add(to.foreground);
        }
        if (to.background != from->background) {
            add(to.background);
        }
        if (to.bold && !from->bold) {
            add("1");
        }
        if (to.reverse && !from->reverse) {
            add("7");
        }
        changes.add("m");
        const Sequence& shorter = changes.size < fresh.size ? changes : fresh;
        out.append(shorter.text, shorter.size);
    }

    // Whether an erase in `look` leaves exactly a blank of that look.
    bool erasable(int look) const
    {
        const LookStyle& s = style(look);
        if (controls.backgroundErase) {
            return !s.bold && !s.reverse;
        }
        return s == LookStyle{};
    }

    int repeatBytes(int count) const { return csiBytes(count); }
    bool repeats(char32_t glyph) const { return controls.repeat && (glyph < 0x80 || controls.repeatWide); }
};

} // namespace

ScreenWriter::Erase ScreenWriter::closingErase(const std::vector<ScreenCell>& from, const std::vector<ScreenCell>& to,
                                               int r, int first) const
{
    const Emitter e{controls_, styles_, styleOf_, rows_, columns_};
    const auto changed = [&](int c) {
        const auto i = static_cast<std::size_t>(r * columns_ + c);
        return !(to[i] == from[i]);
    };
    const RowShape& shape = shapes_[static_cast<std::size_t>(r)];
    int eraseAt = columns_;
    bool eraseAll = false;
    if (shape.tailLook >= 0 && (controls_.eraseLine || (controls_.eraseBelow && shape.blankBelow))) {
        int firstChanged = std::max(shape.tail, first);
        while (firstChanged < columns_ && !changed(firstChanged)) {
            ++firstChanged;
        }
        bool changesBelow = false;
        if (controls_.eraseBelow && shape.blankBelow) {
            for (std::size_t i = static_cast<std::size_t>((r + 1) * columns_); i < to.size() && !changesBelow; ++i) {
                changesBelow = !(to[i] == from[i]);
            }
        }
        if (firstChanged < columns_ || changesBelow) {
            const int start = firstChanged < columns_ ? firstChanged : std::max(shape.tail, first);
            int lastChanged = start;
            for (int c = start; c < columns_; ++c) {
                lastChanged = changed(c) ? c : lastChanged;
            }
            const int count = lastChanged - start + 1;
            const int writeBytes = e.repeats(U' ') && count > 1 ? 1 + e.repeatBytes(count - 1) : count;
            eraseAll = changesBelow && controls_.eraseBelow;
            if (eraseAll || 3 < writeBytes) {
                eraseAt = start;
            }
            if (!controls_.eraseLine && !eraseAll) {
                eraseAt = columns_;
            }
        }
    }
    return Erase{eraseAt, eraseAll};
}

bool ScreenWriter::sameStyle(int a, int b) const
{
    return a >= 0 && b >= 0 && styleOf_[a] == styleOf_[b];
}

void ScreenWriter::goTo(Pass& pass, const std::vector<ScreenCell>& to, int r, int c) const
{
    if (pass.cursor.known && pass.cursor.row == r && pass.cursor.column == c) {
        return;
    }
    // After the last column the next write starts the next row.
    if (pass.cursor.known && controls_.pendingWrap && pass.cursor.column >= columns_ && pass.cursor.row + 1 == r &&
        c == 0) {
        return;
    }
    const Emitter e{controls_, styles_, styleOf_, rows_, columns_};
    const auto at = [&](int g) -> const ScreenCell& { return to[static_cast<std::size_t>(r * columns_ + g)]; };
    std::string move = e.move(pass.cursor, r, c);
    if (pass.cursor.known && pass.cursor.row == r && pass.cursor.column < c) {
        std::size_t rewrite = 0;
        for (int g = pass.cursor.column; g < c && rewrite < move.size(); ++g) {
            const ScreenCell& cell = at(g);
            rewrite = sameStyle(cell.look, pass.pen) && cell.look != unknownLook
                          ? rewrite + static_cast<std::size_t>(utf8Bytes(cell.glyph))
                          : move.size();
        }
        if (rewrite < move.size()) {
            for (int g = pass.cursor.column; g < c; ++g) {
                appendUtf8(pass.out, at(g).glyph);
            }
            pass.cursor.column = c;
            return;
        }
    }
    pass.out += move;
    pass.cursor = Cursor{r, c, true};
}

void ScreenWriter::setPen(Pass& pass, int look) const
{
    if (sameStyle(pass.pen, look)) {
        return;
    }
    const Emitter e{controls_, styles_, styleOf_, rows_, columns_};
    e.sgr(pass.out, pass.pen, look);
    pass.pen = look;
}

void ScreenWriter::wrote(Pass& pass, int r, int end) const
{
    pass.cursor = Cursor{r, end, true};
    if (end < columns_) {
        return;
    }
    if (controls_.pendingWrap) {
        return;
    }
    pass.cursor = controls_.autoWrap ? Cursor{r + 1, 0, true} : Cursor{r, columns_ - 1, true};
}

void ScreenWriter::writeRuns(Pass& pass, const std::vector<ScreenCell>& from, const std::vector<ScreenCell>& to, int r,
                             int first, int end) const
{
    const Emitter e{controls_, styles_, styleOf_, rows_, columns_};
    std::string& out = pass.out;
    const auto at = [&](const std::vector<ScreenCell>& cells, int c) -> const ScreenCell& {
        return cells[static_cast<std::size_t>(r * columns_ + c)];
    };
    const auto changed = [&](int c) { return !(at(to, c) == at(from, c)); };
    for (int c = first; c < end;) {
        if (!changed(c)) {
            ++c;
            continue;
        }
        const ScreenCell& cell = at(to, c);
        int last = c;
        for (int j = c + 1; j < end && at(to, j) == cell; ++j) {
            last = changed(j) ? j : last;
        }
        goTo(pass, to, r, c);
        setPen(pass, cell.look);
        appendUtf8(out, cell.glyph);
        const int repeats = last - c;
        if (repeats > 0) {
            if (e.repeats(cell.glyph) && e.repeatBytes(repeats) < repeats * utf8Bytes(cell.glyph)) {
                appendCsi(out, repeats, 'b');
            } else {
                for (int k = 0; k < repeats; ++k) {
                    appendUtf8(out, cell.glyph);
                }
            }
        }
        wrote(pass, r, last + 1);
        c = last + 1;
    }
}

void ScreenWriter::diff(Pass& pass, const std::vector<ScreenCell>& from, const std::vector<ScreenCell>& to,
                        int firstRow) const
{
    const auto changed = [&](int r, int c) {
        const auto i = static_cast<std::size_t>(r * columns_ + c);
        return !(to[i] == from[i]);
    };
    // Rows in screen order from `firstRow` to the foot, then from the top;
    // an erase to the end of the screen ends the first part.
    for (int step = 0; step < rows_; ++step) {
        const int r = (firstRow + step) % rows_;
        int first = 0;
        while (first < columns_ && !changed(r, first)) {
            ++first;
        }
        if (first == columns_) {
            continue;
        }
        const RowShape& shape = shapes_[static_cast<std::size_t>(r)];
        const auto [eraseAt, eraseAll] = closingErase(from, to, r, first);
        // The last cell of the last row scrolls a terminal that wraps at
        // once; it is left as it is.
        int end = eraseAt;
        if (r == rows_ - 1 && end == columns_ && controls_.autoWrap && !controls_.pendingWrap) {
            end = columns_ - 1;
            pass.cornerLeft = changed(r, columns_ - 1);
        }
        writeRuns(pass, from, to, r, first, end);
        if (eraseAt < columns_) {
            goTo(pass, to, r, eraseAt);
            setPen(pass, shape.tailLook);
            pass.out += eraseAll ? "\033[J" : "\033[K";
            if (eraseAll) {
                // All below is done: on from the top, or the end.
                if (step >= rows_ - firstRow) {
                    break;
                }
                step = rows_ - 1 - firstRow;
            }
        }
    }
}

bool ScreenWriter::clearFirst(Pass& pass, const std::vector<ScreenCell>& to) const
{
    if (!controls_.clearScreen && !controls_.eraseBelow) {
        return false;
    }
    const Emitter e{controls_, styles_, styleOf_, rows_, columns_};
    // The commonest blank that an erase leaves exactly; without one the
    // clear leaves the terminal's own blank, and every cell goes out again.
    int counts[lookCount + 1]{};
    for (const ScreenCell& cell : to) {
        if (isBlank(cell) && cell.look <= lookCount) {
            ++counts[styleOf_[cell.look]];
        }
    }
    int fill = -1;
    for (int look = 0; look <= lookCount; ++look) {
        if (counts[look] > 0 && e.erasable(look) && (fill < 0 || counts[look] > counts[fill])) {
            fill = look;
        }
    }
    // An erase leaves the pen's background (or, without that, the
    // terminal's own, which only a plain pen's fill stands for).
    if (fill >= 0 && !(pass.pen >= 0 && styleOf_[static_cast<std::size_t>(pass.pen)] == styleOf_[fill])) {
        e.sgr(pass.out, pass.pen, fill);
        pass.pen = fill;
    }
    pass.out += controls_.clearScreen ? "\033[H\033[2J" : "\033[H\033[J";
    pass.cursor = Cursor{0, 0, true};
    const ScreenCell blank = fill >= 0 ? ScreenCell{U' ', static_cast<std::uint16_t>(fill)} : unknownCell;
    // Cells of a look alike to the fill's are blanks of the fill.
    for (std::size_t i = 0; i < to.size(); ++i) {
        const bool alike = fill >= 0 && isBlank(to[i]) && styleOf_[to[i].look] == styleOf_[fill];
        from_[i] = alike ? to[i] : blank;
    }
    diff(pass, from_, to);
    return true;
}

ScreenWriter::Band ScreenWriter::movedBand(const std::vector<ScreenCell>& to) const
{
    Band band;
    bool anyMoved = false;
    // Only where a changed row is an old row found elsewhere can a scroll
    // put it right.
    for (int r = 0; r < rows_ && !anyMoved; ++r) {
        for (int old = 0; old < rows_ && !unchanged_[static_cast<std::size_t>(r)] && !anyMoved; ++old) {
            anyMoved = old != r && after_[static_cast<std::size_t>(r)] == before_[static_cast<std::size_t>(old)];
        }
    }
    if (!anyMoved) {
        return band;
    }
    // By the rows' hashes: the band found is checked cell by cell after.
    const auto rowsEqual = [&](int afterRow, int beforeRow) {
        return after_[static_cast<std::size_t>(afterRow)] == before_[static_cast<std::size_t>(beforeRow)];
    };
    // The band of rows that holds old rows `shift` further down (up, when
    // negative) and puts the most changed rows right.
    int bestScore = 1;
    for (int s = -(rows_ - 1); s < rows_; ++s) {
        if (s == 0) {
            continue;
        }
        for (int r = std::max(0, -s), length = 0, score = 0; r < std::min(rows_, rows_ - s); ++r) {
            if (rowsEqual(r, r + s)) {
                ++length;
                score += unchanged_[static_cast<std::size_t>(r)] ? 0 : 1;
            } else {
                length = 0;
                score = 0;
            }
            if (score > bestScore) {
                bestScore = score;
                band = Band{s, r - length + 1, length};
            }
        }
    }
    for (int r = band.top; r < band.top + band.length && band.shift != 0; ++r) {
        if (!std::equal(to.begin() + r * columns_, to.begin() + (r + 1) * columns_,
                        shown_.begin() + (r + band.shift) * columns_)) {
            band = Band{};
        }
    }
    return band;
}

bool ScreenWriter::scrollFirst(Pass& pass, const std::vector<ScreenCell>& to, const Band& band, bool byLines) const
{
    const int shift = band.shift;
    const int bandTop = band.top;
    const int bandLength = band.length;
    if (shift == 0) {
        return false;
    }
    // The rows the band and the rows it comes from span; where they reach
    // the foot of the screen, deleting or inserting lines at their head
    // moves them with no scrolling region.
    const int count = shift > 0 ? shift : -shift;
    int top = shift > 0 ? bandTop : bandTop + shift;
    int bottom = shift > 0 ? bandTop + bandLength - 1 + shift : bandTop + bandLength - 1;
    const bool whole = top == 0 && bottom == rows_ - 1;
    const bool bySequence = shift > 0 ? controls_.scrollUp : controls_.scrollDown;
    const bool byIndex = shift > 0 ? controls_.indexDown : controls_.reverseIndex;
    byLines = byLines && top > 0 && (shift > 0 ? controls_.deleteLines : controls_.insertLines);
    const Emitter e{controls_, styles_, styleOf_, rows_, columns_};
    std::string& out = pass.out;
    // Rows that come in are blanks in the pen's background.
    const bool blankKnown = pass.pen >= 0 && e.erasable(pass.pen);
    if (byLines) {
        // Delete (or insert) lines at the head: every row down to the foot
        // moves; those below the band are put right afterwards.
        bottom = rows_ - 1;
        out += e.move(pass.cursor, top, 0);
        appendCsi(out, count, shift > 0 ? 'M' : 'L');
        pass.cursor = Cursor{top, 0, true};
    } else {
        if ((!whole && !controls_.scrollRegion) || (!bySequence && !byIndex)) {
            return false;
        }
        if (!whole) {
            out += "\033[";
            appendNumber(out, top + 1);
            out += ';';
            appendNumber(out, bottom + 1);
            out += 'r';
            pass.cursor = Cursor{};
        }
        if (bySequence) {
            appendCsi(out, count, shift > 0 ? 'S' : 'T');
        } else {
            // A line feed at the region's foot, or a reverse index at its head.
            out += Emitter::address(shift > 0 ? bottom : top, 0);
            for (int i = 0; i < count; ++i) {
                out += shift > 0 ? "\n" : "\033M";
            }
            pass.cursor = Cursor{};
        }
        if (!whole) {
            out += "\033[r";
            pass.cursor = Cursor{};
        }
    }
    const ScreenCell entering = blankKnown ? ScreenCell{U' ', static_cast<std::uint16_t>(pass.pen)} : unknownCell;
    from_ = shown_;
    for (int r = top; r <= bottom; ++r) {
        const int source = r + shift;
        for (int c = 0; c < columns_; ++c) {
            from_[static_cast<std::size_t>(r * columns_ + c)] =
                source >= top && source <= bottom ? shown_[static_cast<std::size_t>(source * columns_ + c)] : entering;
        }
    }
    diff(pass, from_, to);
    return true;
}

void ScreenWriter::shape(const std::vector<ScreenCell>& to) const
{
    const Emitter e{controls_, styles_, styleOf_, rows_, columns_};
    const auto at = [&](int r, int c) -> const ScreenCell& { return to[static_cast<std::size_t>(r * columns_ + c)]; };
    for (int r = rows_ - 1; r >= 0; --r) {
        RowShape& s = shapes_[static_cast<std::size_t>(r)];
        const ScreenCell& last = at(r, columns_ - 1);
        s = RowShape{};
        s.tail = columns_;
        if (isBlank(last) && e.erasable(last.look)) {
            s.tailLook = last.look;
            while (s.tail > 0 && at(r, s.tail - 1) == last) {
                --s.tail;
            }
        }
        if (r + 1 < rows_) {
            const RowShape& below = shapes_[static_cast<std::size_t>(r + 1)];
            s.blankBelow = s.tailLook >= 0 && below.tail == 0 && below.tailLook == s.tailLook && below.blankBelow;
        } else {
            s.blankBelow = true;
        }
    }
}

const std::string& ScreenWriter::update(const std::vector<ScreenCell>& next, int cursorRow, int cursorColumn)
{
    out_.clear();
    if (static_cast<int>(next.size()) != rows_ * columns_ || rows_ == 0) {
        return out_;
    }
    const Emitter e{controls_, styles_, styleOf_, rows_, columns_};
    const auto [changedCells, changedRows] = compareRows(next);
    if (shownKnown_ && changedCells == 0 && cursorRow < 0) {
        return out_;
    }
    shape(next);
    int best = -1;
    int used = 0;
    const auto begin = [&]() -> Pass& {
        Pass& pass = passes_[used++];
        pass.out.clear();
        pass.pen = pen_;
        pass.cursor = cursor_;
        pass.cornerLeft = false;
        return pass;
    };
    const auto finish = [&](Pass& pass) {
        if (cursorRow >= 0 &&
            (!pass.cursor.known || pass.cursor.row != cursorRow || pass.cursor.column != cursorColumn)) {
            pass.out += e.move(pass.cursor, cursorRow, cursorColumn);
            pass.cursor = Cursor{cursorRow, cursorColumn, true};
        }
        const int index = static_cast<int>(&pass - passes_.data());
        if (best < 0 || pass.out.size() < passes_[static_cast<std::size_t>(best)].out.size()) {
            best = index;
        }
    };
    if (shownKnown_) {
        Pass& plain = begin();
        diff(plain, shown_, next);
        finish(plain);
        // From the cursor's row first, or the row above it: a change near
        // the cursor and one further up cost a short move and a long one,
        // not two long ones.
        for (const int firstRow : {cursor_.row, cursor_.row - 1}) {
            if (cursor_.known && firstRow > 0 && firstRow < rows_ && changedRows >= 2) {
                Pass& fromCursor = begin();
                diff(fromCursor, shown_, next, firstRow);
                finish(fromCursor);
            }
        }
    }
    // A screen mostly new may go out shorter after a clear; rows that moved
    // after a scroll.
    if (!shownKnown_ || changedCells * 4 >= static_cast<int>(next.size())) {
        Pass& cleared = begin();
        if (clearFirst(cleared, next)) {
            finish(cleared);
        } else {
            --used;
        }
    }
    if (shownKnown_ && changedRows >= 2) {
        const Band band = movedBand(next);
        for (const bool byLines : {false, true}) {
            Pass& scrolled = begin();
            if (scrollFirst(scrolled, next, band, byLines)) {
                finish(scrolled);
            } else {
                --used;
            }
        }
    }
    if (best < 0) {
        // Nothing known and no erase: every cell again.
        Pass& all = begin();
        std::fill(from_.begin(), from_.end(), unknownCell);
        diff(all, from_, next);
        finish(all);
    }
    keep(passes_[static_cast<std::size_t>(best)], next);
    return out_;
}

ScreenWriter::Changes ScreenWriter::compareRows(const std::vector<ScreenCell>& next)
{
    // The shown rows' hashes are the last frame's.
    int changedCells = 0;
    int changedRows = 0;
    if (!hashesKnown_) {
        for (int r = 0; r < rows_; ++r) {
            before_[static_cast<std::size_t>(r)] = rowHash(&shown_[static_cast<std::size_t>(r * columns_)], columns_);
        }
    }
    for (int r = 0; r < rows_; ++r) {
        const int before = changedCells;
        for (auto i = static_cast<std::size_t>(r * columns_); i < static_cast<std::size_t>((r + 1) * columns_); ++i) {
            changedCells += next[i] == shown_[i] ? 0 : 1;
        }
        unchanged_[static_cast<std::size_t>(r)] = changedCells == before;
        after_[static_cast<std::size_t>(r)] = changedCells == before
                                                  ? before_[static_cast<std::size_t>(r)]
                                                  : rowHash(&next[static_cast<std::size_t>(r * columns_)], columns_);
        changedRows += changedCells > before ? 1 : 0;
    }
    return Changes{changedCells, changedRows};
}

void ScreenWriter::keep(Pass& chosen, const std::vector<ScreenCell>& next)
{
    out_.swap(chosen.out);
    pen_ = chosen.pen;
    cursor_ = chosen.cursor;
    shown_ = next;
    before_.swap(after_);
    hashesKnown_ = true;
    if (chosen.cornerLeft) {
        shown_.back() = unknownCell;
        hashesKnown_ = false;
    }
    shownKnown_ = true;
}
