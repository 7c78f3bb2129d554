// Checks two tables that turn curses input into PC keystrokes, one for key codes and one for typed
// characters. Each case compares the result with the expected Keystroke as text, where no
// keystroke at all is a valid answer. The macro has to stand before the first include that may
// bring in curses.h, because ncurses declares its wide-character part only on request.
#define NCURSES_WIDECHAR 1
#include "frontend/terminal/terminal_keys.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>

#include <optional>
#include <string>

namespace {

// Makes a failed comparison readable: Tab gives "{9, 15}", and an empty optional gives "nothing",
// which no real keystroke can equal.
std::string describe(const std::optional<Keystroke>& key)
{
    if (!key) {
        return "nothing";
    }
    return "{" + std::to_string(key->character) + ", " + std::to_string(key->scanCode) + "}";
}

constexpr std::optional<Keystroke> none = std::nullopt;

// Keys that type nothing have character 0, so the scan code alone tells them apart.
constexpr Keystroke pcKey(std::uint8_t scanCode)
{
    return Keystroke{0, scanCode};
}

TEST(TerminalKeys, KeyCodesToPcKeys)
{
    // The keypad corners share the scan codes of Home, PgUp, End and PgDn. Codes without a PC key
    // must give nothing rather than a keystroke of zeros.
    const struct {
        int code;
        const char* name;
        std::optional<Keystroke> key;
    } cases[] = {
        {KEY_UP, "Up", pcKey(scan::up)},
        {KEY_DOWN, "Down", pcKey(scan::down)},
        {KEY_LEFT, "Left", pcKey(scan::left)},
        {KEY_RIGHT, "Right", pcKey(scan::right)},
        {KEY_PPAGE, "PgUp", pcKey(scan::pageUp)},
        {KEY_NPAGE, "PgDn", pcKey(scan::pageDown)},
        {KEY_HOME, "Home", pcKey(scan::home)},
        {KEY_END, "End", pcKey(scan::end)},
        {KEY_A1, "keypad top left", pcKey(scan::home)},
        {KEY_A3, "keypad top right", pcKey(scan::pageUp)},
        {KEY_C1, "keypad bottom left", pcKey(scan::end)},
        {KEY_C3, "keypad bottom right", pcKey(scan::pageDown)},
        {KEY_IC, "Ins", pcKey(scan::insert)},
        {KEY_DC, "Del", pcKey(scan::del)},
        {KEY_F(1), "F1", pcKey(scan::f1)},
        {KEY_F(10), "F10", pcKey(68)},
        {KEY_F(11), "F11, which the PC lacked", none},
        {KEY_ENTER, "keypad Enter", Keystroke{13, scan::enter}},
        {KEY_BACKSPACE, "Backspace key code", Keystroke{8, scan::backspace}},
        {KEY_B2, "keypad centre", none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(keystrokeForKeyCode(static_cast<wint_t>(c.code))), describe(c.key)) << c.name;
    }
}

TEST(TerminalKeys, TypedCharactersToPcKeys)
{
    // The flag decides how a number is read. 0xE9 is e acute in Unicode and becomes 130, but
    // without Unicode it passes through as 233. The euro sign, 0x20AC, does not fit in a byte, so
    // without Unicode it gives nothing.
    const struct {
        wint_t code;
        bool unicode;
        const char* name;
        std::optional<Keystroke> key;
    } cases[] = {
        {13, true, "CR", Keystroke{13, scan::enter}},
        {10, true, "LF", Keystroke{13, scan::enter}},
        {8, true, "BS", Keystroke{8, scan::backspace}},
        {127, true, "DEL", Keystroke{8, scan::backspace}},
        {27, true, "Esc", Keystroke{27, scan::escape}},
        {9, true, "Tab", Keystroke{9, 15}},
        {'a', false, "a letter", Keystroke{'a', 0}},
        {0, true, "NUL", none},
        {U'é', true, "e acute in Unicode, code page 437's 130", Keystroke{130, 0}},
        {0xE9, false, "byte 0xE9 without Unicode, taken as it comes", Keystroke{0xE9, 0}},
        {U'€', true, "euro sign, not in code page 437", none},
        {U'€', false, "a wide character without Unicode", none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(keystrokeForTypedCharacter(c.code, c.unicode)), describe(c.key)) << c.name;
    }
}

} // namespace
