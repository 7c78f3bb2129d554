// The screen writer's bytes go into libvterm, a terminal of its own, which
// must then show every cell of the frame as meant, whatever the terminal's
// description offers.
#include "frontend/terminal/screen_writer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int rows = 25;
constexpr int columns = 80;

// A look is a PC attribute: its foreground in bits 0-3 and background in
// bits 4-7, sent as one of the 16 ANSI colours, or the 256 palette's entry
// of the same number, or (without colours) bold for a bright foreground and
// reverse for a background of 7.
enum class Colours { sixteen, palette, none };

std::array<LookStyle, ScreenWriter::lookCount> stylesFor(Colours colours)
{
    std::array<LookStyle, ScreenWriter::lookCount> styles;
    for (int look = 0; look < ScreenWriter::lookCount; ++look) {
        const int foreground = look & 15;
        const int background = look >> 4;
        LookStyle& s = styles[static_cast<std::size_t>(look)];
        switch (colours) {
        case Colours::sixteen:
            s.foreground = std::to_string(foreground < 8 ? 30 + foreground : 82 + foreground);
            s.background = std::to_string(background < 8 ? 40 + background : 92 + background);
            break;
        case Colours::palette:
            s.foreground = "38;5;" + std::to_string(foreground);
            s.background = "48;5;" + std::to_string(background);
            break;
        case Colours::none:
            s.bold = foreground >= 8;
            s.reverse = background == 7;
            break;
        }
    }
    return styles;
}

TerminalControls everything()
{
    TerminalControls k;
    k.columnAddress = k.rowAddress = k.relativeMoves = k.lineFeedDown = k.backspace = true;
    k.eraseLine = k.eraseBelow = k.clearScreen = k.repeat = k.repeatWide = true;
    k.scrollRegion = k.scrollUp = k.scrollDown = k.indexDown = k.reverseIndex = k.deleteLines = k.insertLines = true;
    k.backgroundErase = k.pendingWrap = k.autoWrap = true;
    return k;
}

// What a terminal's description offers: xterm's, the Linux console's (no
// repeat), tmux's (no erase in colour, a repeat of ASCII only), and one
// that can do little more than place the cursor.
struct Terminal {
    const char* name;
    TerminalControls controls;
    Colours colours;
};

std::vector<Terminal> terminals()
{
    TerminalControls linux = everything();
    linux.repeat = linux.scrollUp = linux.scrollDown = false;
    TerminalControls regionOnly = everything();
    regionOnly.deleteLines = regionOnly.insertLines = false;
    TerminalControls tmux = everything();
    tmux.backgroundErase = tmux.repeatWide = false;
    TerminalControls bare;
    bare.pendingWrap = true;
    return {{"xterm-256color", everything(), Colours::palette},
            {"linux", linux, Colours::sixteen},
            {"scrolling region only", regionOnly, Colours::palette},
            {"tmux", tmux, Colours::sixteen},
            {"no colours", everything(), Colours::none},
            {"bare", bare, Colours::sixteen}};
}

// libvterm as the terminal, and what it shows.
class Vterm {
public:
    Vterm() : vt_(vterm_new(rows, columns), vterm_free)
    {
        vterm_set_utf8(vt_.get(), 1);
        screen_ = vterm_obtain_screen(vt_.get());
        vterm_screen_reset(screen_, 1);
        // Whatever it showed before: a screen of X in magenta.
        feed("\033[35;45m");
        for (int i = 0; i < rows * columns - 1; ++i) {
            feed("X");
        }
        feed("\033[m\033[3;4H");
    }
    void feed(const std::string& bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }

    // The cell as the writer's looks put it.
    ScreenCell at(int row, int column, Colours colours) const
    {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
        ScreenCell out;
        out.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
        int foreground = 0;
        int background = 0;
        if (colours == Colours::none) {
            foreground = cell.attrs.bold ? 8 : 0;
            background = cell.attrs.reverse ? 7 : 0;
        } else {
            foreground = VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : -1;
            background = VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -1;
            if (foreground < 0 || background < 0) {
                return ScreenCell{out.glyph, 0xFFFF}; // the terminal's own colours: no look of ours
            }
        }
        out.look = static_cast<std::uint16_t>(foreground | background << 4);
        return out;
    }
    VTermPos cursor() const
    {
        VTermPos pos;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
        return pos;
    }

private:
    std::unique_ptr<VTerm, decltype(&vterm_free)> vt_;
    VTermScreen* screen_;
};

using Frame = std::vector<ScreenCell>;

