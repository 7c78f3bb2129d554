#pragma once
// What the terminal shows: every cell's text and pen, the cursor and whether
// it is visible, kept by libvterm from the bytes the program wrote.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace bench {

// A colour as an SGR can name it: the terminal's default, one of the 256
// indexed colours, or a direct RGB value.
struct Colour {
    enum Kind : std::uint8_t { standard, indexed, rgb } kind = standard;
    std::uint32_t value = 0;
    bool operator==(const Colour&) const = default;
};

struct Pen {
    Colour foreground;
    Colour background;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool blink = false;
    bool reverse = false;
    bool strike = false;
    bool operator==(const Pen&) const = default;
};

struct Cell {
    std::array<char, 24> text{}; // UTF-8; an erased cell holds a blank
    std::uint8_t length = 0;
    Pen pen;
    bool operator==(const Cell& other) const
    {
        return length == other.length && pen == other.pen &&
               std::string_view(text.data(), length) == std::string_view(other.text.data(), other.length);
    }
    int bytes() const { return length; }
};

struct Screen {
    static constexpr int rows = 25;
    static constexpr int columns = 80;
    std::array<Cell, rows * columns> cells{};
    int cursorRow = 0;
    int cursorColumn = 0;
    bool cursorVisible = true;
    Pen pen; // the terminal's current pen, which the next text is written in

    const Cell& at(int row, int column) const { return cells[static_cast<std::size_t>(row * columns + column)]; }
    Cell& at(int row, int column) { return cells[static_cast<std::size_t>(row * columns + column)]; }
    std::string rowText(int row) const; // the row's text, empty cells as blanks
};

class ScreenModel {
public:
    ScreenModel();
    ~ScreenModel();
    ScreenModel(const ScreenModel&) = delete;
    ScreenModel& operator=(const ScreenModel&) = delete;

    void feed(const char* bytes, std::size_t length);
    Screen snapshot() const;
    // The bytes a key sends in the terminal's present keypad modes.
    std::string keyBytes(int vtermKey);
    // Replies the terminal owes the program (answers to queries), taken.
    std::string takeReplies();

    bool cursorVisible = true; // kept by the property callback

private:
    VTerm* vt_;
    VTermScreen* screen_;
    std::string output_;
};

} // namespace bench
