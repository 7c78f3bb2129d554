/*
 * Checks the two ways keyboard input enters the window: key presses through windowKeyFor and typed
 * text through firstCharacter. Each test walks a table of inputs and expected results. Letters and
 * digits yield no action as keys because they come as text, so handling them in both places would
 * enter them twice.
 */
#include "frontend/window/window_keys.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(WindowKeys, EveryKeyOfTheTableAndTheKeysThatAreNone)
{
    constexpr auto stroke = WindowKeyAction::keystroke;
    constexpr auto none = WindowKeyAction::none;
    // Each row gives a key with its modifiers, then the expected action and stroke. Keys without a
    // character expect 0 there and are told apart by scan code; F1 to F10 run from 59 to 68, so F5
    // is 63. Rows that are not keystrokes expect both values to be 0.
    const struct {
        SDL_Keycode key;
        std::uint16_t modifiers;
        WindowKeyAction action;
        std::uint8_t character, scanCode;
    } cases[] = {
        {SDLK_RETURN, 0, stroke, 13, scan::enter},
        {SDLK_KP_ENTER, 0, stroke, 13, scan::enter},
        {SDLK_BACKSPACE, 0, stroke, 8, scan::backspace},
        {SDLK_ESCAPE, 0, stroke, 27, scan::escape},
        {SDLK_TAB, 0, stroke, 9, 15},
        {SDLK_UP, 0, stroke, 0, scan::up},
        {SDLK_DOWN, 0, stroke, 0, scan::down},
        {SDLK_LEFT, 0, stroke, 0, scan::left},
        {SDLK_RIGHT, 0, stroke, 0, scan::right},
        {SDLK_PAGEUP, 0, stroke, 0, scan::pageUp},
        {SDLK_PAGEDOWN, 0, stroke, 0, scan::pageDown},
        {SDLK_HOME, 0, stroke, 0, scan::home},
        {SDLK_END, 0, stroke, 0, scan::end},
        {SDLK_INSERT, 0, stroke, 0, scan::insert},
        {SDLK_DELETE, 0, stroke, 0, scan::del},
        {SDLK_F1, 0, stroke, 0, 59},
        {SDLK_F2, 0, stroke, 0, 60},
        {SDLK_F3, 0, stroke, 0, 61},
        {SDLK_F4, 0, stroke, 0, 62},
        {SDLK_F5, 0, stroke, 0, 63},
        {SDLK_F6, 0, stroke, 0, 64},
        {SDLK_F7, 0, stroke, 0, 65},
        {SDLK_F8, 0, stroke, 0, 66},
        {SDLK_F9, 0, stroke, 0, 67},
        {SDLK_F10, 0, stroke, 0, 68},
        {SDLK_DOWN, KMOD_LSHIFT, stroke, 0, scan::down}, // Shift changes nothing here
        {SDLK_RETURN, KMOD_LALT, WindowKeyAction::toggleFullScreen, 0, 0},
        {SDLK_KP_ENTER, KMOD_RALT, WindowKeyAction::toggleFullScreen, 0, 0},
        {SDLK_UP, KMOD_LCTRL, none, 0, 0}, // keys the PC program never had
        {SDLK_F5, KMOD_LALT, none, 0, 0},
        {SDLK_ESCAPE, KMOD_LGUI, none, 0, 0},
        {SDLK_F11, 0, none, 0, 0},
        {SDLK_F12, 0, none, 0, 0},
        {SDLK_a, 0, none, 0, 0}, // a character: it comes as text input
        {SDLK_1, 0, none, 0, 0},
    };
    for (const auto& c : cases) {
        const WindowKey k = windowKeyFor(c.key, c.modifiers);
        // Comparing tuples checks the stroke even when the action is none or toggleFullScreen, so
        // leftover values there fail too.
        EXPECT_EQ(std::tuple(k.action, k.stroke.character, k.stroke.scanCode),
                  std::tuple(c.action, c.character, c.scanCode))
            << "key " << c.key << " with modifiers " << c.modifiers;
    }
}

TEST(WindowKeys, FirstCharacterOfUtf8Text)
{
    // Covers sequences of one to four bytes. C3 A9 gives (3 << 6) | 0x29 = 0xE9. The result is 0
    // for a lead byte without its continuation, a lone continuation byte and empty text.
    const std::tuple<const char*, char32_t> cases[] = {
        {"a", U'a'},
        {"ab", U'a'},
        {"\xC3\xA9", U'\u00E9'},
        {"\xE2\x94\x80", U'\u2500'},
        {"\xF0\x9F\x98\x80", U'\U0001F600'},
        {"\xC3(", 0},
        {"\x80", 0},
        {"", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(firstCharacter(text), expected) << text;
    }
}

} // namespace
