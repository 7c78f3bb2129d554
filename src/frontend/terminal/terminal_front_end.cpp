#define NCURSES_WIDECHAR 1
#include "frontend/terminal/terminal_front_end.h"

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "frontend/screen_cells.h"
#include "frontend/terminal/terminal_controls.h"
#include "frontend/terminal/terminal_keys.h"
#include "frontend/terminal/terminal_signals.h"

namespace {

// Ctrl-Z as the terminal sends it, now that it raises no signal.
constexpr wint_t ctrlZ = 26;

// How long a lone Esc waits for the rest of a key sequence, unless the user
// set ESCDELAY. ncurses waits a whole second by default, which makes Esc
// feel broken. Under the keyboard protocol no Esc waits at all.
constexpr int defaultEscapeDelayMs = 25;

void appendCapability(char* out, std::size_t size, const char* name)
{
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return;
    }
    const std::size_t used = std::strlen(out);
    std::strncat(out, value, size - used - 1);
}

// Bracketed paste.
constexpr const char* bracketedPasteOn = "\033[?2004h";
constexpr const char* bracketedPasteOff = "\033[?2004l";

// The window's title kept and set; then given back.
constexpr const char* titleOn = "\033[22;0t\033]2;pbond\007";
constexpr const char* titleOff = "\033[23;0t";
// The cursor an underline, as the PC's was; then the terminal's own shape
// (0, not the description's Se, which names one shape of its own).
constexpr const char* underlineCursor = "\033[4 q";
constexpr const char* ownCursor = "\033[0 q";

// The progressive keyboard protocol: "disambiguate escape codes" pushed
// onto the terminal's stack of modes, and popped.
constexpr const char* keyboardProtocolOn = "\033[>1u";
constexpr const char* keyboardProtocolOff = "\033[<u";

// The signals the key wait sleeps through and wakes for.
sigset_t wakingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) {
        sigaddset(&set, signal);
    }
    return set;
}

// Straight to the terminal, between ncurses' updates (ncurses has flushed).
void writeAll(std::string_view bytes)
{
    const char* text = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(STDOUT_FILENO, text, left);
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

cchar_t cursesCell(wchar_t glyph, attr_t flags, short pair)
{
    const wchar_t text[2] = {glyph, L'\0'};
    cchar_t out;
    setcchar(&out, text, flags, pair, nullptr);
    return out;
}

// The too-small notice's lines: each text on a line of its own, broken at a
// blank where the terminal is narrower than it. The lines point into the
// texts, so the whole is made in place and never copied.
struct NoticeText {
    struct Line {
        const char* text;
        int length;
    };
    NoticeText() = default;
    NoticeText(const NoticeText&) = delete;
    NoticeText& operator=(const NoticeText&) = delete;
    char texts[4][80]{};
    Line lines[16]{};
    int count = 0;
};

void makeTooSmallNotice(NoticeText& out, int height, int width, bool insideTmux)
{
    auto& texts = out.texts;
    int textCount = 0;
    std::snprintf(texts[textCount++], sizeof texts[0], "pbond needs a terminal of %dx%d or more", PcModel::columns,
                  PcModel::rows - 1);
    std::snprintf(texts[textCount++], sizeof texts[0], "please enlarge it (now %dx%d)", width, height);
    std::snprintf(texts[textCount++], sizeof texts[0], "Ctrl-C or q: quit without saving");
    if (insideTmux) {
        std::snprintf(texts[textCount++], sizeof texts[0], "in tmux: set status off, or a larger window");
    }
    auto& lines = out.lines;
    int& count = out.count;
    for (int i = 0; i < textCount; ++i) {
        const char* text = texts[i];
        int left = static_cast<int>(std::strlen(text));
        while (left > 0 && count < static_cast<int>(std::size(lines))) {
            int length = std::min(left, std::max(1, width));
            if (length < left) {
                int cut = length;
                while (cut > 0 && text[cut] != ' ') {
                    --cut;
                }
                length = cut > 0 ? cut : length;
            }
            lines[count++] = NoticeText::Line{text, length};
            text += length;
            left -= length;
            while (left > 0 && *text == ' ') {
                ++text;
                --left;
            }
        }
    }
}

// The notice box's border around the box of boxHeight rows and boxWidth
// columns from (firstRow, column), in the notice's colour pair.
void drawNoticeBorder(int firstRow, int column, int boxHeight, int boxWidth, short notice)
{
    const int lastRow = firstRow + boxHeight - 1;
    const int lastColumn = column + boxWidth - 1;
    mvwhline_set(stdscr, firstRow, column + 1, WACS_HLINE, boxWidth - 2);
    mvwhline_set(stdscr, lastRow, column + 1, WACS_HLINE, boxWidth - 2);
    mvwvline_set(stdscr, firstRow + 1, column, WACS_VLINE, boxHeight - 2);
    mvwvline_set(stdscr, firstRow + 1, lastColumn, WACS_VLINE, boxHeight - 2);
    mvwadd_wch(stdscr, firstRow, column, WACS_ULCORNER);
    mvwadd_wch(stdscr, firstRow, lastColumn, WACS_URCORNER);
    mvwadd_wch(stdscr, lastRow, column, WACS_LLCORNER);
    // The bottom right corner of the terminal itself is written without
    // moving the cursor on, and so takes its colours with it.
    wchar_t glyph[CCHARW_MAX + 1]{};
    attr_t flags = A_NORMAL;
    short pair = 0;
    getcchar(WACS_LRCORNER, glyph, &flags, &pair, nullptr);
    cchar_t corner;
    setcchar(&corner, glyph, flags, notice, nullptr);
    mvwadd_wchnstr(stdscr, lastRow, lastColumn, &corner, 1);
}

} // namespace

