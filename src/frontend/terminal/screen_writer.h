#pragma once
// What pbond sends to the terminal for a frame, worked out by pbond itself:
// it keeps what the terminal shows, and writes once only the cells that
// changed, in the fewest bytes it finds: the shortest cursor move to each run
// of changes, one SGR where the look changes, an erase where that is shorter,
// a repeat (REP) for a run of one character, UTF-8 included, and a scroll
// where rows only moved. Plain data and strings, free of the terminal
// library: the description's facts come in as TerminalControls, and what
// goes out is a string for one write.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One cell of the terminal: its character and its look (the PC attribute, as
// the terminal shows it).
struct ScreenCell {
    char32_t glyph = U' ';
    std::uint16_t look = 0;
    bool operator==(const ScreenCell&) const = default;
};

// How a look goes out: the SGR parameters of its colours ("38;5;231", "97";
// empty for the terminal's own) and its flags.
struct LookStyle {
    std::string foreground;
    std::string background;
    bool bold = false;
    bool reverse = false;
    bool operator==(const LookStyle&) const = default;
};

// What the terminal's description offers, each in its ECMA-48 form (the
// front end checks the description's strings against these forms, and
// leaves out what differs). Cursor addressing (CUP) and the SGR are always
// there.
struct TerminalControls {
    bool columnAddress = false;   // hpa: CSI n G
    bool rowAddress = false;      // vpa: CSI n d
    bool relativeMoves = false;   // cuf, cub, cud, cuu: CSI n C, D, B, A
    bool lineFeedDown = false;    // cud1 is a line feed, which output leaves as it is
    bool backspace = false;       // cub1 is BS
    bool eraseLine = false;       // el: CSI K
    bool eraseBelow = false;      // ed: CSI J
    bool clearScreen = false;     // clear: CSI H and CSI J (or 2J)
    bool repeat = false;          // rep: the character, then CSI n b
    bool repeatWide = false;      // and the repeat takes characters beyond ASCII too
    bool scrollRegion = false;    // csr: CSI top ; bottom r
    bool scrollUp = false;        // indn: CSI n S
    bool scrollDown = false;      // rin: CSI n T
    bool indexDown = false;       // ind: a line feed, which scrolls at the region's foot
    bool reverseIndex = false;    // ri: ESC M, which scrolls at the region's head
    bool deleteLines = false;     // dl: CSI n M
    bool insertLines = false;     // il: CSI n L
    bool backgroundErase = false; // bce: an erase leaves the pen's background
    bool pendingWrap = false;     // xenl: a write into the last column waits there
    bool autoWrap = true;         // am
};

class ScreenWriter {
public:
    static constexpr std::uint16_t lookCount = 256;
    // The look sgr0 leaves: the terminal's own colours, no flags.
    static constexpr std::uint16_t plainLook = lookCount;

    // `styles` holds the 256 looks'.
    ScreenWriter(const TerminalControls& controls, const std::array<LookStyle, lookCount>& styles);

