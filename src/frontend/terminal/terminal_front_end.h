#pragma once
// The front end for a person at a terminal, on ncursesw. It shows the PC
// screen at the top left of the terminal, turns the terminal's keys into PC
// keystrokes, and gives the terminal back as it found it on every way out.
// This is the part that talks to ncurses: what a frame holds and what a key
// means are worked out without it (terminal_frame.h, terminal_keys.h).

#include <cstdint>

#include "frontend/front_end.h"
#include "frontend/terminal/key_sequences.h"
#include "frontend/terminal/terminal_frame.h"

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
    // Takes over the terminal on standard input and output. False (with
    // nothing changed) when the terminal type is unknown or unset, dumb, or
    // cannot place the cursor.
    bool start();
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
    // The rest of a sequence that ncurses handed over as an Esc.
    KeySequenceReader::Result readAfterEscape();

    bool started_ = false;
    TerminalLook look_;
    bool normalIsScreenColour_ = false; // pair 0 is the screens' white on blue
    bool tooSmall_ = false;
    int topRow_ = 0; // the first PC row shown: 1 on a terminal one row short
    bool insideTmux_ = false;
    bool redrawAll_ = true;
    std::uint64_t shownRevision_ = 0;
    TerminalFrame frame_;
    KeySequenceReader sequences_;
    bool pasting_ = false;        // between the marks around pasted text
    bool pasteLineEnded_ = false; // the paste's first line end has passed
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
    bool xtermLike_ = false;          // title stack and cursor shapes
    bool hasAlternateScreen_ = false; // else the screen is cleared at the end
    bool bracketedPaste_ = false;
    bool resetColoursAtEnd_ = false; // endwin() no longer resets them
};
