#define NCURSES_WIDECHAR 1
#include "frontend/terminal/terminal_front_end.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "frontend/screen_cells.h"
#include "frontend/terminal/terminal_keys.h"
#include "frontend/terminal/terminal_signals.h"

namespace {

// How long a lone Esc waits for the rest of a key sequence. ncurses waits a
// whole second by default, which makes Esc feel broken.
constexpr int escapeDelayMs = 25;
// How often the key wait looks for a stop signal or closed input.
constexpr int keyPollMs = 100;

// The white on blue of every text screen (attribute 31) in terminal colours.
// It becomes ncurses' pair 0, the "normal" look that ncurses returns the
// terminal to after every update: then an update in white on blue, a typed
// character say, needs no colour change before it nor a reset after it.
constexpr short screenForeground = 15;
constexpr short screenBackground = 4;

void appendCapability(char* out, std::size_t size, const char* name)
{
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return;
    }
    const std::size_t used = std::strlen(out);
    std::strncat(out, value, size - used - 1);
}

cchar_t cursesCell(wchar_t glyph, short pair, bool bold, bool reverse)
{
    const wchar_t text[2] = {glyph, L'\0'};
    cchar_t out;
    setcchar(&out, text, (bold ? A_BOLD : A_NORMAL) | (reverse ? A_REVERSE : A_NORMAL), pair, nullptr);
    return out;
}

} // namespace

TerminalFrontEnd::~TerminalFrontEnd()
{
    stop();
}

bool TerminalFrontEnd::start()
{
    if (started_) {
        return true;
    }
    std::setlocale(LC_ALL, "");
    unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

    termios modes{};
    const bool haveModes = tcgetattr(STDIN_FILENO, &modes) == 0;
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        return false;
    }
    started_ = true;
    cbreak(); // keeps Ctrl-C as SIGINT
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(escapeDelayMs);
    wtimeout(stdscr, keyPollMs);
    if (has_colors() && start_color() == OK) {
        colourCount_ = COLORS >= 16 ? 16 : 8;
        normalIsScreenColour_ = colourCount_ == 16 && assume_default_colors(screenForeground, screenBackground) == OK;
    }

    // What endwin would send, kept for a handler that cannot call it.
    char reset[512] = "";
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
        appendCapability(reset, sizeof reset, name);
    }
    if (haveModes) {
        saveTerminalReset(reset, modes);
    }
    installTerminalSignals();
    // Until a screen has been through endwin() once, ncurses takes itself
    // for a bare terminfo user and flushes its output at every cursor move,
    // so an update leaves as dozens of small writes. One endwin() now puts
    // it in its running state at the first update, which takes the terminal
    // over again; from then on an update is one write.
    endwin();
    redrawAll_ = true;
    return true;
}

void TerminalFrontEnd::stop()
{
    if (!started_) {
        return;
    }
    endwin();
    removeTerminalSignals();
    started_ = false;
}

int TerminalFrontEnd::stopSignal() const
{
    return pendingStopSignal();
}

bool TerminalFrontEnd::inputEnded() const
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) {
        return false;
    }
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        return true;
    }
    // Readable with nothing to read: the other end has gone.
    int waiting = 0;
    return (input.revents & POLLIN) != 0 && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0;
}

bool TerminalFrontEnd::awaitKey(PcModel& pc)
{
    if (!started_) {
        return false;
    }
    for (;;) {
        if (pendingStopSignal() != 0) {
            return false;
        }
        present(pc);
        wint_t code = 0;
        const int kind = wget_wch(stdscr, &code);
        if (kind == ERR) {
            if (pendingStopSignal() != 0 || inputEnded()) {
                return false;
            }
            continue;
        }
        if (kind == KEY_CODE_YES && code == static_cast<wint_t>(KEY_RESIZE)) {
            redrawAll_ = true;
            continue;
        }
        const std::optional<Keystroke> key =
            kind == KEY_CODE_YES ? keystrokeForKeyCode(code) : keystrokeForTypedCharacter(code, unicode_);
        // Keys typed while the screen cannot be seen would act blindly.
        if (!key || tooSmall_) {
            continue;
        }
        pushKey(pc, *key);
        return true;
    }
}