TerminalFrontEnd::~TerminalFrontEnd()
{
    stop();
}

bool TerminalFrontEnd::start(const TerminalProbe& probe)
{
    if (started_) {
        return true;
    }
    if (probe.screen == nullptr) {
        return false;
    }
    set_term(probe.screen);
    const TerminalCapabilities& terminal = probe.capabilities;
    look_.unicode = terminal.unicode;
    insideTmux_ = terminal.insideTmux;
    title_ = terminal.title;
    cursorShape_ = terminal.cursorShape;
    hasAlternateScreen_ = terminal.alternateScreen;
    bracketedPaste_ = terminal.bracketedPaste;
    keyboardProtocol_ = terminal.keyboardProtocol;
    started_ = true;
    setTerminalModes();
    setUpKeys(terminal.typed);
    if (const char* choice = std::getenv("PBOND_COLOURS"); !coloursChosen_ && choice != nullptr) {
        themeColours_ = std::strcmp(choice, "terminal") == 0; // the environment's choice, for every run
    }
    handleSignals(probe.haveFound ? &probe.found : nullptr);
    // The screen taken: what newterm() queued (the alternate screen, the
    // keypad's mode) goes out with ncurses' first update, which clears it.
    doupdate();
    setUpWriter();
    leaveok(stdscr, TRUE);
    cursesDrewLast_ = true;
    sendHello();
    redrawAll_ = true;
    return true;
}

void TerminalFrontEnd::setTerminalModes()
{
    cbreak(); // keeps Ctrl-C as SIGINT
    noecho();
    nonl();
    // Ctrl-S and Ctrl-Q are keys, not flow control that freezes the screen.
    // Ctrl-Z is a key too, which pbond answers by giving the terminal back
    // first and then stopping its process group: were the terminal to send
    // SIGTSTP itself, a shell or script that started pbond would stop at
    // once, and its job-control shell would write its prompt while pbond's
    // screen still stood, to be wiped by pbond giving the screen back.
    if (termios running{}; tcgetattr(STDIN_FILENO, &running) == 0) {
        running.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF));
        running.c_cc[VSUSP] = _POSIX_VDISABLE;
        tcsetattr(STDIN_FILENO, TCSANOW, &running);
        def_prog_mode();
    }
}

void TerminalFrontEnd::setUpKeys(const std::string& typed)
{
    keypad(stdscr, TRUE);
    defineHomeAndEndSequences();
    intrflush(stdscr, FALSE);
    // ncurses has read ESCDELAY from the environment where the user set it.
    if (std::getenv("ESCDELAY") == nullptr) {
        set_escdelay(defaultEscapeDelayMs);
    }
    escapeDelayMs_ = get_escdelay();
    wtimeout(stdscr, 0);
    // Keys typed while the terminal was asked, for the first key waits.
    for (auto c = typed.rbegin(); c != typed.rend(); ++c) {
        ungetch(static_cast<unsigned char>(*c));
    }
}

