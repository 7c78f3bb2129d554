#define NCURSES_WIDECHAR 1
#include "frontend/terminal/terminal_keys.h"

#include <ncursesw/curses.h>

#include "frontend/keystrokes.h"
#include "frontend/screen_cells.h"

namespace {

struct KeyMapping {
    int curses;
    Keystroke key;
};

constexpr KeyMapping keyCodes[] = {
    {KEY_UP, {0, scan::up}},
    {KEY_DOWN, {0, scan::down}},
    {KEY_LEFT, {0, scan::left}},
    {KEY_RIGHT, {0, scan::right}},
    {KEY_PPAGE, {0, scan::pageUp}},
    {KEY_NPAGE, {0, scan::pageDown}},
    {KEY_HOME, {0, scan::home}},
    {KEY_END, {0, scan::end}},
    {KEY_IC, {0, scan::insert}},
    {KEY_DC, {0, scan::del}},
    // The keypad's corners, where a terminal reports them on their own.
    {KEY_A1, {0, scan::home}},
    {KEY_A3, {0, scan::pageUp}},
    {KEY_C1, {0, scan::end}},
    {KEY_C3, {0, scan::pageDown}},
    {KEY_ENTER, {13, scan::enter}},
    {KEY_BACKSPACE, {8, scan::backspace}},
};

// Home and End in the VT220 style, and rxvt's pair. TERM=xterm-256color
// inside tmux lists only xterm's own, and the keys would do nothing.
constexpr struct {
    const char* sequence;
    int curses;
} homeAndEndSequences[] = {
    {"\033[1~", KEY_HOME},
    {"\033[4~", KEY_END},
    {"\033[7~", KEY_HOME},
    {"\033[8~", KEY_END},
};

// The PC had ten function keys, with consecutive scan codes.
constexpr int functionKeys = 10;

} // namespace

std::optional<Keystroke> keystrokeForKeyCode(wint_t code)
{
    const auto f1 = static_cast<wint_t>(KEY_F(1));
    if (code >= f1 && code < f1 + functionKeys) {
        return Keystroke{0, static_cast<std::uint8_t>(scan::f1 + (code - f1))};
    }
    for (const KeyMapping& mapping : keyCodes) {
        if (static_cast<wint_t>(mapping.curses) == code) {
            return mapping.key;
        }
    }
    return std::nullopt;
}

std::optional<Keystroke> keystrokeForTypedCharacter(wint_t code, bool unicode)
{
    std::uint8_t character = 0;
    if (code < 128) {
        character = static_cast<std::uint8_t>(code);
    } else if (unicode) {
        character = unicodeToCp437(static_cast<char32_t>(code));
    } else if (code < 256) {
        character = static_cast<std::uint8_t>(code);
    }
    if (character == 0) {
        return std::nullopt;
    }
    return keystrokeForCharacter(character);
}

void defineHomeAndEndSequences()
{
    for (const auto& key : homeAndEndSequences) {
        if (key_defined(key.sequence) == 0) {
            define_key(key.sequence, key.curses);
        }
    }
}