void TerminalFrontEnd::present(const PcModel& pc)
{
    int height = 0;
    int width = 0;
    getmaxyx(stdscr, height, width);
    if (height < PcModel::rows || width < PcModel::columns) {
        if (!tooSmall_ || redrawAll_) {
            drawTooSmallNotice(height, width);
        }
        tooSmall_ = true;
        redrawAll_ = false;
        return;
    }
    if (tooSmall_) {
        tooSmall_ = false;
        redrawAll_ = true;
    }
    if (!redrawAll_ && pc.revision == shownRevision_) {
        return;
    }
    if (pc.mode == VideoMode::graphics640x350) {
        drawGraphics(pc);
    } else {
        drawText(pc);
    }
    // A new screen whose cells nearly all change goes out faster as a blank
    // screen and then its other cells.
    Cell background;
    const bool blankFirst = !redrawAll_ && clearingPays(background);
    if (redrawAll_) {
        // Clears what lies beyond the 80x25 screen; ncurses still sends only
        // the cells that end up different.
        werase(stdscr);
    }
    sendFrame(blankFirst, background);
    if (pc.mode == VideoMode::graphics640x350) {
        leaveok(stdscr, TRUE);
        curs_set(0);
    } else {
        const bool visible =
            !pc.cursorHidden() && pc.cursorRow >= 0 && pc.cursorColumn >= 0 && pc.cursorColumn < PcModel::columns;
        if (visible) {
            wmove(stdscr, pc.cursorRow, pc.cursorColumn);
        }
        // A hidden cursor may stay wherever the update leaves it, which
        // spares a move to it after every update.
        leaveok(stdscr, visible ? FALSE : TRUE);
        curs_set(visible ? 1 : 0);
    }
    wnoutrefresh(stdscr);
    doupdate();
    shown_ = frame_;
    shownKnown_ = true;
    shownRevision_ = pc.revision;
    redrawAll_ = false;
}

void TerminalFrontEnd::drawTooSmallNotice(int height, int width)
{
    werase(stdscr);
    wattrset(stdscr, A_NORMAL);
    char lines[2][80];
    std::snprintf(lines[0], sizeof lines[0], "pbond needs a terminal of at least %dx%d", PcModel::columns,
                  PcModel::rows);
    std::snprintf(lines[1], sizeof lines[1], "please enlarge it (now %dx%d)", width, height);
    for (int i = 0; i < 2; ++i) {
        const int length = static_cast<int>(std::strlen(lines[i]));
        const int row = height / 2 - 1 + i;
        const int column = width > length ? (width - length) / 2 : 0;
        if (row >= 0 && row < height) {
            mvwaddnstr(stdscr, row, column, lines[i], width - column);
        }
    }
    curs_set(0);
    wnoutrefresh(stdscr);
    doupdate();
}

short TerminalFrontEnd::pairFor(int foreground, int background)
{
    if (normalIsScreenColour_ && foreground == screenForeground && background == screenBackground) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(foreground + 16 * background);
    if (pairs_[index] != 0) {
        return pairs_[index];
    }
    if (nextPair_ >= COLOR_PAIRS ||
        init_pair(nextPair_, static_cast<short>(foreground), static_cast<short>(background)) == ERR) {
        return 0;
    }
    pairs_[index] = nextPair_;
    return nextPair_++;
}

void TerminalFrontEnd::placeCell(int row, int column, char32_t glyph, char ascii, std::uint8_t attribute)
{
    attr_t look = A_NORMAL;
    short pair = 0;
    if (colourCount_ != 0) {
        const TerminalColours colours = terminalColours(attribute, colourCount_);
        pair = pairFor(colours.foreground, colours.background);
        if (colours.bold) {
            look |= A_BOLD;
        }
    } else {
        // No colours at all: light on dark stays plain, anything on a
        // coloured background shows reversed.
        if ((attribute & 0x70) != 0) {
            look |= A_REVERSE;
        }
        if ((attribute & 8) != 0) {
            look |= A_BOLD;
        }
    }
    Cell& cell = frame_[static_cast<std::size_t>(row * PcModel::columns + column)];
    cell.glyph = unicode_ ? static_cast<wchar_t>(glyph) : static_cast<wchar_t>(ascii);
    cell.pair = pair;
    cell.flags =
        static_cast<std::uint8_t>(((look & A_BOLD) != 0 ? boldFlag : 0) | ((look & A_REVERSE) != 0 ? reverseFlag : 0));
}