void TerminalFrontEnd::handleSignals(const termios* modes)
{
    // What endwin would send, kept for a handler that cannot call it; the
    // keyboard protocol's mode is popped on the alternate screen, whose own
    // stack it was pushed on.
    char reset[512] = "";
    if (keyboardProtocol_) {
        std::strncat(reset, keyboardProtocolOff, sizeof reset - std::strlen(reset) - 1);
    }
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
        appendCapability(reset, sizeof reset, name);
    }
    for (const auto& [wanted, sequence] : {std::pair{bracketedPaste_, bracketedPasteOff},
                                           std::pair{cursorShape_, ownCursor}, std::pair{title_, titleOff}}) {
        if (wanted) {
            std::strncat(reset, sequence, sizeof reset - std::strlen(reset) - 1);
        }
    }
    if (!hasAlternateScreen_) {
        appendCapability(reset, sizeof reset, "clear");
    }
    if (modes != nullptr) {
        saveTerminalReset(reset, *modes);
    }
    installTerminalSignals();
}

void TerminalFrontEnd::setUpWriter()
{
    // ncurses' colours are started only when ncurses itself draws
    // (startColours): until then it sends no colour of its own, not even at
    // the end, nor resets the palette (xterm's OSC 104) when it takes a
    // screen with colours back.
    if (const int colours = tigetnum("colors"); has_colors() && colours > 0) {
        look_.colourCount = colours >= 256 && !themeColours_ ? 256 : colours >= 16 ? 16 : 8;
    }
    // pbond's own writer sends the frames, where the description speaks
    // its forms; a line feed moves down alone where output adds no CR.
    termios output{};
    const bool lineFeedKept =
        tcgetattr(STDOUT_FILENO, &output) == 0 && ((output.c_oflag & OPOST) == 0 || (output.c_oflag & ONLCR) == 0);
    if (std::optional<WriterSetup> setup = writerSetup(look_, lineFeedKept, insideTmux_)) {
        writer_.emplace(setup->controls, setup->styles);
    }
}

void TerminalFrontEnd::sendHello()
{
    // Esc told from a key sequence at once, where the terminal can say it.
    if (keyboardProtocol_) {
        writeAll(keyboardProtocolOn);
    }
    // Pasted text comes marked, so it is never taken for keys.
    if (bracketedPaste_) {
        writeAll(bracketedPasteOn);
    }
    if (title_) {
        writeAll(titleOn);
    }
    if (cursorShape_) {
        writeAll(underlineCursor);
    }
}

// The terminal as pbond found it, at the end and at Ctrl-Z alike: the
// keyboard protocol popped on the screen it was pushed on, then the screen
// given back, the colours ncurses leaves set reset, and the modes turned on
// at the start turned off.
void TerminalFrontEnd::giveTerminalBack()
{
    releasePen();
    if (keyboardProtocol_) {
        writeAll(keyboardProtocolOff);
    }
    endwin();
    if (bracketedPaste_) {
        writeAll(bracketedPasteOff);
    }
    if (cursorShape_) {
        writeAll(ownCursor);
    }
    if (title_) {
        writeAll(titleOff);
    }
}

