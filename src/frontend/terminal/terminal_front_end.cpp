#define NCURSES_WIDECHAR 1
#include "frontend/terminal/terminal_front_end.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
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

// The white on blue of every text screen, in terminal colours, becomes
// ncurses' pair 0, the "normal" look that ncurses returns the terminal to
// after every update: then an update in white on blue, a typed character
// say, needs no colour change before it nor a reset after it.
constexpr std::uint8_t screenAttribute = 31;

void appendCapability(char* out, std::size_t size, const char* name)
{
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return;
    }
    const std::size_t used = std::strlen(out);
    std::strncat(out, value, size - used - 1);
}

// Bracketed paste, for terminals that name it or are xterm-like.
constexpr const char* bracketedPasteOn = "\033[?2004h";
constexpr const char* bracketedPasteOff = "\033[?2004l";

// The window's title kept and set, and the cursor an underline, as the
// PC's was; then the title given back and the terminal's own cursor shape.
constexpr const char* xtermHello = "\033[22;0t\033]2;pbond\007\033[4 q";
constexpr const char* xtermGoodbye = "\033[0 q\033[23;0t";

// Terminals that know xterm's title stack and cursor shapes, or pass over
// what they do not know without showing it.
bool isXtermLike(const char* type)
{
    for (const char* family : {"xterm", "tmux", "screen", "rxvt", "alacritty", "foot", "kitty", "wezterm", "vte",
                               "gnome", "konsole", "st-", "contour"}) {
        if (std::strncmp(type, family, std::strlen(family)) == 0) {
            return true;
        }
    }
    return false;
}

bool hasCapability(const char* name)
{
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

// Straight to the terminal, between ncurses' updates (ncurses has flushed).
void writeAll(const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(STDOUT_FILENO, text, left);
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

// ncurses goes back to its normal look (pair 0, the screens' white on blue)
// by the attribute reset, then the terminal's original colours ("op", as
// 39;49), then the two colours: the middle step is spent, as the reset
// before it has already restored the original colours where the terminal
// follows ECMA-48 (xterm and those that copy it). With the fixed colours'
// longer sequences it alone tipped a highlight's move over its byte budget.
// The terminal description's text is ncurses' own copy for this run.
bool dropRedundantColourReset()
{
    const char* reset = tigetstr("sgr0");
    char* original = tigetstr("op");
    if (reset == nullptr || reset == reinterpret_cast<char*>(-1) || original == nullptr ||
        original == reinterpret_cast<char*>(-1)) {
        return false;
    }
    // Only where the reset is the ECMA-48 one and the colours the usual.
    if (std::strstr(reset, "\033[m") == nullptr && std::strstr(reset, "\033[0m") == nullptr) {
        return false;
    }
    if (std::strcmp(original, "\033[39;49m") != 0) {
        return false;
    }
    original[0] = '\0';
    return true;
}

cchar_t cursesCell(const FrameCell& cell)
{
    const wchar_t text[2] = {cell.glyph, L'\0'};
    const attr_t look = ((cell.flags & FrameCell::bold) != 0 ? A_BOLD : A_NORMAL) |
                        ((cell.flags & FrameCell::reverse) != 0 ? A_REVERSE : A_NORMAL);
    cchar_t out;
    setcchar(&out, text, look, cell.pair, nullptr);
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
    look_.unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    insideTmux_ = std::getenv("TMUX") != nullptr;

    termios modes{};
    const bool haveModes = tcgetattr(STDIN_FILENO, &modes) == 0;
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0' || std::strcmp(type, "dumb") == 0) {
        return false;
    }
    SCREEN* terminal = newterm(nullptr, stdout, stdin);
    if (terminal == nullptr) {
        return false;
    }
    // A terminal that cannot place the cursor cannot show a screen.
    if (!hasCapability("cup")) {
        endwin();
        delscreen(terminal);
        return false;
    }
    xtermLike_ = isXtermLike(type);
    hasAlternateScreen_ = hasCapability("smcup");
    bracketedPaste_ = xtermLike_ || hasCapability("BE");
    started_ = true;
    cbreak(); // keeps Ctrl-C as SIGINT
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    defineHomeAndEndSequences();
    intrflush(stdscr, FALSE);
    set_escdelay(escapeDelayMs);
    wtimeout(stdscr, keyPollMs);
    if (const char* choice = std::getenv("PBOND_COLOURS"); !coloursChosen_ && choice != nullptr) {
        themeColours_ = std::strcmp(choice, "terminal") == 0; // the environment's choice, for every run
    }

    // What endwin would send, kept for a handler that cannot call it.
    char reset[512] = "";
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
        appendCapability(reset, sizeof reset, name);
    }
    if (bracketedPaste_) {
        std::strncat(reset, bracketedPasteOff, sizeof reset - std::strlen(reset) - 1);
    }
    if (xtermLike_) {
        std::strncat(reset, xtermGoodbye, sizeof reset - std::strlen(reset) - 1);
    }
    if (!hasAlternateScreen_) {
        appendCapability(reset, sizeof reset, "clear");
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
    // Colours only once the screen is back: ncurses resets the user's whole
    // palette (xterm's OSC 104) when it takes a screen with colours back,
    // though pbond never changes the palette.
    doupdate();
    if (has_colors() && start_color() == OK) {
        look_.colourCount = COLORS >= 256 && !themeColours_ ? 256 : COLORS >= 16 ? 16 : 8;
        const TerminalColours screen = terminalColours(screenAttribute, look_.colourCount);
        screenForeground_ = static_cast<short>(screen.foreground);
        screenBackground_ = static_cast<short>(screen.background);
        normalIsScreenColour_ =
            look_.colourCount >= 16 && assume_default_colors(screenForeground_, screenBackground_) == OK;
        // ncurses' endwin() then leaves the screens' colours set, so stop()
        // resets them itself.
        resetColoursAtEnd_ = normalIsScreenColour_ && dropRedundantColourReset();
    }
    // Pasted text comes marked, so it is never taken for keys.
    if (bracketedPaste_) {
        writeAll(bracketedPasteOn);
    }
    if (xtermLike_) {
        writeAll(xtermHello);
    }
    redrawAll_ = true;
    return true;
}

void TerminalFrontEnd::stop()
{
    if (!started_) {
        return;
    }
    // Without an alternate screen the program's screen would stay behind.
    if (!hasAlternateScreen_) {
        werase(stdscr);
        wattrset(stdscr, A_NORMAL);
        clearok(curscr, TRUE);
        wrefresh(stdscr);
    }
    endwin();
    if (resetColoursAtEnd_) {
        writeAll("\033[m");
    }
    if (bracketedPaste_) {
        writeAll(bracketedPasteOff);
    }
    if (xtermLike_) {
        writeAll(xtermGoodbye);
    }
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
        std::optional<Keystroke> key;
        if (kind == OK && code == 27) {
            const KeySequenceReader::Result sequence = readAfterEscape();
            if (sequence == KeySequenceReader::Result::pasteStart) {
                pasting_ = true;
                pasteLineEnded_ = false;
                continue;
            }
            if (sequence == KeySequenceReader::Result::pasteEnd) {
                pasting_ = false;
                continue;
            }
            if (sequence == KeySequenceReader::Result::loneEscape) {
                key = keystrokeForTypedCharacter(code, look_.unicode);
            } else if (sequence == KeySequenceReader::Result::key) {
                key = sequences_.key();
            }
            // Nothing inside a paste is a key.
            if (pasting_) {
                continue;
            }
        } else if (pasting_) {
            // Pasted text is typed only into a line being entered, up to its
            // first line end; anywhere else a paste would act as keys.
            if (kind != OK || code == L'\r' || code == L'\n') {
                pasteLineEnded_ = pasteLineEnded_ || kind == OK;
                continue;
            }
            if (!pc.lineInputOpen || pasteLineEnded_ || code < 32 || code == 127) {
                continue;
            }
            key = keystrokeForTypedCharacter(code, look_.unicode);
        } else {
            key = kind == KEY_CODE_YES ? keystrokeForKeyCode(code) : keystrokeForTypedCharacter(code, look_.unicode);
        }
        // Keys typed while the screen cannot be seen would act blindly; q
        // ends the run as a hang-up does, without saving.
        if (tooSmall_ && key && (key->character == 'q' || key->character == 'Q')) {
            return false;
        }
        if (!key || tooSmall_) {
            continue;
        }
        pushKey(pc, *key);
        return true;
    }
}