bool TerminalFrontEnd::clearingPays(Cell& background) const
{
    if (!shownKnown_) {
        return false;
    }
    // The new frame's commonest blank, among the first few kinds of blank.
    constexpr int kinds = 8;
    Cell blanks[kinds];
    int counts[kinds]{};
    int known = 0;
    int changed = 0;
    for (std::size_t i = 0; i < frame_.size(); ++i) {
        const Cell& cell = frame_[i];
        changed += cell == shown_[i] ? 0 : 1;
        if (cell.glyph != L' ') {
            continue;
        }
        int k = 0;
        while (k < known && !(blanks[k] == cell)) {
            ++k;
        }
        if (k == known && known < kinds) {
            blanks[known++] = cell;
        }
        if (k < known) {
            ++counts[k];
        }
    }
    if (known == 0 || changed < static_cast<int>(frame_.size()) / 2) {
        return false;
    }
    int best = 0;
    for (int k = 1; k < known; ++k) {
        best = counts[k] > counts[best] ? k : best;
    }
    background = blanks[best];
    // After a screen of that blank, every other cell is written again,
    // changed or not; in return no row needs an erase (a move and an EL, six
    // bytes or so) for the blanks that changed.
    int keptCells = 0;
    int rowsToErase = 0;
    for (int row = 0; row < PcModel::rows; ++row) {
        bool erase = false;
        for (int column = 0; column < PcModel::columns; ++column) {
            const auto i = static_cast<std::size_t>(row * PcModel::columns + column);
            const bool same = frame_[i] == shown_[i];
            const bool blank = frame_[i] == background;
            keptCells += same && !blank ? 1 : 0;
            erase = erase || (!same && blank);
        }
        rowsToErase += erase ? 1 : 0;
    }
    constexpr int clearBytes = 7;
    return clearBytes + 2 * keptCells < 6 * rowsToErase;
}

void TerminalFrontEnd::sendFrame(bool blankFirst, const Cell& background)
{
    if (blankFirst) {
        // A screen of nothing but the blank goes out as one erase; then the
        // frame itself needs only its other cells. (A clearok() update would
        // do the same in one go, but leaves ncurses unable to see the next
        // scroll as one.)
        const cchar_t blank = cursesCell(background.glyph, background.pair, (background.flags & boldFlag) != 0,
                                         (background.flags & reverseFlag) != 0);
        for (int row = 0; row < PcModel::rows; ++row) {
            for (int column = 0; column < PcModel::columns; ++column) {
                mvwadd_wchnstr(stdscr, row, column, &blank, 1);
            }
        }
        leaveok(stdscr, TRUE);
        wnoutrefresh(stdscr);
        doupdate();
    }
    for (int row = 0; row < PcModel::rows; ++row) {
        for (int column = 0; column < PcModel::columns; ++column) {
            const Cell& shown = frame_[static_cast<std::size_t>(row * PcModel::columns + column)];
            const cchar_t cell =
                cursesCell(shown.glyph, shown.pair, (shown.flags & boldFlag) != 0, (shown.flags & reverseFlag) != 0);
            // A cell write that does not move the cursor, so the bottom right
            // corner of an exactly 80x25 terminal is written like any other.
            mvwadd_wchnstr(stdscr, row, column, &cell, 1);
        }
    }
}

void TerminalFrontEnd::drawText(const PcModel& pc)
{
    for (int row = 0; row < PcModel::rows; ++row) {
        for (int column = 0; column < PcModel::columns; ++column) {
            const std::uint8_t character = pc.characterAt(row, column);
            placeCell(row, column, cp437ToUnicode(character), cp437ToAscii(character), pc.attributeAt(row, column));
        }
    }
}

void TerminalFrontEnd::drawGraphics(const PcModel& pc)
{
    for (int row = 0; row < PcModel::rows; ++row) {
        for (int column = 0; column < PcModel::columns; ++column) {
            const auto cell = static_cast<std::size_t>(row * PcModel::columns + column);
            const std::uint8_t character = pc.graphicsCharacters[cell];
            if (character != 0) {
                // Text in graphics mode: its colour on the black screen.
                placeCell(row, column, cp437ToUnicode(character), cp437ToAscii(character),
                          static_cast<std::uint8_t>(pc.graphicsColours[cell] & 15));
                continue;
            }
            // Without Unicode the block is already its ASCII stand-in.
            const BlockCell block = blockCell(cellHalves(pc, row, column), unicode_);
            placeCell(row, column, block.glyph, static_cast<char>(block.glyph), block.attribute);
        }
    }
}
