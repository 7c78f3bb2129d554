#pragma once
// The steps a user takes through the program, each with the screen it must
// lead to. One run of the scenario starts the program and ends it.

#include <functional>
#include <string>
#include <vector>

#include "screen_model.h"

namespace bench {

using ScreenCheck = std::function<bool(const Screen& before, const Screen& after)>;

struct Step {
    std::string name;
    std::string text;  // bytes to send, when the key is a character
    int vtermKey = 0;  // otherwise the key, as libvterm names it
    ScreenCheck check; // none: the step ends the program
    // Esc reaches the program only after the terminal library's escape
    // delay, so an Esc step measures that delay, not the program.
    bool escape = false;
};

// The scenario's steps after start-up, in order. The start-up step itself
// is the first settle, checked by titlePageShown.
constexpr const char* startUpName = "start-up to the title page";
const std::vector<Step>& scenarioSteps();
bool titlePageShown(const Screen& before, const Screen& after);

bool rowHas(const Screen& screen, int row, const std::string& text);

} // namespace bench
