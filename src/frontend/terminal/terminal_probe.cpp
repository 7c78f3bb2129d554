// Finds out whether and how pbond can use the terminal on standard input and output.
// probeTerminal() runs the steps in order: it reads the environment, opens an ncurses screen,
// reads that screen's description, sends one batch of queries and merges the results into
// TerminalCapabilities. AnswerReader sits between the raw bytes and the result, parting the
// terminal's answers from keys typed meanwhile. The order matters, since describe() reads ncurses'
// global cur_term, which newterm() sets. When a wider description turns out to fit, the first
// screen is dropped and another opened.
#define NCURSES_WIDECHAR 1
#include "frontend/terminal/terminal_probe.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The progressive keyboard protocol's query, a colour's (255, the last of
// 256), and the primary device attributes.
constexpr const char* keyboardQuery = "\033[?u";
constexpr const char* colourQuery = "\033]4;255;?\007";
constexpr const char* attributesQuery = "\033[c";

// Terminals that know xterm's title stack, cursor shapes and bracketed
// paste, or pass over what they do not know without showing it.
bool isXtermLike(const std::string& type)
{
    for (const char* family : {"xterm", "tmux", "screen", "rxvt", "alacritty", "foot", "kitty", "wezterm", "vte",
                               "gnome", "konsole", "st-", "contour"}) {
        // A prefix match, so "xterm-256color" counts as "xterm". A type shorter than the family
        // name compares unequal. "st-" keeps its dash so that other types that merely begin with
        // "st" do not match.
        if (type.compare(0, std::strlen(family), family) == 0) {
            return true;
        }
    }
    return false;
}

bool saysTrueColour(const std::string& colourTerm)
{
    return colourTerm == "truecolor" || colourTerm == "24bit";
}

bool hasString(const char* name)
{
    const char* value = tigetstr(name);
    // tigetstr gives -1 cast to a pointer for a name that is not a string capability, and null for
    // one the description lacks. An empty value counts as lacking too.
    return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

// The description ncurses has read for its screen (cur_term), as far as
// pbond needs it.
void describe(const std::string& type, TerminalDescription& out)
{
    out.cursorAddressing = hasString("cup");
    out.alternateScreen = hasString("smcup");
    out.bracketedPaste = hasString("BE");
    out.cursorShape = hasString("Ss");
    out.title = hasString("tsl") || tigetflag("XT") > 0;
    // tigetnum is negative for a missing number, which becomes 0 here.
    out.colours = std::max(0, tigetnum("colors"));
    if (out.colours < 256) {
        // Read apart, and the screen's own description made current again.
        TERMINAL* own = cur_term;
        const std::string wider = type + "-256color";
        int error = 0;
        // With an error pointer given, setupterm returns a failure instead of printing a message
        // and ending the program. On success it makes the wider description current, so that
        // tigetnum and del_curterm below act on that one; the screen's own must be made current
        // again afterwards on either path. "xterm" with 8 colours tries "xterm-256color".
        if (setupterm(wider.c_str(), STDOUT_FILENO, &error) == OK) {
            if (tigetnum("colors") >= 256) {
                out.with256Colours = wider;
            }
            del_curterm(cur_term);
        }
        set_curterm(own);
    }
}

// ncurses' screen on the terminal for the description of `type`; null where
// there is no such description.
SCREEN* openScreen(const std::string& type)
{
    return newterm(type.c_str(), stdout, stdin);
}

// A screen given up before it was used: it wrote nothing, and the terminal's
// modes go back as they were found.
void dropScreen(TerminalProbe& probe)
{
    delscreen(probe.screen);
    probe.screen = nullptr;
    if (probe.haveFound) {
        tcsetattr(STDIN_FILENO, TCSANOW, &probe.found);
    }
}

// One round of queries, answered within the limit or not at all. The
// terminal's echo is off meanwhile, so an answer never shows; signals wait
// until its modes are back.
TerminalAnswers ask(const std::string& queries)
{
    AnswerReader reader;
    termios saved{};
    // What is saved here are the modes in force since newterm(), not those in probe.found. With
    // nothing to ask, or no modes to read, the answers stay at their defaults and the terminal is
    // left alone.
    if (queries.empty() || tcgetattr(STDIN_FILENO, &saved) != 0) {
        return reader.answers();
    }
    sigset_t held;
    sigset_t previous;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
        sigaddset(&held, signal);
    }
    // Blocked before the modes change and released after they are restored, so that Ctrl-Z or a
    // kill cannot stop or end the program while the echo is off.
    sigprocmask(SIG_BLOCK, &held, &previous);
    termios quiet = saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // With both at 0, read() returns at once with what is there; the waiting is left to poll(),
    // which knows the deadline.
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    // After a short or failed write the answers may never come, so the wait is skipped and the
    // modes still go back.
    if (write(STDOUT_FILENO, queries.data(), queries.size()) == static_cast<ssize_t>(queries.size())) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(answerLimitMs);
        while (!reader.complete()) {
            // Rounded up, so that a remaining 0.4 ms polls for 1 ms instead of counting as 0 and
            // ending the wait early. The deadline is fixed, so answers that trickle in cannot
            // prolong it.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd input{STDIN_FILENO, POLLIN, 0};
            if (left <= 0 || poll(&input, 1, static_cast<int>(left)) <= 0) {
                break;
            }
            char bytes[256];
            const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
            if (n <= 0) {
                break;
            }
            reader.feed(bytes, static_cast<std::size_t>(n));
        }
    }
    // TCSANOW: keys typed ahead stay for the program.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return reader.answers();
}

} // namespace