void text(Frame& f, int row, int column, const std::u32string& s, std::uint16_t look)
{
    for (const char32_t c : s) {
        f[static_cast<std::size_t>(row * columns + column++)] = ScreenCell{c, look};
    }
}

// The screens a run goes through, in that order: the title page (a shade
// with a box of entries), the highlight moved, a page of text, the page
// moved up a line and then down a page's part, and a line on between a
// fixed heading and foot, a form in white on blue with
// its last cell written, the form wiped, and a chart of blocks.
std::vector<Frame> screens()
{
    std::vector<Frame> out;
    Frame title(rows * columns, ScreenCell{U'▓', 0x09});
    text(title, 3, 14, U"Predict the Treasury Bond Yield One Month Ahead", 0x1F);
    for (int entry = 0; entry < 6; ++entry) {
        text(title, 9 + entry, 13, U"  " + std::u32string(1, U'1' + entry) + U") Entry" + std::u32string(40, U' '),
             entry == 0 ? 0x3F : 0x1F);
    }
    out.push_back(title);
    Frame moved = title;
    text(moved, 9, 13, U"  1) Entry" + std::u32string(40, U' '), 0x1F);
    text(moved, 10, 13, U"  2) Entry" + std::u32string(40, U' '), 0x3F);
    out.push_back(moved);
    Frame page(rows * columns, ScreenCell{U' ', 0x07});
    for (int row = 0; row < rows; ++row) {
        text(page, row, 0, U"Line " + std::u32string(1, U'A' + row) + U" of the document, ÄÖÜ ½ ─│┌", 0x07);
    }
    out.push_back(page);
    Frame up(rows * columns, ScreenCell{U' ', 0x07});
    for (int row = 0; row < rows - 1; ++row) {
        std::copy_n(page.begin() + (row + 1) * columns, columns, up.begin() + row * columns);
    }
    text(up, 24, 0, U"A new last line", 0x07);
    out.push_back(up);
    Frame down(rows * columns, ScreenCell{U' ', 0x07});
    for (int row = 5; row < rows; ++row) {
        std::copy_n(up.begin() + (row - 5) * columns, columns, down.begin() + row * columns);
    }
    out.push_back(down);
    // Under a fixed heading and above a fixed foot, the page a line on.
    Frame held = down;
    for (int row = 1; row < rows - 2; ++row) {
        std::copy_n(down.begin() + (row + 1) * columns, columns, held.begin() + row * columns);
    }
    text(held, 0, 0, U"Heading", 0x70);
    text(held, rows - 2, 0, U"The line that came in", 0x07);
    text(held, rows - 1, 0, U"Foot", 0x70);
    Frame heldBefore = down;
    text(heldBefore, 0, 0, U"Heading", 0x70);
    text(heldBefore, rows - 1, 0, U"Foot", 0x70);
    out.push_back(heldBefore);
    out.push_back(held);
    Frame form(rows * columns, ScreenCell{U' ', 0x1F});
    text(form, 2, 10, U"Enter Column to change 1-3", 0x1F);
    text(form, 24, 70, U"last cell!", 0x4E);
    text(form, 12, 0, U"A full row of one colour, then another: " + std::u32string(40, U'='), 0x1E);
    out.push_back(form);
    out.emplace_back(rows * columns, ScreenCell{U' ', 0x1F});
    Frame chart(rows * columns, ScreenCell{U' ', 0x0F});
    for (int row = 5; row < 20; ++row) {
        text(chart, row, 10, std::u32string(static_cast<std::size_t>(row * 3), U'█'), 0x02);
        text(chart, row, 10 + row * 3, U"▌", 0x0C);
    }
    out.push_back(chart);
    return out;
}

// Every cell of the terminal as the frame has it.
void expectShows(const Vterm& vt, const Frame& frame, Colours colours, const std::string& where)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const ScreenCell want = frame[static_cast<std::size_t>(r * columns + c)];
            const ScreenCell got = vt.at(r, c, colours);
            ASSERT_TRUE(got == want) << where << ", row " << r << " column " << c << ": U+" << std::hex
                                     << static_cast<int>(got.glyph) << " look " << got.look << ", not U+"
                                     << static_cast<int>(want.glyph) << " look " << want.look;
        }
    }
}

