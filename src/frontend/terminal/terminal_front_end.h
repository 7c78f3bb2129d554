#pragma once
// The front end for a person at a terminal, on ncursesw. It shows the PC
// screen at the top left of the terminal, turns the terminal's keys into PC
// keystrokes, and gives the terminal back as it found it on every way out.

#include <array>
#include <cstdint>

#include "frontend/front_end.h"

class TerminalFrontEnd : public FrontEnd {
public:
    TerminalFrontEnd() = default;
    ~TerminalFrontEnd() override;
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    // Takes over the terminal on standard input and output. False (with
    // nothing changed) when the terminal type is unknown.
    bool start();
    // Gives the terminal back; safe to call more than once.
    void stop();

    bool awaitKey(PcModel& pc) override;

    // The stop signal (SIGINT, SIGTERM, SIGHUP) that ended the run, or 0.
    int stopSignal() const;

private:
    void present(const PcModel& pc);
    void drawText(const PcModel& pc);
    void drawGraphics(const PcModel& pc);
    void drawTooSmallNotice(int height, int width);
    // One cell as it goes to ncurses: the glyph sent, its colour pair and
    // its bold and reverse flags.
    struct Cell {
        wchar_t glyph = 0;
        short pair = 0;
        std::uint8_t flags = 0; // boldFlag, reverseFlag
        bool operator==(const Cell&) const = default;
    };
    static constexpr std::uint8_t boldFlag = 1;
    static constexpr std::uint8_t reverseFlag = 2;
    void placeCell(int row, int column, char32_t glyph, char ascii, std::uint8_t attribute);
    // Whether the frame goes out cheaper after a screen of its commonest
    // blank, which it then names.
    bool clearingPays(Cell& background) const;
    void sendFrame(bool blankFirst, const Cell& background);
    short pairFor(int foreground, int background);
    bool inputEnded() const;

    bool started_ = false;
    bool unicode_ = false;
    int colourCount_ = 0;
    bool normalIsScreenColour_ = false; // pair 0 is the screens' white on blue
    bool tooSmall_ = false;
    bool redrawAll_ = true;
    std::uint64_t shownRevision_ = 0;
    // The frame being drawn and the one the terminal shows.
    std::array<Cell, PcModel::rows * PcModel::columns> frame_{};
    std::array<Cell, PcModel::rows * PcModel::columns> shown_{};
    bool shownKnown_ = false;
    // Colour pairs made so far, by ANSI foreground + 16 x background.
    short pairs_[256]{};
    short nextPair_ = 1;
};
