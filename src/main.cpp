// pbond: the program's entry point. Placeholder until the terminal front end
// lands: it runs the menu with no keys and ends.
#include <memory>

#include "frontend/script_front_end.h"
#include "shell/main_menu.h"
#include "shell/program.h"

int main()
{
    ScriptFrontEnd frontEnd;
    auto program = std::make_unique<Program>(frontEnd);
    return startUp(*program);
}
