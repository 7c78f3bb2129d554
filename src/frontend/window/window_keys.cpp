/*
 * Turns SDL key presses and typed text into what the PC program reads. windowKeyFor tests the
 * modifiers first and then searches a fixed table, giving an empty WindowKey for a press it does
 * not know. firstCharacter decodes the first UTF-8 character of a text by hand. Both keep no
 * state, so they may be called in any order.
 */
#include "frontend/window/window_keys.h"

#include <iterator>

#include "frontend/keystrokes.h"

namespace {

// Keys with a scan code of their own; Enter, Backspace, Esc and Tab carry
// their character too, as the PC's keyboard gave them.
struct KeyRow {
    SDL_Keycode key;
    Keystroke stroke;
};

const KeyRow keyTable[] = {
    {SDLK_RETURN, keystrokeForCharacter(13)},
    {SDLK_KP_ENTER, keystrokeForCharacter(13)},
    {SDLK_BACKSPACE, keystrokeForCharacter(8)},
    {SDLK_ESCAPE, keystrokeForCharacter(27)},
    {SDLK_TAB, keystrokeForCharacter(9)},
    {SDLK_UP, {0, scan::up}},
    {SDLK_DOWN, {0, scan::down}},
    {SDLK_LEFT, {0, scan::left}},
    {SDLK_RIGHT, {0, scan::right}},
    {SDLK_PAGEUP, {0, scan::pageUp}},
    {SDLK_PAGEDOWN, {0, scan::pageDown}},
    {SDLK_HOME, {0, scan::home}},
    {SDLK_END, {0, scan::end}},
    {SDLK_INSERT, {0, scan::insert}},
    {SDLK_DELETE, {0, scan::del}},
    {SDLK_F1, {0, scan::f1}},
    {SDLK_F2, {0, scan::f1 + 1}},
    {SDLK_F3, {0, scan::f1 + 2}},
    {SDLK_F4, {0, scan::f1 + 3}},
    {SDLK_F5, {0, scan::f1 + 4}},
    {SDLK_F6, {0, scan::f1 + 5}},
    {SDLK_F7, {0, scan::f1 + 6}},
    {SDLK_F8, {0, scan::f1 + 7}},
    {SDLK_F9, {0, scan::f1 + 8}},
    {SDLK_F10, {0, scan::f1 + 9}},
};

} // namespace

WindowKey windowKeyFor(SDL_Keycode key, std::uint16_t modifiers)
{
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (enter && (modifiers & KMOD_ALT) != 0) {
        return {WindowKeyAction::toggleFullScreen, {}};
    }
    // This test must come after the one for Alt+Enter, which it would otherwise swallow. Shift and
    // the lock keys are not in the mask, so Shift+Tab gives the same keystroke as Tab.
    if ((modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) {
        return {}; // keys the PC program never had
    }
    for (const KeyRow& row : keyTable) {
        if (row.key == key) {
            return {WindowKeyAction::keystroke, row.stroke};
        }
    }
    return {};
}

char32_t firstCharacter(const char* text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (p[0] < 0x80) {
        return p[0];
    }
    const int more = (p[0] & 0xE0) == 0xC0 ? 1 : (p[0] & 0xF0) == 0xE0 ? 2 : (p[0] & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0) {
        return 0;
    }
    // The first byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 bytes to follow. C3 A9 gives 3,
    // then 3 << 6 | 0x29 = 0xE9.
    char32_t value = p[0] & (0x3Fu >> more);
    for (int i = 1; i <= more; ++i) {
        // A text cut short fails here on its ending zero byte, so nothing beyond it is read.
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        value = value << 6 | (p[i] & 0x3Fu);
    }
    return value;
}
