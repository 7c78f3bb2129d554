#pragma once
// A refusal the program could only print (the table in use by another
// pbond, a folder that cannot be locked), shown on the screen too, for a
// window started from the desktop, whose standard error nobody sees: white
// on blue as every screen of the program, the message cut into lines of the
// screen's width, until a key.

#include <string_view>

#include "console/console.h"

void showRefusal(Console& con, std::string_view message);
