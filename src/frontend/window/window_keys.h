#pragma once
// The window's keys as the PC keystrokes they stand for: a pure table over
// SDL's key codes, so it is tested without a display. A key with a character
// comes through SDL's text input instead (firstCharacter), which knows the
// keyboard's layout; here are only the keys without one, and the window's
// own Alt+Enter.

#include <SDL_keycode.h>

#include <cstdint>

#include "pc/pc_model.h"

enum class WindowKeyAction : std::uint8_t {
    none,             // not a key of the PC program's, or a character
    keystroke,        // `stroke` goes to the program
    toggleFullScreen, // Alt+Enter
};

struct WindowKey {
    WindowKeyAction action = WindowKeyAction::none;
    Keystroke stroke{};
};

// What a key press with these modifiers (SDL_Keymod bits) does.
WindowKey windowKeyFor(SDL_Keycode key, std::uint16_t modifiers);

// The first character of a UTF-8 text, or 0 where it is not valid UTF-8.
char32_t firstCharacter(const char* text);
