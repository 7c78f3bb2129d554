#pragma once
// The machine the program was written for, as plain memory: the text page of
// video memory, the hardware cursor, the two video modes with the 640x350
// pixel plane, the keystroke queue and the speaker's requests.
// No terminal I/O and no globals: a front end shows it, a test inspects it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/zeroed_pages.h"

struct Keystroke {
    std::uint8_t character = 0; // 0 for keys without a character
    std::uint8_t scanCode = 0;
};

// PC scan codes of the keys a terminal can report.
namespace scan {
constexpr std::uint8_t escape = 1;
constexpr std::uint8_t backspace = 14;
constexpr std::uint8_t enter = 28;
constexpr std::uint8_t f1 = 59; // F1..F10 are 59..68
constexpr std::uint8_t home = 71;
constexpr std::uint8_t up = 72;
constexpr std::uint8_t pageUp = 73;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t end = 79;
constexpr std::uint8_t down = 80;
constexpr std::uint8_t pageDown = 81;
constexpr std::uint8_t insert = 82;
constexpr std::uint8_t del = 83;
} // namespace scan

struct ToneRequest {
    std::int16_t halfPeriod = 0;
    std::int16_t cycles = 0;
    bool beep = false; // the machine's own beep (character 7, a full line buffer)
};

// Where the speaker's tones go the moment they are asked for: the sound
// player, which plays them, or, in tests, a list of them.
class Speaker {
public:
    virtual void tone(const ToneRequest& request) = 0;

protected:
    ~Speaker() = default;
};

enum class VideoMode : std::uint8_t { text80x25 = 3, graphics640x350 = 0x10 };

// Where a text cell lives in video memory: its character at this offset, its
// attribute in the byte after it.
constexpr std::size_t cellOffset(int row, int column)
{
    return static_cast<std::size_t>(160 * row + 2 * column);
}

struct PcModel {
    static constexpr int rows = 25;
    static constexpr int columns = 80;
    static constexpr std::size_t videoBytes = 16384; // the page and what lies beyond it
    static constexpr std::size_t visibleBytes = 2 * rows * columns;
    static constexpr int pixelWidth = 640;
    static constexpr int pixelHeight = 350;
    static constexpr int cellPixelWidth = 8;
    static constexpr int cellPixelHeight = 14;
    static constexpr std::size_t queueCapacity = 16;

    // Power-on state: a blank text screen in light grey on black.
    PcModel()
    {
        for (std::size_t i = 0; i < videoBytes; i += 2) {
            video[i] = ' ';
            video[i + 1] = 7;
        }
    }

    // Text video memory: character at 160 * row + 2 * column, attribute next.
    std::array<std::uint8_t, videoBytes> video{};
    VideoMode mode = VideoMode::text80x25;
    // Graphics mode: one colour (0..15) per pixel, and the characters that were
    // written there (code 0: no text in that cell), each with its colour.
    // Its pages are untouched (not resident) until graphics mode writes them.
    ZeroedPages<pixelWidth * pixelHeight> pixels;
    std::array<std::uint8_t, rows * columns> graphicsCharacters{};
    std::array<std::uint8_t, rows * columns> graphicsColours{};

    // The hardware cursor; a row of 25 or more is below the screen: hidden.
    int cursorRow = 0;
    int cursorColumn = 0;

    // Keystrokes waiting to be read, oldest first.
    std::array<Keystroke, queueCapacity> queue{};
    std::size_t queueHead = 0;
    std::size_t queueCount = 0;
    // Set while DOS's buffered line input reads keys: the one place where
    // pasted text may be typed.
    bool lineInputOpen = false;

    // Speaker: every request is counted, the last one kept, and passed on to
    // the speaker if there is one. It must outlive the model's use.
    unsigned toneCount = 0;
    ToneRequest lastTone{};
    Speaker* speaker = nullptr;

    // Bumped on every change a front end must show, so it can skip idle redraws.
    std::uint64_t revision = 0;

    bool cursorHidden() const { return cursorRow >= rows; }
    std::uint8_t characterAt(int row, int column) const { return video[cellOffset(row, column)]; }
    std::uint8_t attributeAt(int row, int column) const { return video[cellOffset(row, column) + 1]; }
};

// Video services.
void setVideoMode(PcModel& pc, VideoMode mode); // clears the screen, cursor to 0,0
void setCursor(PcModel& pc, int row, int column);
void writeVideo(PcModel& pc, std::size_t offset, std::uint8_t value); // offsets past the memory are dropped
// Writes one character with its attribute at the cursor without moving it. In
// graphics mode the character lands in the character layer in the
// attribute's foreground colour.
void writeCharacterAttribute(PcModel& pc, std::uint8_t character, std::uint8_t attribute);
// Teletype output at the cursor: 13 to column 0, 10 to the next row (scrolling
// on the last), 8 one column back, 7 a beep; any other code is written in the
// cell's present attribute (in graphics mode, which keeps no attribute per
// cell, in white: colour 15) and the cursor advances, wrapping and scrolling.
void teletype(PcModel& pc, std::uint8_t character);
// Clears rows 0..24 to blanks in the attribute (the window scroll with a line
// count of 0).
void clearWindow(PcModel& pc, std::uint8_t attribute);
void scrollUp(PcModel& pc, std::uint8_t fillAttribute);
void plotPixel(PcModel& pc, int x, int y, std::uint8_t colour);
std::uint8_t pixelAt(const PcModel& pc, int x, int y);

// Keyboard.
bool pushKey(PcModel& pc, Keystroke key); // false when the queue is full
bool keyWaiting(const PcModel& pc);
Keystroke takeKey(PcModel& pc); // the caller made sure one is waiting
void flushKeys(PcModel& pc);

// Speaker: the one way every tone goes.
void requestTone(PcModel& pc, std::int16_t halfPeriod, std::int16_t cycles);
// The machine's beep, as character 7 and a full line buffer give it.
void requestBeep(PcModel& pc);
