#pragma once
// The front end for a person at a terminal, on ncursesw: the display. It
// shows the PC screen in the middle of the terminal, turns the terminal's
// keys into PC keystrokes, and gives the terminal back as it found it on
// every way out. This is the part that talks to ncurses: what the terminal
// can do is found out before it (terminal_probe.h), and what a frame holds,
// what a key means and what a paste types are worked out without it
// (terminal_frame.h, terminal_keys.h, key_sequences.h, paste_filter.h).

#include <cstdint>

#include "frontend/front_end.h"
#include "frontend/terminal/key_sequences.h"
#include "frontend/terminal/paste_filter.h"
#include "frontend/terminal/terminal_frame.h"
#include "frontend/terminal/terminal_probe.h"

class TerminalFrontEnd : public FrontEnd, private ColourPairs {
public:
    TerminalFrontEnd() = default;
    ~TerminalFrontEnd() override;
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    // The terminal's own 16 colours, as its theme sets them, even where the
    // PC's could be sent; without this choice, PBOND_COLOURS=terminal in the
    // environment makes it. Before start().
    void useThemeColours(bool theme)
    {
        themeColours_ = theme;
        coloursChosen_ = true;
    }
    // Takes over the terminal on standard input and output, as the probe
    // found it. False (with nothing changed) where ncurses cannot start on it.
    bool start(const TerminalCapabilities& terminal);
    // Gives the terminal back; safe to call more than once.
    void stop();

    bool awaitKey(PcModel& pc) override;

    // The stop signal (SIGINT, SIGTERM, SIGHUP) that ended the run, or 0.
    int stopSignal() const;

private:
    void present(const PcModel& pc);
    void drawTooSmallNotice(int height, int width);
    void sendFrame(bool blankFirst, const FrameCell& background);
    short pairFor(int foreground, int background) override;
    bool inputEnded() const;
    // The next character or key code, sleeping until there is one; ERR where
    // a stop signal came, the input ended, or (`paused`) nothing came within
    // the paste's limit.
    int nextInput(wint_t& code, bool& paused);
    // The rest of a sequence that ncurses handed over as an Esc.
    KeySequenceReader::Result readAfterEscape();
    // Ctrl-Z under the keyboard protocol: the terminal given back, the
    // process stopped as SIGTSTP stops it, and taken over again.
    void suspend();
    // What start() sends after the screen is taken, and stop() before it is
    // given back.
    void sendHello();
    void giveTerminalBack();

    bool started_ = false;
    TerminalLook look_;
    bool normalIsScreenColour_ = false; // pair 0 is the screens' white on blue
    bool tooSmall_ = false;
    int topRow_ = 0; // the first PC row shown: 1 on a terminal one row short
    // Where the screen's top left stands on a larger terminal.
    int rowOffset_ = 0;
    int columnOffset_ = 0;
    bool insideTmux_ = false;
    int escapeDelayMs_ = 25;
    bool redrawAll_ = true;
    std::uint64_t shownRevision_ = 0;
    TerminalFrame frame_;
    KeySequenceReader sequences_;
    PasteFilter paste_;
    // Colour pairs made so far; a screen uses a few dozen at most.
    struct MadePair {
        short foreground;
        short background;
        short pair;
    };
    MadePair pairs_[256]{};
    int pairCount_ = 0;
    short nextPair_ = 1;
    short screenForeground_ = 0; // the white on blue that pair 0 stands for
    short screenBackground_ = 0;
    bool themeColours_ = false;
    bool coloursChosen_ = false;
    bool title_ = false;
    bool cursorShape_ = false;
    bool hasAlternateScreen_ = false; // else the screen is cleared at the end
    bool bracketedPaste_ = false;
    bool keyboardProtocol_ = false;  // its "disambiguate" level pushed
    bool resetColoursAtEnd_ = false; // endwin() no longer resets them
};