    // The terminal's size. What it shows is then unknown.
    void resize(int rows, int columns);
    // What the terminal shows, its pen and its cursor are unknown (another
    // writer had it: ncurses, or the shell during a suspend).
    void forget();
    // The bytes that take the terminal from what it shows to `next` (rows x
    // columns, row by row), the cursor left at (row, column), or anywhere
    // for a negative row. The terminal shows `next` from then on.
    const std::string& update(const std::vector<ScreenCell>& next, int cursorRow, int cursorColumn);
    // The pen back to the terminal's own (an SGR reset, where it is
    // anything else), before another writer takes over.
    std::string_view releasePen();

    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // The cursor as the terminal holds it: a column equal to the width is a
    // write into the last column waiting to wrap.
    struct Cursor {
        int row = 0;
        int column = 0;
        bool known = false;
    };

private:
    // One way of sending a frame, worked out in full so that the shortest
    // of several can go out.
    struct Pass {
        std::string out;
        int pen = -1;
        Cursor cursor;
        bool cornerLeft = false; // the bottom right cell, which would scroll, not written
    };
    // The facts of a row of the next frame that the erases need: where its
    // closing run of one blank starts, that blank's look (or -1), and
    // whether every row below is that blank too.
    struct RowShape {
        int tail = 0;
        int tailLook = -1;
        bool blankBelow = false;
    };
    void shape(const std::vector<ScreenCell>& to) const;
    // What changed from the shown frame to the next: the cells and the rows;
    // each row's hash and whether it is unchanged kept for the moved-rows
    // search.
    struct Changes {
        int cells = 0;
        int rows = 0;
    };
    Changes compareRows(const std::vector<ScreenCell>& next);
    // The chosen pass sent: its pen, its cursor and the next frame are what
    // the terminal shows.
    void keep(Pass& chosen, const std::vector<ScreenCell>& next);
    // Where row r's closing blanks, from the first that changed on or after
    // `first`, are erased rather than written (`at`; the row's width where
    // writing them is shorter), and whether by an erase of the rest of the
    // screen, which every row below is blank in.
    struct Erase {
        int at = 0;
        bool all = false;
    };
    Erase closingErase(const std::vector<ScreenCell>& from, const std::vector<ScreenCell>& to, int r, int first) const;
    // Whether two looks (a look, or -1 where unknown) show alike.
    bool sameStyle(int a, int b) const;
    // Puts the pass's cursor at (r, c) by a move, or by writing again the
    // cells of `to` in between where they are in the pen and that is shorter.
    void goTo(Pass& pass, const std::vector<ScreenCell>& to, int r, int c) const;
    void setPen(Pass& pass, int look) const;
    // The pass's cursor after writing up to column `end` of row r.
    void wrote(Pass& pass, int r, int end) const;
    // Row r's cells from `first` up to `end` that differ, each run of one
    // cell written once and repeated where the terminal can and that is
    // shorter.
    void writeRuns(Pass& pass, const std::vector<ScreenCell>& from, const std::vector<ScreenCell>& to, int r, int first,
                   int end) const;
    // The cells that differ, written row by row from `firstRow` (near the
    // cursor, where that is shorter) to the foot and then from the top.
    void diff(Pass& pass, const std::vector<ScreenCell>& from, const std::vector<ScreenCell>& to,
              int firstRow = 0) const;
    bool clearFirst(Pass& pass, const std::vector<ScreenCell>& to) const;
    // Rows of the next frame that hold the shown rows `shift` further down
    // (up, when negative): the band that puts the most changed rows right,
    // or a shift of 0 where none puts two right.
    struct Band {
        int shift = 0;
        int top = 0;
        int length = 0;
    };
    Band movedBand(const std::vector<ScreenCell>& to) const;
    // A scroll of the band's rows, by a scrolling region or (`byLines`) by
    // deleting or inserting lines, then the rest; false where none fits.
    bool scrollFirst(Pass& pass, const std::vector<ScreenCell>& to, const Band& band, bool byLines) const;

    TerminalControls controls_;
    // Each look's style, and for each look the first look of the same style,
    // so that looks the terminal shows alike count as one.
    std::array<LookStyle, lookCount + 1> styles_{};
    std::array<std::uint16_t, lookCount + 1> styleOf_{};
    int rows_ = 0;
    int columns_ = 0;
    std::vector<ScreenCell> shown_;
    bool shownKnown_ = false;
    int pen_ = -1; // a look, or -1 where unknown
    Cursor cursor_;
    std::string out_;
    // Room kept from one update to the next, so that none allocates.
    std::array<Pass, 7> passes_;
    mutable std::vector<ScreenCell> from_;
    mutable std::vector<RowShape> shapes_;
    mutable std::vector<std::uint64_t> before_;
    mutable std::vector<std::uint64_t> after_;
    mutable std::vector<bool> unchanged_;
    bool hashesKnown_ = false; // before_ holds the shown rows' hashes
};
