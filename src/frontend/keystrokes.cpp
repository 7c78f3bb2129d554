/*
 * A stateless mapping that KeySequenceReader also uses, so Ctrl-M arriving as CSI 109;5u becomes
 * 13 and gives the same keystroke as Enter.
 */
#include "frontend/keystrokes.h"

namespace {

constexpr std::uint8_t tabScanCode = 15;

} // namespace

Keystroke keystrokeForCharacter(std::uint8_t character)
{
    switch (character) {
    case 13:
    case 10:
        return Keystroke{13, scan::enter};
    case 8:
    case 127:
        return Keystroke{8, scan::backspace};
    case 27:
        return Keystroke{27, scan::escape};
    case 9:
        return Keystroke{9, tabScanCode};
    default:
        return Keystroke{character, 0};
    }
}
