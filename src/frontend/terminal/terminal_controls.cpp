// Fills each capability of the loaded terminal description with sample numbers and compares the
// result, byte for byte, with the form the screen writer sends. A mismatch in an optional control
// only leaves its flag false; one in cursor addressing, the pen reset or a look's SGR yields no
// setup at all. The lookups ask curses' current terminal, so one must be set up before writerSetup
// runs. The styles hold only for the TerminalLook passed in.
#define NCURSES_WIDECHAR 1
#include "frontend/terminal/terminal_controls.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace {

// The description's string, or empty where it has none.
std::string capability(const char* name)
{
    const char* value = tigetstr(name);
    // tigetstr gives null for an absent string and the pointer value -1 for a name that is no
    // string capability; neither may be read as text.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    return value;
}

// The string with parameters filled in; empty where there is none.
std::string filled(const char* name, long p1, long p2 = 0)
{
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    // tiparm's result lies in a buffer that the next call may reuse, so it is copied into a string
    // before returning.
    const char* out = tiparm(value, p1, p2);
    return out != nullptr ? out : std::string();
}

bool flag(const char* name)
{
    // tigetflag gives -1 for a name that is no boolean capability, so a plain truth test would
    // take that as set.
    return tigetflag(name) > 0;
}

// The parameters of an SGR in its ECMA-48 form, "\e[...m"; none otherwise.
std::optional<std::string> sgrParameters(const std::string& sequence)
{
    if (sequence.size() < 4 || sequence.compare(0, 2, "\033[") != 0 || sequence.back() != 'm') {
        return std::nullopt;
    }
    // Drops the two leading bytes and the final m: "\033[1m" has 4 bytes, which leaves 1 byte,
    // "1".
    std::string parameters = sequence.substr(2, sequence.size() - 3);
    for (const char c : parameters) {
        if ((c < '0' || c > '9') && c != ';') {
            return std::nullopt;
        }
    }
    return parameters;
}

} // namespace

std::optional<WriterSetup> writerSetup(const TerminalLook& look, bool lineFeedKept, bool insideTmux)
{
    WriterSetup setup;
    // Parameters count from 0 but the sequence from 1, so row 4, column 7 must come out as 5;8.
    if (filled("cup", 4, 7) != "\033[5;8H") {
        return std::nullopt;
    }
    // The writer resets the pen by its own CSI m.
    const std::string reset = capability("sgr0");
    // Searched for rather than compared whole, as sgr0 often resets the character set too.
    if (reset.find("\033[m") == std::string::npos && reset.find("\033[0m") == std::string::npos) {
        return std::nullopt;
    }
    TerminalControls& k = setup.controls;
    k.columnAddress = filled("hpa", 7) == "\033[8G";
    k.rowAddress = filled("vpa", 4) == "\033[5d";
    k.relativeMoves = filled("cuf", 5) == "\033[5C" && filled("cub", 5) == "\033[5D" && filled("cud", 5) == "\033[5B" &&
                      filled("cuu", 5) == "\033[5A";
    k.lineFeedDown = capability("cud1") == "\n" && lineFeedKept;
    k.backspace = capability("cub1") == "\b";
    k.eraseLine = capability("el") == "\033[K";
    k.eraseBelow = capability("ed") == "\033[J";
    const std::string clear = capability("clear");
    k.clearScreen = clear == "\033[H\033[2J" || clear == "\033[H\033[J";
    // The count includes the character itself: 5 in all is one x and 4 repeats.
    k.repeat = filled("rep", 'x', 5) == "x\033[4b";
    k.repeatWide = k.repeat && !insideTmux;
    k.scrollRegion = filled("csr", 2, 9) == "\033[3;10r";
    k.scrollUp = filled("indn", 3) == "\033[3S";
    k.scrollDown = filled("rin", 3) == "\033[3T";
    k.indexDown = capability("ind") == "\n";
    k.reverseIndex = capability("ri") == "\033M";
    k.deleteLines = filled("dl", 3) == "\033[3M";
    k.insertLines = filled("il", 3) == "\033[3L";
    k.backgroundErase = flag("bce");
    k.pendingWrap = flag("xenl");
    k.autoWrap = flag("am");

    const std::optional<std::string> bold = sgrParameters(capability("bold"));
    const std::optional<std::string> reverse = sgrParameters(capability("rev"));
    for (std::size_t i = 0; i < setup.styles.size(); ++i) {
        const LookColours colours = lookColours(static_cast<std::uint8_t>(i), look);
        LookStyle& style = setup.styles[i];
        if (colours.coloured) {
            const std::optional<std::string> foreground = sgrParameters(filled("setaf", colours.colours.foreground));
            const std::optional<std::string> background = sgrParameters(filled("setab", colours.colours.background));
            if (!foreground || !background) {
                return std::nullopt;
            }
            style.foreground = *foreground;
            style.background = *background;
        }
        // The writer sends the flags as 1 and 7.
        if ((colours.colours.bold && bold != "1") || (colours.reverse && reverse != "7")) {
            return std::nullopt;
        }
        style.bold = colours.colours.bold;
        style.reverse = colours.reverse;
    }
    return setup;
}
