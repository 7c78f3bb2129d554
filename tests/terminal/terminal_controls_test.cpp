// What the screen writer takes from the descriptions of the terminals pbond
// is used on, read from the installed descriptions themselves.
#define NCURSES_WIDECHAR 1
#include "frontend/terminal/terminal_controls.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Case {
    const char* type;
    int colours; // as the front end settles them for this description
    bool repeat, backgroundErase, scrollUp, deleteLines;
    const char* screenForeground; // the screens' white, as the writer sends it; "" for none
    bool bold;                    // and whether it is bold (8 colours, or none)
};

TEST(TerminalControls, FromTheInstalledDescriptions)
{
    const Case cases[] = {
        {"xterm-256color", 256, true, true, true, true, "38;5;231", false},
        {"xterm", 8, true, true, true, true, "37", true},
        {"xterm-kitty", 256, true, false, true, true, "38;5;231", false},
        {"linux", 8, false, true, false, true, "37", true},
        {"tmux-256color", 256, false, false, true, true, "38;5;231", false},
        {"vt220", 0, false, false, false, true, "", true},
    };
    const int quiet = open("/dev/null", O_WRONLY);
    for (const Case& c : cases) {
        int error = 0;
        if (setupterm(c.type, quiet, &error) != OK) {
            // ncurses-base has all but kitty's, which scripts/deps.sh installs.
            ADD_FAILURE() << "no description of " << c.type << " installed (scripts/deps.sh test installs them)";
            continue;
        }
        const TerminalLook look{true, c.colours};
        const std::optional<WriterSetup> setup = writerSetup(look, true, false);
        del_curterm(cur_term);
        ASSERT_TRUE(setup) << c.type << ": the writer drives it";
        EXPECT_EQ(setup->controls.repeat, c.repeat) << c.type;
        EXPECT_EQ(setup->controls.repeatWide, c.repeat) << c.type;
        EXPECT_EQ(setup->controls.backgroundErase, c.backgroundErase) << c.type;
        EXPECT_EQ(setup->controls.scrollUp, c.scrollUp) << c.type;
        EXPECT_EQ(setup->controls.deleteLines, c.deleteLines) << c.type;
        EXPECT_TRUE(setup->controls.pendingWrap) << c.type;
        const LookStyle& screen = setup->styles[0x1F];
        EXPECT_EQ(screen.foreground, c.screenForeground) << c.type;
        EXPECT_EQ(screen.bold, c.bold) << c.type;
    }
    // Inside tmux the repeat takes ASCII only.
    int error = 0;
    ASSERT_EQ(setupterm("xterm-256color", quiet, &error), OK);
    const std::optional<WriterSetup> inTmux = writerSetup(TerminalLook{true, 256}, true, true);
    del_curterm(cur_term);
    close(quiet);
    ASSERT_TRUE(inTmux);
    EXPECT_TRUE(inTmux->controls.repeat);
    EXPECT_FALSE(inTmux->controls.repeatWide);
}

} // namespace
