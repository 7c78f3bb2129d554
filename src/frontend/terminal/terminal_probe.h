#pragma once
// What the terminal is and what it can do, found out before the program
// takes it over: from its description (terminfo), and from what it answers
// to one round of queries (the progressive keyboard protocol's, a colour's
// where the description offers fewer than 256, then the primary device
// attributes, which every terminal answers, so that a terminal silent on the
// rest costs one round trip and no wait). Where pbond cannot use the
// terminal, the probe says why. Reading the answers, and what they and the
// description come to, are plain data; only probeTerminal() touches the
// terminal. The description is read once, by ncurses' newterm(): the probe
// reads it there, and the front end runs on that screen.

#include <termios.h>

#include <cstddef>
#include <string>

using SCREEN = struct screen; // ncurses' own, as <curses.h> has it

// The facts of a terminal's description that pbond asks for.
struct TerminalDescription {
    bool cursorAddressing = false; // cup
    bool alternateScreen = false;  // smcup
    bool bracketedPaste = false;   // BE
    bool cursorShape = false;      // Ss
    bool title = false;            // tsl, or XT
    int colours = 0;               // colors; 0 for none
    // A description of the same terminal with 256 colours ("xterm" has
    // "xterm-256color"), for a terminal that says it has them; or empty.
    std::string with256Colours;
};

// What the terminal answered.
struct TerminalAnswers {
    bool keyboardProtocol = false; // it speaks the progressive keyboard protocol
    bool colours256 = false;       // it told colour 255, so it has 256
    bool deviceAttributes = false; // the last answer: nothing more will come
    std::string typed;             // keys typed meanwhile, for the key wait
};

// Takes the terminal's bytes as they come, in pieces of any size.
class AnswerReader {
public:
    void feed(const char* bytes, std::size_t count);
    bool complete() const { return answers_.deviceAttributes; }
    const TerminalAnswers& answers() const { return answers_; }

private:
    enum class State { ground, escape, csi, controlString, controlStringEscape };
    void finishSequence();
    void keep(const std::string& bytes);

    State state_ = State::ground;
    std::string sequence_; // the sequence being read, from its Esc
    TerminalAnswers answers_;
};

// The run's view of the environment.
struct TerminalEnvironment {
    std::string type;       // TERM
    std::string colourTerm; // COLORTERM
    bool insideTmux = false;
    bool unicode = false; // a UTF-8 locale
};

struct TerminalCapabilities {
    std::string type; // the description to run on
    bool unicode = false;
    bool insideTmux = false;
    bool alternateScreen = false;
    bool bracketedPaste = false;
    bool cursorShape = false;
    bool title = false;
    bool keyboardProtocol = false;
    int colours = 0; // of the description run on
    std::string typed;
};

// The queries to send. None where the description has no alternate screen
// (the Linux console, the VT100 family): such terminals speak none of them,
// and the Linux console would show a control string it does not know.
std::string startupQueries(const TerminalDescription& description, const TerminalEnvironment& environment);

// What the description and the answers come to. Where the description
// lacks bracketed paste, the cursor shape or the title, terminals of the
// xterm family (by the type's name) are taken to have them.
TerminalCapabilities capabilitiesOf(const TerminalEnvironment& environment, const TerminalDescription& description,
                                    const TerminalAnswers& answers);

enum class TerminalFault { none, notATerminal, typeUnset, noDescription, noCursorAddressing };

// The one-line message for a fault, naming the type.
std::string terminalFaultText(TerminalFault fault, const std::string& type);

struct TerminalProbe {
    TerminalFault fault = TerminalFault::none;
    TerminalCapabilities capabilities;
    // ncurses' screen on the terminal, made from the description the probe
    // read, so the description is read once (twice only where a terminal
    // of a type without 256 colours answers that it has them); null where
    // the probe found a fault. The front end takes it over. Its making has
    // queued output and set the terminal's modes, but written nothing.
    SCREEN* screen = nullptr;
    // The terminal's modes as the probe found them, before ncurses set its
    // own: what the end gives back.
    termios found{};
    bool haveFound = false;
};

// How long the probe waits for the device attributes of a terminal that
// answers nothing at all.
constexpr int answerLimitMs = 500;

// Probes the terminal on standard input and output.
TerminalProbe probeTerminal();