void TerminalFrontEnd::stop()
{
    if (!started_) {
        return;
    }
    // Without an alternate screen the program's screen would stay behind.
    if (!hasAlternateScreen_) {
        releasePen();
        werase(stdscr);
        wattrset(stdscr, A_NORMAL);
        clearok(curscr, TRUE);
        wrefresh(stdscr);
    }
    giveTerminalBack();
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

int TerminalFrontEnd::nextInput(wint_t& code, bool& paused)
{
    paused = false;
    const sigset_t waking = wakingSignals();
    for (;;) {
        // What ncurses holds already, or a resize it has been told of.
        wtimeout(stdscr, 0);
        int kind = wget_wch(stdscr, &code);
        if (kind != ERR) {
            return kind;
        }
        // Then sleep until input, a signal or a resize. The signals are held
        // from the last look until ppoll() lets them in, so none can come
        // in between and leave the wait asleep.
        sigset_t previous;
        sigprocmask(SIG_BLOCK, &waking, &previous);
        kind = pendingStopSignal() != 0 ? ERR : wget_wch(stdscr, &code);
        if (kind != ERR || pendingStopSignal() != 0) {
            sigprocmask(SIG_SETMASK, &previous, nullptr);
            return kind;
        }
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int limit = paste_.waitLimitMs();
        timespec wait{limit / 1000, static_cast<long>(limit % 1000) * 1000000L};
        const int ready = ppoll(&input, 1, limit < 0 ? nullptr : &wait, &previous);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        if (ready == 0) {
            paused = true;
            return ERR;
        }
        if (ready > 0 && inputEnded()) {
            return ERR;
        }
    }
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
        bool paused = false;
        const int kind = nextInput(code, paused);
        if (kind == ERR) {
            if (paused) {
                paste_.inputPaused();
                continue;
            }
            return false;
        }
        if (kind == KEY_CODE_YES && code == static_cast<wint_t>(KEY_RESIZE)) {
            redrawAll_ = true;
            continue;
        }
        const std::optional<Keystroke> key =
            kind == OK && code == 27 ? keyAfterEscape(code) : typedKey(kind, code, pc.lineInputOpen);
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

std::optional<Keystroke> TerminalFrontEnd::keyAfterEscape(wint_t escape)
{
    const KeySequenceReader::Result sequence = readAfterEscape();
    if (sequence == KeySequenceReader::Result::pasteStart) {
        paste_.markStart();
        return std::nullopt;
    }
    if (sequence == KeySequenceReader::Result::pasteEnd) {
        paste_.markEnd();
        return std::nullopt;
    }
    // Nothing inside a paste is a key.
    if (paste_.takeSequence() == PasteFilter::Verdict::drop) {
        return std::nullopt;
    }
    // Ctrl-C and Ctrl-Z as the keyboard protocol sends them: what the
    // signals they no longer raise would have done, to the whole process
    // group as the terminal sends them.
    if (sequence == KeySequenceReader::Result::interrupt) {
        kill(0, SIGINT);
        return std::nullopt;
    }
    if (sequence == KeySequenceReader::Result::suspend) {
        suspend();
        return std::nullopt;
    }
    if (sequence == KeySequenceReader::Result::loneEscape) {
        return keystrokeForTypedCharacter(escape, look_.unicode);
    }
    if (sequence == KeySequenceReader::Result::key) {
        return sequences_.key();
    }
    return std::nullopt;
}

std::optional<Keystroke> TerminalFrontEnd::typedKey(int kind, wint_t code, bool lineInputOpen)
{
    switch (paste_.take(static_cast<char32_t>(code), kind == KEY_CODE_YES, lineInputOpen)) {
    case PasteFilter::Verdict::drop:
        return std::nullopt;
    case PasteFilter::Verdict::type:
        return keystrokeForTypedCharacter(code, look_.unicode);
    case PasteFilter::Verdict::key:
        // Ctrl-Z typed, not pasted.
        if (kind == OK && code == ctrlZ) {
            suspend();
            return std::nullopt;
        }
        return kind == KEY_CODE_YES ? keystrokeForKeyCode(code) : keystrokeForTypedCharacter(code, look_.unicode);
    }
    return std::nullopt;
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
        wtimeout(stdscr, escapeDelayMs_);
    }
    wtimeout(stdscr, 0);
    return result;
}

void TerminalFrontEnd::suspend()
{
    giveTerminalBack();
    // The default action stops the process; SIGCONT carries on from here.
    // The whole process group stops, as at the terminal's own Ctrl-Z, so a
    // shell or script that started pbond stops with it and the job-control
    // shell gets the terminal back.
    struct sigaction previous {};
    struct sigaction stopping {};
    stopping.sa_handler = SIG_DFL;
    sigemptyset(&stopping.sa_mask);
    sigaction(SIGTSTP, &stopping, &previous);
    kill(0, SIGTSTP);
    sigaction(SIGTSTP, &previous, nullptr);
    // The screen taken again (the alternate one first, whose stack the
    // keyboard protocol's mode goes on) by ncurses, which clears it; then
    // drawn whole.
    clearok(curscr, TRUE);
    doupdate();
    cursesRunning_ = true; // back from endwin()
    cursesDrewLast_ = true;
    sendHello();
    redrawAll_ = true;
}

void TerminalFrontEnd::present(const PcModel& pc)
{
    if (!redrawAll_ && pc.revision == shownRevision_) {
        return;
    }
    int height = 0;
    int width = 0;
    getmaxyx(stdscr, height, width);
    frame_.draw(pc, look_);
    // One row short (80x24, or tmux's status line on 80x25): the top row
    // goes, where it holds nothing but one cell repeated (as on every screen
    // in use).
    const bool fits = height >= PcModel::rows && width >= PcModel::columns;
    const int topRow =
        !fits && height == PcModel::rows - 1 && width >= PcModel::columns && frame_.rowIsUniform(0) ? 1 : 0;
    const bool tooSmall = !fits && topRow == 0;
    // On a larger terminal the screen stands in the middle, as a PC's on a
    // larger display, rounded to the top left.
    const int rowOffset = fits ? (height - PcModel::rows) / 2 : 0;
    const int columnOffset = tooSmall ? 0 : (width - PcModel::columns) / 2;
    if (tooSmall != tooSmall_ || topRow != topRow_ || rowOffset != rowOffset_ || columnOffset != columnOffset_) {
        redrawAll_ = true;
    }
    tooSmall_ = tooSmall;
    topRow_ = topRow;
    rowOffset_ = rowOffset;
    columnOffset_ = columnOffset;
    const bool cursorShown = !tooSmall && pc.mode != VideoMode::graphics640x350 && !pc.cursorHidden() &&
                             pc.cursorRow >= topRow && pc.cursorColumn >= 0 && pc.cursorColumn < PcModel::columns;
    const int cursorRow = cursorShown ? rowOffset_ + pc.cursorRow - topRow : -1;
    const int cursorColumn = cursorShown ? columnOffset_ + pc.cursorColumn : -1;
    if (tooSmall || !writer_) {
        drawWithCurses(height, width, tooSmall, cursorRow, cursorColumn);
    } else {
        writeFrame(height, width, cursorRow, cursorColumn);
    }
    shownRevision_ = pc.revision;
    redrawAll_ = false;
}

// ncurses keeps the terminal's modes and reads the keys, but does not draw:
// its own copy of the screen stays blank and untouched, so that reading a
// key never makes it send its copy (after a resize, ncurses marks it all
// touched). Whenever ncurses does draw (the notice, a return from a
// suspend), the writer forgets what the terminal shows and starts afresh.
void TerminalFrontEnd::writeFrame(int height, int width, int cursorRow, int cursorColumn)
{
    if (redrawAll_ || writer_->rows() != height || writer_->columns() != width) {
        // What lies beyond the 80x25 screen is black, and stays untouched
        // until the size changes.
        canvas_.assign(static_cast<std::size_t>(height * width), ScreenCell{U' ', frame_.marginLook()});
        writer_->resize(height, width);
        werase(stdscr);
        wnoutrefresh(stdscr);
    }
    if (cursesDrewLast_) {
        writer_->forget();
        cursesDrewLast_ = false;
    }
    for (int row = topRow_; row < PcModel::rows; ++row) {
        const FrameCell* from = &frame_.at(row, 0);
        std::copy(from, from + PcModel::columns,
                  canvas_.begin() + (rowOffset_ + row - topRow_) * width + columnOffset_);
    }
    // The cursor hidden before the frame goes out, and shown after it.
    if (cursorRow < 0) {
        curs_set(0);
    }
    writeAll(writer_->update(canvas_, cursorRow, cursorColumn));
    if (cursorRow >= 0) {
        curs_set(1);
    }
}

void TerminalFrontEnd::drawWithCurses(int height, int width, bool tooSmall, int cursorRow, int cursorColumn)
{
    if (!cursesRunning_) {
        // Until a screen has been through endwin() once, ncurses takes
        // itself for a bare terminfo user and flushes its output at every
        // cursor move, so an update of its own would leave as dozens of
        // small writes. One endwin() puts it in its running state at the
        // next update, which takes the terminal over again. Only here, the
        // first time ncurses draws: the writer's frames never need it.
        releasePen();
        endwin();
        doupdate();
        cursesRunning_ = true;
    }
    startColours();
    if (!cursesDrewLast_) {
        // What the writer sent is not in ncurses' copy: it draws all anew,
        // from its own normal pen, which a change of pen and back sends.
        releasePen();
        vidattr(A_BOLD);
        vidattr(A_NORMAL);
        clearok(curscr, TRUE);
        redrawAll_ = true;
    }
    if (redrawAll_) {
        const short pair = pairFor(frame_.marginLook());
        const cchar_t blank = cursesCell(L' ', A_NORMAL, pair);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                mvwadd_wchnstr(stdscr, row, column, &blank, 1);
            }
        }
    }
    // Cells beyond a smaller terminal's edge are refused, and so left out.
    for (int row = topRow_; row < PcModel::rows; ++row) {
        for (int column = 0; column < PcModel::columns; ++column) {
            const FrameCell& cell = frame_.at(row, column);
            const LookColours colours = lookColours(static_cast<std::uint8_t>(cell.look), look_);
            const attr_t flags = (colours.colours.bold ? A_BOLD : A_NORMAL) | (colours.reverse ? A_REVERSE : A_NORMAL);
            const cchar_t out = cursesCell(static_cast<wchar_t>(cell.glyph), flags, pairFor(cell.look));
            // A cell write that does not move the cursor, so the bottom right
            // corner of an exactly 80x25 terminal is written like any other.
            mvwadd_wchnstr(stdscr, rowOffset_ + row - topRow_, columnOffset_ + column, &out, 1);
        }
    }
    if (tooSmall) {
        // As much of the screen as fits, and over it how to go on.
        drawTooSmallNotice(height, width);
    }
    if (cursorRow >= 0) {
        wmove(stdscr, cursorRow, cursorColumn);
    }
    // A hidden cursor may stay wherever the update leaves it, which spares
    // a move to it after every update.
    leaveok(stdscr, cursorRow >= 0 ? FALSE : TRUE);
    curs_set(cursorRow >= 0 ? 1 : 0);
    wnoutrefresh(stdscr);
    doupdate();
    leaveok(stdscr, TRUE);
    cursesDrewLast_ = true;
}