KeySequenceReader::Result TerminalFrontEnd::readAfterEscape()
{
    // ncurses has already waited the escape delay after the Esc, or has
    // read on until the sequence matched none it knows: what belongs to the
    // Esc is there at once. Later characters of a sequence get the delay.
    sequences_.begin();
    KeySequenceReader::Result result = KeySequenceReader::Result::more;
    wtimeout(stdscr, 0);
    while (result == KeySequenceReader::Result::more) {
        wint_t next = 0;
        const int kind = wget_wch(stdscr, &next);
        if (kind == ERR) {
            result = sequences_.timedOut();
        } else if (kind == KEY_CODE_YES) {
            // A key ncurses knows cut the sequence short; it is dropped too.
            result = KeySequenceReader::Result::ignored;
        } else {
            result = sequences_.feed(static_cast<char32_t>(next));
        }
        wtimeout(stdscr, escapeDelayMs);
    }
    wtimeout(stdscr, keyPollMs);
    return result;
}

void TerminalFrontEnd::present(const PcModel& pc)
{
    if (!redrawAll_ && pc.revision == shownRevision_) {
        return;
    }
    int height = 0;
    int width = 0;
    getmaxyx(stdscr, height, width);
    frame_.draw(pc, look_, *this);
    // One row short (80x24, or tmux's status line on 80x25): the top row
    // goes, where it holds nothing but one cell repeated (as on every screen
    // in use).
    const bool fits = height >= PcModel::rows && width >= PcModel::columns;
    const int topRow =
        !fits && height == PcModel::rows - 1 && width >= PcModel::columns && frame_.rowIsUniform(0) ? 1 : 0;
    const bool tooSmall = !fits && topRow == 0;
    if (tooSmall != tooSmall_ || topRow != topRow_) {
        redrawAll_ = true;
    }
    tooSmall_ = tooSmall;
    topRow_ = topRow;
    // A new screen whose cells nearly all change goes out faster as a blank
    // screen and then its other cells.
    FrameCell background;
    const bool blankFirst = !redrawAll_ && !tooSmall && frame_.clearingPays(background);
    if (redrawAll_) {
        // Clears what lies beyond the 80x25 screen; ncurses still sends only
        // the cells that end up different.
        werase(stdscr);
    }
    sendFrame(blankFirst, background);
    if (tooSmall) {
        // As much of the screen as fits, and over it how to go on.
        drawTooSmallNotice(height, width);
    }
    const bool cursorShown = !tooSmall && pc.mode != VideoMode::graphics640x350 && !pc.cursorHidden() &&
                             pc.cursorRow >= topRow && pc.cursorColumn >= 0 && pc.cursorColumn < PcModel::columns;
    if (cursorShown) {
        wmove(stdscr, pc.cursorRow - topRow, pc.cursorColumn);
    }
    // A hidden cursor may stay wherever the update leaves it, which spares
    // a move to it after every update.
    leaveok(stdscr, cursorShown ? FALSE : TRUE);
    curs_set(cursorShown ? 1 : 0);
    wnoutrefresh(stdscr);
    doupdate();
    frame_.markShown();
    shownRevision_ = pc.revision;
    redrawAll_ = false;
}

