#pragma once
// The terminal's keys as PC keystrokes. ncurses reports a key either by a key
// code (KEY_UP, KEY_F(1), ...) or as a typed character. A key the PC keyboard
// had no counterpart for gives nothing, and the key wait passes over it.

#include <cwchar>
#include <optional>

#include "pc/pc_model.h"

// A key reported by its ncurses key code.
std::optional<Keystroke> keystrokeForKeyCode(wint_t code);
// A typed character. With a UTF-8 locale (`unicode`) it is a Unicode
// character, typed as its code page 437 code; otherwise it is taken as that
// code already. NUL, and what code page 437 cannot show, give nothing.
std::optional<Keystroke> keystrokeForTypedCharacter(wint_t code, bool unicode);
// Teaches ncurses Home and End as tmux, screen and the Linux console (and,
// with their own pair, rxvt) send them, where the terminal description
// names other sequences. Needs a running screen.
void defineHomeAndEndSequences();
