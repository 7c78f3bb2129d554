#pragma once
// A typed character as the PC keystroke it stands for. Enter, Backspace, Esc
// and Tab come with their keys' scan codes, whichever of a terminal's two
// codes for Enter (CR, LF) or Backspace (BS, DEL) was typed; any other
// character comes without a scan code, as the PC's own keyboard gave it.

#include <cstdint>

#include "pc/pc_model.h"

Keystroke keystrokeForCharacter(std::uint8_t character);