TEST(ScreenWriter, EveryScreenShowsCellForCellOnEveryTerminal)
{
    for (const Terminal& terminal : terminals()) {
        ScreenWriter writer(terminal.controls, stylesFor(terminal.colours));
        writer.resize(rows, columns);
        Vterm vt;
        int step = 0;
        // The cursor at a cell of each screen, or hidden where it is left
        // anywhere.
        for (const Frame& frame : screens()) {
            Frame shown = frame;
            if (terminal.colours == Colours::none) {
                // Without colours a look is its flags alone.
                for (ScreenCell& cell : shown) {
                    cell.look = static_cast<std::uint16_t>((cell.look & 8) | ((cell.look >> 4) == 7 ? 0x70 : 0));
                }
            }
            const int cursorRow = step % 2 == 0 ? step : -1;
            vt.feed(writer.update(shown, cursorRow, 5));
            expectShows(vt, shown, terminal.colours, std::string(terminal.name) + ", screen " + std::to_string(step));
            if (cursorRow >= 0) {
                EXPECT_EQ(vt.cursor().row, cursorRow) << terminal.name << ", screen " << step;
                EXPECT_EQ(vt.cursor().col, 5) << terminal.name << ", screen " << step;
            }
            EXPECT_TRUE(writer.update(shown, -1, 0).empty()) << terminal.name << ": the same screen again";
            ++step;
        }
    }
}

TEST(ScreenWriter, ForgettingDrawsAllAgainOverWhateverShows)
{
    ScreenWriter writer(everything(), stylesFor(Colours::palette));
    writer.resize(rows, columns);
    const Frame title = screens().front();
    Vterm vt;
    vt.feed(writer.update(title, -1, 0));
    // Another writer (the shell, after a suspend) leaves its own screen.
    vt.feed("\033[m\033[H\033[2Jshell$ fg");
    writer.forget();
    vt.feed(writer.update(title, -1, 0));
    expectShows(vt, title, Colours::palette, "drawn again");
    EXPECT_EQ(writer.releasePen(), "\033[m") << "the pen handed back";
    EXPECT_EQ(writer.releasePen(), "") << "once";
}

TEST(ScreenWriter, ChangesNearTheCursorFirst)
{
    // A typed figure under the form taken in: its prompt line wiped just
    // above the cursor, and the figure shown further up. From the cursor
    // the wipe is a line up and one erase.
    Frame typed(rows * columns, ScreenCell{U' ', 0x1F});
    text(typed, 8, 36, U"0.00000", 0x1F);
    text(typed, 18, 0, U"Enter Number 1-8 to Change", 0x1F);
    text(typed, 19, 0, U"?3125", 0x1F);
    Frame entered(rows * columns, ScreenCell{U' ', 0x1F});
    text(entered, 8, 36, U"3125   ", 0x1F);
    text(entered, 18, 0, U"Enter Number 1-8 to Change", 0x1F);
    ScreenWriter writer(everything(), stylesFor(Colours::palette));
    writer.resize(rows, columns);
    Vterm vt;
    vt.feed(writer.update(typed, 20, 0));
    const std::string bytes = writer.update(entered, 18, 27);
    vt.feed(bytes);
    expectShows(vt, entered, Colours::palette, "taken in");
    EXPECT_EQ(bytes, "\033[A\033[K\033[9;37H3125\033[K\033[19;28H");
}

TEST(ScreenWriter, FewestBytes)
{
    const auto bytesFor = [](const TerminalControls& controls, const Frame& before, const Frame& after) {
        ScreenWriter writer(controls, stylesFor(Colours::palette));
        writer.resize(rows, columns);
        writer.update(before, -1, 0);
        return writer.update(after, -1, 0);
    };
    const Frame blank(rows * columns, ScreenCell{U' ', 0x1F});
    Frame one = blank;
    text(one, 2, 10, U"x", 0x1F);
    EXPECT_EQ(bytesFor(everything(), blank, one), "\033[3;11Hx") << "one cell: a move and the character";

    // A row of the shade is the character and a repeat, UTF-8 or not.
    Frame shade = blank;
    text(shade, 4, 0, std::u32string(columns, U'▓'), 0x09);
    EXPECT_EQ(bytesFor(everything(), blank, shade), "\033[5H\033[38;5;9;48;5;0m▓\033[79b");
    TerminalControls noRepeat = everything();
    noRepeat.repeat = false;
    EXPECT_EQ(bytesFor(noRepeat, blank, shade).size(), 4 + 16 + 80 * 3) << "without rep, every character";

    // A new screen goes out as a clear in its commonest blank and the rest.
    const std::string title = bytesFor(everything(), blank, screens().front());
    EXPECT_LT(title.size(), 900U) << title;
    // Rows moved up: a scroll and the new row.
    const std::vector<Frame> all = screens();
    const std::string scroll = bytesFor(everything(), all[2], all[3]);
    EXPECT_LT(scroll.size(), 40U) << scroll;
}

} // namespace