void TerminalFrontEnd::releasePen()
{
    if (writer_) {
        writeAll(writer_->releasePen());
    }
}

void TerminalFrontEnd::drawTooSmallNotice(int height, int width)
{
    NoticeText text;
    makeTooSmallNotice(text, height, width, insideTmux_);
    const int count = text.count;
    int longest = 0;
    for (int i = 0; i < count; ++i) {
        longest = std::max(longest, text.lines[i].length);
    }
    // A box with a border and a blank column each side of the lines, all
    // its cells written, so the screen behind cannot show through; where
    // the terminal is narrower, the box is the terminal's width and the
    // lines are cut at its edge.
    const bool bordered = width >= longest + 4 && height >= count + 2;
    const int boxWidth = bordered ? longest + 4 : width;
    const int boxHeight = std::min(height, bordered ? count + 2 : count);
    const int column = (width - boxWidth) / 2;
    const int firstRow = (height - boxHeight) / 2;
    // In the screens' white on blue where the terminal has 16 colours or
    // more, else in its own.
    const short notice = look_.colourCount >= 16 ? pairFor(frame_.lookOf(0x1F)) : 0;
    wattr_set(stdscr, A_NORMAL, notice, nullptr);
    for (int row = firstRow; row < firstRow + boxHeight; ++row) {
        mvwhline(stdscr, row, column, ' ', boxWidth);
    }
    const int textRow = firstRow + (bordered ? 1 : 0);
    const int textColumn = column + (bordered ? 2 : 0);
    for (int i = 0; i < count && textRow + i < height; ++i) {
        mvwaddnstr(stdscr, textRow + i, textColumn, text.lines[i].text,
                   std::min(text.lines[i].length, width - textColumn));
    }
    if (bordered) {
        drawNoticeBorder(firstRow, column, boxHeight, boxWidth, notice);
    }
}

void TerminalFrontEnd::startColours()
{
    if (coloursStarted_ || look_.colourCount == 0 || start_color() != OK) {
        return;
    }
    coloursStarted_ = true;
}

short TerminalFrontEnd::pairFor(std::uint16_t look)
{
    const LookColours colours = lookColours(static_cast<std::uint8_t>(look), look_);
    if (!colours.coloured || !coloursStarted_) {
        return 0;
    }
    short& pair = lookPairs_[look & 0xFF];
    if (pair == 0 && nextPair_ < COLOR_PAIRS &&
        init_pair(nextPair_, static_cast<short>(colours.colours.foreground),
                  static_cast<short>(colours.colours.background)) == OK) {
        pair = nextPair_++;
    }
    return pair;
}