namespace {

// Keys typed ahead that the key wait is given; ncurses takes back only so
// many.
constexpr std::size_t typedCapacity = 64;

} // namespace

void AnswerReader::keep(const std::string& bytes)
{
    // Appends only what still fits: with 60 bytes held, a sequence of 6 adds its first 4. The
    // min() keeps the unsigned subtraction from wrapping.
    answers_.typed.append(bytes, 0, typedCapacity - std::min(typedCapacity, answers_.typed.size()));
}

void AnswerReader::feed(const char* bytes, std::size_t count)
{
    // The state outlives the call, so an answer split between two reads is still recognised. Bytes
    // that follow the last answer in the same piece are handled too, and keys among them are kept.
    for (std::size_t i = 0; i < count; ++i) {
        const char c = bytes[i];
        switch (state_) {
        case State::ground:
            if (c == '\033') {
                sequence_.assign(1, c);
                state_ = State::escape;
            } else {
                keep(std::string(1, c));
            }
            break;
        case State::escape:
            sequence_ += c;
            // Esc [ opens a CSI sequence, Esc ] and Esc P a control string; with any other byte
            // the pair is already complete. Alt+x, sent as Esc x, is kept as those two bytes, and
            // in Esc O A the A simply follows as a plain byte.
            state_ = c == '[' ? State::csi : c == ']' || c == 'P' ? State::controlString : State::ground;
            if (state_ == State::ground) {
                finishSequence();
            }
            break;
        case State::csi:
            sequence_ += c;
            // Parameters such as digits, ';' and '?' lie below 0x40, so the first byte in this
            // range ends the sequence. A control byte or too great a length ends it as well, so
            // that a broken sequence cannot swallow the keys after it.
            if (c >= 0x40 && c <= 0x7E) {
                finishSequence();
            } else if (c < 0x20 || sequence_.size() > 64) {
                finishSequence();
            }
            break;
        case State::controlString:
            sequence_ += c;
            // The length limit lets the reader out of a string whose terminator never comes.
            if (c == '\007' || sequence_.size() > 256) {
                finishSequence();
            } else if (c == '\033') {
                state_ = State::controlStringEscape;
            }
            break;
        case State::controlStringEscape:
            sequence_ += c;
            // Esc and a backslash together are ST, the string's other terminator; an Esc before
            // anything else is taken as part of the string.
            if (c == '\\') {
                finishSequence();
            } else {
                state_ = State::controlString;
            }
            break;
        }
    }
}

void AnswerReader::finishSequence()
{
    // Back to ground first, so that every return below leaves the reader ready for the next byte.
    // A recognised answer only sets its flag; the rest, such as an arrow key's Esc [ A, goes to
    // keep() as typed input. The old bytes stay in sequence_ until the next Esc replaces them.
    state_ = State::ground;
    const std::string& s = sequence_;
    const auto digitsBetween = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if ((s[i] < '0' || s[i] > '9') && s[i] != ';') {
                return false;
            }
        }
        return true;
    };
    // CSI ? flags u, and CSI ? attributes c
    if (s.size() >= 4 && s[1] == '[' && s[2] == '?' && digitsBetween(3, s.size() - 1)) {
        // The final letter tells the two answers apart: Esc [ ? 1 u is the keyboard protocol's,
        // Esc [ ? 62 ; 4 c the device attributes.
        if (s.back() == 'u') {
            answers_.keyboardProtocol = true;
            return;
        }
        if (s.back() == 'c') {
            answers_.deviceAttributes = true;
            return;
        }
    }
    // OSC 4 ; 255 ; colour, ended by BEL or ST
    if (s.compare(0, 8, "\033]4;255;") == 0 && s.size() > 9 && s.compare(8, 1, "?") != 0) {
        // A '?' in the colour's place would be the query itself coming back, which proves nothing
        // about the terminal.
        answers_.colours256 = true;
        return;
    }
    keep(s);
}