void TerminalFrontEnd::drawTooSmallNotice(int height, int width)
{
    wattrset(stdscr, A_NORMAL);
    char lines[4][80];
    int count = 0;
    std::snprintf(lines[count++], sizeof lines[0], "pbond needs a terminal of at least %dx%d", PcModel::columns,
                  PcModel::rows);
    std::snprintf(lines[count++], sizeof lines[0], "please enlarge it (now %dx%d)", width, height);
    std::snprintf(lines[count++], sizeof lines[0], "Ctrl-C or q: quit without saving");
    if (insideTmux_) {
        std::snprintf(lines[count++], sizeof lines[0], "in tmux: set status off, or a larger window");
    }
    int longest = 0;
    for (int i = 0; i < count; ++i) {
        longest = std::max(longest, static_cast<int>(std::strlen(lines[i])));
    }
    // A box of blanks round the lines, so the screen behind cannot mingle.
    const int boxWidth = std::min(width, longest + 2);
    const int column = (width - boxWidth) / 2;
    const int firstRow = std::max(0, (height - count) / 2 - 1);
    for (int row = firstRow; row < std::min(height, firstRow + count + 2); ++row) {
        mvwhline(stdscr, row, column, ' ', boxWidth);
    }
    for (int i = 0; i < count; ++i) {
        const int row = firstRow + 1 + i;
        const int length = static_cast<int>(std::strlen(lines[i]));
        const int start = width > length ? (width - length) / 2 : 0;
        if (row < height) {
            mvwaddnstr(stdscr, row, start, lines[i], width - start);
        }
    }
}

short TerminalFrontEnd::pairFor(int foreground, int background)
{
    if (normalIsScreenColour_ && foreground == screenForeground_ && background == screenBackground_) {
        return 0;
    }
    for (int i = 0; i < pairCount_; ++i) {
        if (pairs_[i].foreground == foreground && pairs_[i].background == background) {
            return pairs_[i].pair;
        }
    }
    if (pairCount_ >= static_cast<int>(std::size(pairs_)) || nextPair_ >= COLOR_PAIRS ||
        init_pair(nextPair_, static_cast<short>(foreground), static_cast<short>(background)) == ERR) {
        return 0;
    }
    pairs_[pairCount_++] = MadePair{static_cast<short>(foreground), static_cast<short>(background), nextPair_};
    return nextPair_++;
}

void TerminalFrontEnd::sendFrame(bool blankFirst, const FrameCell& background)
{
    if (blankFirst) {
        // A screen of nothing but the blank goes out as one erase; then the
        // frame itself needs only its other cells. (A clearok() update would
        // do the same in one go, but leaves ncurses unable to see the next
        // scroll as one.)
        const cchar_t blank = cursesCell(background);
        for (int row = topRow_; row < PcModel::rows; ++row) {
            for (int column = 0; column < PcModel::columns; ++column) {
                mvwadd_wchnstr(stdscr, row - topRow_, column, &blank, 1);
            }
        }
        leaveok(stdscr, TRUE);
        wnoutrefresh(stdscr);
        doupdate();
    }
    // Cells beyond a smaller terminal's edge are refused, and so left out.
    for (int row = topRow_; row < PcModel::rows; ++row) {
        for (int column = 0; column < PcModel::columns; ++column) {
            const cchar_t cell = cursesCell(frame_.at(row, column));
            // A cell write that does not move the cursor, so the bottom right
            // corner of an exactly 80x25 terminal is written like any other.
            mvwadd_wchnstr(stdscr, row - topRow_, column, &cell, 1);
        }
    }
}
