/*
 * Builds the scripted tour of the program: an ordered list of keys with checks that compare the
 * screen before and after each key. The check factories return lambdas that hold their arguments
 * by value, so they outlive the call that made them. Order matters, because a step starts on the
 * screen the one before it left, going from the menu into an entry and back. The last step has no
 * check, as the program ends there.
 */
#include "scenario.h"

#include <vterm_keycodes.h>

namespace bench {

namespace {

// Takes columns 4 to 75 only, leaving the edges out of the comparison, and appends each cell's
// whole byte length so that UTF-8 characters stay intact.
std::string textArea(const Screen& screen, int row)
{
    std::string text;
    for (int column = 4; column < 76; ++column) {
        const Cell& cell = screen.at(row, column);
        text.append(cell.text.data(), cell.length);
    }
    return text;
}

ScreenCheck shows(int row, std::string text)
{
    return [row, text](const Screen&, const Screen& after) { return rowHas(after, row, text); };
}

// An ANSI colour 0-15 as pbond sends it on 256 colours: the fixed colour of
// the same PC colour (white 15 is 231, blue 4 is 19).
std::uint32_t fixedOf(std::uint32_t ansi)
{
    constexpr std::uint32_t fixed[16] = {16, 124, 34, 130, 19, 127, 37, 248, 240, 203, 83, 227, 63, 207, 87, 231};
    // The mask keeps the index inside the table: 17 would read entry 1.
    return fixed[ansi & 15];
}

// A cell's pen in ANSI colours, in either form: the theme's 16 or the PC's
// fixed ones.
bool penIs(const Cell& cell, std::uint32_t foreground, std::uint32_t background)
{
    // Foreground and background are matched separately, so blue passes as 4 or 19 whatever form
    // the other colour has.
    const auto is = [](const Colour& colour, std::uint32_t ansi) {
        return colour == Colour{Colour::indexed, ansi} || colour == Colour{Colour::indexed, fixedOf(ansi)};
    };
    return is(cell.pen.foreground, foreground) && is(cell.pen.background, background);
}

// The screens' colours in ANSI numbers: white on blue, the highlight white
// on cyan, the shade light blue on black.
bool screenColours(const Screen& screen, int row, int column)
{
    return penIs(screen.at(row, column), 15, 4);
}

bool menuShown(const Screen& screen)
{
    return rowHas(screen, 3, "Predict the Treasury Bond Yield One Month Ahead");
}

ScreenCheck backAtMenu()
{
    return [](const Screen&, const Screen& after) { return menuShown(after); };
}

// The menu highlight is the one label whose pen differs from the others'.
ScreenCheck highlightOn(int entry)
{
    return [entry](const Screen&, const Screen& after) {
        const int row = 8 + entry;
        // The label compared with must not be the highlighted one: entry 1 is on row 9 and is
        // compared with row 10, the others with row 9.
        const int other = entry == 1 ? 10 : 9;
        return menuShown(after) && !(after.at(row, 13).pen == after.at(other, 13).pen);
    };
}

// The viewer moved its text by `lines`: what was `lines` rows further down
// is now on the first text row.
ScreenCheck scrolledBy(int lines)
{
    return [lines](const Screen& before, const Screen& after) {
        // The rule on row 1 shows the viewer is still up. For 15 lines, row 6 must now hold what
        // row 21 held, and must differ from its old text, so that an unmoved screen of equal lines
        // does not pass. 6 + lines has to stay within the 25 rows.
        return rowHas(after, 1, "=====") && textArea(after, 6) == textArea(before, 6 + lines) &&
               textArea(after, 6) != textArea(before, 6);
    };
}

Step key(std::string name, std::string text, ScreenCheck check)
{
    return Step{std::move(name), std::move(text), 0, std::move(check), false};
}

Step special(std::string name, int vtermKey, ScreenCheck check)
{
    // The key code alone decides the escape flag; steps made by key leave it false and the code 0.
    return Step{std::move(name), {}, vtermKey, std::move(check), vtermKey == VTERM_KEY_ESCAPE};
}

std::vector<Step> makeSteps()
{
    const std::string value = "7.3125";
    std::vector<Step> steps;
    steps.push_back(special("menu: Down", VTERM_KEY_DOWN, highlightOn(2)));
    steps.push_back(special("menu: Up", VTERM_KEY_UP, highlightOn(1)));
    // This holds before the key too, so it only shows that the key left the highlight where it
    // was.
    steps.push_back(key("menu: other key (click only)", "x", highlightOn(1)));
    steps.push_back(key("entry 2: editor", "2", [](const Screen&, const Screen& after) {
        return rowHas(after, 18, "Enter Column to change 1-3") && screenColours(after, 18, 0) &&
               screenColours(after, 24, 79);
    }));
    steps.push_back(key("editor: other key (full redraw)", "x", shows(18, "Enter Column to change 1-3")));
    steps.push_back(key("editor: column 1", "1", shows(19, "Enter Row to change 1-8")));
    steps.push_back(key("editor: row 1", "1", shows(20, "?")));
    // Grows with each character, from "?7" to "?7.3125", so each step waits for its own echo. The
    // six steps share a name, and Results::record keeps one record per name.
    std::string typed = "?";
    for (const char c : value) {
        typed += c;
        steps.push_back(key("editor: type a character", std::string(1, c), shows(20, typed)));
    }
    steps.push_back(key("editor: Enter and redraw", "\r", [](const Screen&, const Screen& after) {
        // The trailing zero tells the redrawn table value from the "7.3125" just typed.
        return rowHas(after, 8, "7.31250") && rowHas(after, 18, "Enter Column to change 1-3");
    }));
    steps.push_back(special("editor: Esc, save, menu", VTERM_KEY_ESCAPE, backAtMenu()));
    steps.push_back(key("entry 1: results", "1", shows(1, "Treasury Bond Model Results")));
    steps.push_back(key("results: key to menu", " ", backAtMenu()));
    steps.push_back(key("entry 4: viewer", "4", shows(2, "End-of-Month")));
    steps.push_back(special("viewer: Down", VTERM_KEY_DOWN, scrolledBy(1)));
    steps.push_back(special("viewer: PgDn", VTERM_KEY_PAGEDOWN, scrolledBy(15)));
    steps.push_back(special("viewer: Esc to menu", VTERM_KEY_ESCAPE, backAtMenu()));
    // A document of 100,000 lines: a key costs what it costs on a short one.
    steps.push_back(key("entry 5: 100,000-line document", "5", shows(6, "manual line 0 ")));
    steps.push_back(special("long document: PgDn", VTERM_KEY_PAGEDOWN, scrolledBy(15)));
    // Lines count from 0, so 99999 is the last of the 100,000.
    steps.push_back(special("long document: End", VTERM_KEY_END, shows(23, "manual line 99999 ")));
    steps.push_back(special("long document: Esc to menu", VTERM_KEY_ESCAPE, backAtMenu()));
    steps.push_back(key("entry 6: calculator", "6", shows(12, "(c)alculate")));
    steps.push_back(key("calculator: other key (full redraw)", "z", shows(12, "(c)alculate")));
    steps.push_back(key("calculator: c", "c", [](const Screen&, const Screen& after) {
        // The input prompt has to be gone as well, or the input page could be taken for the
        // calculated one.
        return rowHas(after, 2, "1) Maturity Month") && !rowHas(after, 11, "Enter Number 1-8 to Change");
    }));
    steps.push_back(key("calculator: key to inputs", " ", shows(11, "Enter Number 1-8 to Change")));
    steps.push_back(special("calculator: Esc to menu", VTERM_KEY_ESCAPE, backAtMenu()));
    steps.push_back(key("entry 3: chart", "3", [](const Screen&, const Screen& after) {
        return rowHas(after, 16, "Total Return") && penIs(after.at(16, 5), 15, 0);
    }));
    steps.push_back(key("chart: key to menu", " ", backAtMenu()));
    steps.push_back(special("menu: Esc, exit (terminal restored)", VTERM_KEY_ESCAPE, nullptr));
    return steps;
}

} // namespace

// Matches anywhere in the row, so callers need not know the column; an empty text matches every
// row.
bool rowHas(const Screen& screen, int row, const std::string& text)
{
    return screen.rowText(row).find(text) != std::string::npos;
}

bool titlePageShown(const Screen&, const Screen& after)
{
    // Colours are checked along with text, so a page not yet painted in full does not pass: row 9
    // must carry the highlight and row 10 the plain menu colours.
    return menuShown(after) && rowHas(after, 14, "6) Individual Bond Yield to Price Calculator") &&
           penIs(after.at(0, 0), 12, 0) && penIs(after.at(9, 13), 15, 6) && screenColours(after, 10, 13);
}

const std::vector<Step>& scenarioSteps()
{
    // Built on the first call and kept, so the reference stays valid for later callers.
    static const std::vector<Step> steps = makeSteps();
    return steps;
}

} // namespace bench