std::string startupQueries(const TerminalDescription& description, const TerminalEnvironment& environment)
{
    if (!description.alternateScreen) {
        // An empty string makes ask() return before it changes the modes.
        return {};
    }
    std::string queries = keyboardQuery;
    // The colour is asked for only where the answer can change something: a wider description must
    // exist, and COLORTERM must not have settled the matter already.
    if (description.colours < 256 && !description.with256Colours.empty() && !saysTrueColour(environment.colourTerm)) {
        queries += colourQuery;
    }
    // Last, because its answer is what makes AnswerReader::complete() true and ends the wait; the
    // answer to a query sent after it could be missed.
    return queries + attributesQuery;
}

TerminalCapabilities capabilitiesOf(const TerminalEnvironment& environment, const TerminalDescription& description,
                                    const TerminalAnswers& answers)
{
    TerminalCapabilities out;
    const bool xtermLike = isXtermLike(environment.type);
    out.type = environment.type;
    out.colours = description.colours;
    if (description.colours < 256 && !description.with256Colours.empty() &&
        (answers.colours256 || saysTrueColour(environment.colourTerm))) {
        // A type that differs from the environment's is what tells probeTerminal() to open the
        // screen again: "xterm" with 8 colours and an answer for colour 255 becomes
        // "xterm-256color" with 256.
        out.type = description.with256Colours;
        out.colours = 256;
    }
    out.unicode = environment.unicode;
    out.insideTmux = environment.insideTmux;
    out.alternateScreen = description.alternateScreen;
    out.bracketedPaste = description.bracketedPaste || xtermLike;
    out.cursorShape = description.cursorShape || xtermLike;
    out.title = description.title || xtermLike;
    out.keyboardProtocol = answers.keyboardProtocol;
    out.typed = answers.typed;
    return out;
}

std::string terminalFaultText(TerminalFault fault, const std::string& type)
{
    switch (fault) {
    case TerminalFault::none:
        break;
    case TerminalFault::notATerminal:
        return "pbond: needs a terminal: standard input and output must both be one";
    case TerminalFault::typeUnset:
        return "pbond: cannot use this terminal: TERM is not set, so its type is unknown";
    case TerminalFault::noDescription:
        return "pbond: cannot use this terminal (TERM=" + type + "): no description of that type is installed";
    case TerminalFault::noCursorAddressing:
        return "pbond: cannot use this terminal (TERM=" + type + "): it cannot place the cursor";
    }
    return {};
}

TerminalProbe probeTerminal()
{
    TerminalProbe probe;
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        probe.fault = TerminalFault::notATerminal;
        return probe;
    }
    // Before nl_langinfo() and newterm(), since both go by the locale in force; without it the
    // program stays in the "C" locale.
    std::setlocale(LC_ALL, "");
    TerminalEnvironment environment;
    const char* type = std::getenv("TERM");
    const char* colourTerm = std::getenv("COLORTERM");
    environment.type = type != nullptr ? type : "";
    environment.colourTerm = colourTerm != nullptr ? colourTerm : "";
    environment.insideTmux = std::getenv("TMUX") != nullptr;
    environment.unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // Set this early so that a fault found below can name the type in its message.
    probe.capabilities.type = environment.type;
    if (environment.type.empty()) {
        probe.fault = TerminalFault::typeUnset;
        return probe;
    }
    // Must come before newterm(), which sets modes of its own.
    probe.haveFound = tcgetattr(STDIN_FILENO, &probe.found) == 0;
    probe.screen = openScreen(environment.type);
    if (probe.screen == nullptr) {
        probe.fault = TerminalFault::noDescription;
        return probe;
    }
    TerminalDescription description;
    describe(environment.type, description);
    if (!description.cursorAddressing) {
        dropScreen(probe);
        probe.fault = TerminalFault::noCursorAddressing;
        return probe;
    }
    const TerminalAnswers answers = ask(startupQueries(description, environment));
    probe.capabilities = capabilitiesOf(environment, description, answers);
    if (probe.capabilities.type != environment.type) {
        // The terminal has the colours of a wider description: the screen
        // on that one instead.
        dropScreen(probe);
        // dropScreen() has put the found modes back, so this screen starts from the same modes as
        // the first. The type is already the wider one, so a failure here is reported under that
        // name.
        probe.screen = openScreen(probe.capabilities.type);
        if (probe.screen == nullptr) {
            probe.fault = TerminalFault::noDescription;
        }
    }
    return probe;
}
