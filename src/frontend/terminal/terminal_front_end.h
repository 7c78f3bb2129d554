#pragma once
// The front end for a person at a terminal, on ncursesw: the display. It
// shows the PC screen in the middle of the terminal, turns the terminal's
// keys into PC keystrokes, and gives the terminal back as it found it on
// every way out. This is the part that talks to ncurses, which keeps the
// terminal's modes and reads its keys; the frames themselves go out through
// pbond's own screen writer (screen_writer.h), ncurses drawing only the
// too-small notice. What the terminal can do is found out before it
// (terminal_probe.h), and what a frame holds, what a key means and what a
// paste types are worked out without it (terminal_frame.h, terminal_keys.h,
// key_sequences.h, paste_filter.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/front_end.h"
#include "frontend/terminal/key_sequences.h"
#include "frontend/terminal/paste_filter.h"
#include "frontend/terminal/screen_writer.h"
#include "frontend/terminal/terminal_frame.h"
#include "frontend/terminal/terminal_probe.h"

class TerminalFrontEnd : public FrontEnd {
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
    // found it, on the probe's screen. False (with nothing changed) where
    // the probe made none.
    bool start(const TerminalProbe& probe);
    // Gives the terminal back; safe to call more than once.
    void stop();

    bool awaitKey(PcModel& pc) override;

    // The stop signal (SIGINT, SIGTERM, SIGHUP) that ended the run, or 0.
    int stopSignal() const;

private:
    void present(const PcModel& pc);
    // The frame through pbond's own writer, at the screen's place on the
    // terminal; the cursor at (row, column) of the terminal, or hidden.
    void writeFrame(int height, int width, int cursorRow, int cursorColumn);
    // The frame through ncurses: the notice of a terminal too small, or a
    // terminal the writer cannot drive.
    void drawWithCurses(int height, int width, bool tooSmall, int cursorRow, int cursorColumn);
    void drawTooSmallNotice(int height, int width);
    // The pen back to the terminal's own, which ncurses takes it for,
    // before ncurses writes.
    void releasePen();
    // ncurses' colours, started the first time it draws.
    void startColours();
    // ncurses' colour pair for a look, made on first use.
    short pairFor(std::uint16_t look);
    bool inputEnded() const;
    // The next character or key code, sleeping until there is one; ERR where
    // a stop signal came, the input ended, or (`paused`) nothing came within
    // the paste's limit.
    int nextInput(wint_t& code, bool& paused);
    // The rest of a sequence that ncurses handed over as an Esc.
    KeySequenceReader::Result readAfterEscape();
    // The key an Esc and what follows it make, if any: a paste's marks, the
    // keyboard protocol's Ctrl-C and Ctrl-Z and what is pasted are none.
    std::optional<Keystroke> keyAfterEscape(wint_t escape);
    // The key a character or key code other than Esc makes, if any, as the
    // paste filter lets it through; Ctrl-Z typed suspends and is none.
    std::optional<Keystroke> typedKey(int kind, wint_t code, bool lineInputOpen);
    // Ctrl-Z under the keyboard protocol: the terminal given back, the
    // process stopped as SIGTSTP stops it, and taken over again.
    void suspend();
    // start()'s pieces: the terminal's modes (Ctrl-S, Ctrl-Q and Ctrl-Z as
    // keys), the keys (the keypad, the escape delay, what was typed while
    // the probe asked), the signals' handlers with what they send to give
    // the terminal back (and the modes found, where known), and pbond's own
    // writer with the colours it sends.
    void setTerminalModes();
    void setUpKeys(const std::string& typed);
    void handleSignals(const termios* modes);
    void setUpWriter();
    // What start() sends after the screen is taken, and stop() before it is
    // given back.
    void sendHello();
    void giveTerminalBack();

    bool started_ = false;
    TerminalLook look_;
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
    // pbond's own writer and the terminal's cells it writes (the screen at
    // its place, black around it); none where ncurses draws every frame.
    std::optional<ScreenWriter> writer_;
    std::vector<ScreenCell> canvas_;
    bool cursesDrewLast_ = true; // ncurses' own copy of the screen is what shows
    bool cursesRunning_ = false; // ncurses has been through endwin() once
    // Each look's colour pair, for what ncurses draws; 0 where none is made yet.
    short lookPairs_[256]{};
    short nextPair_ = 1;
    bool coloursStarted_ = false;
    bool themeColours_ = false;
    bool coloursChosen_ = false;
    bool title_ = false;
    bool cursorShape_ = false;
    bool hasAlternateScreen_ = false; // else the screen is cleared at the end
    bool bracketedPaste_ = false;
    bool keyboardProtocol_ = false; // its "disambiguate" level pushed
};
