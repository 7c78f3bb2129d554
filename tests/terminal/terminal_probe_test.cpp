/*
 * Checks the steps of the terminal probe on made-up data, so no real terminal is needed. The
 * description and environment decide which queries to send, an AnswerReader turns the reply bytes
 * into TerminalAnswers, and capabilitiesOf combines all three into what the program may use. The
 * wording of each refusal is checked last.
 */
#include "frontend/terminal/terminal_probe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds the bytes in pieces of pieceSize, the last one possibly shorter. The size must be above
// zero, or the loop would not advance. One reader takes all the pieces, so a sequence cut in two
// has to be joined inside it.
TerminalAnswers answersTo(const std::string& bytes, std::size_t pieceSize)
{
    AnswerReader reader;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        reader.feed(bytes.data() + at, std::min(pieceSize, bytes.size() - at));
    }
    return reader.answers();
}

// What terminals answer, in one piece and a byte at a time.
TEST(TerminalProbe, AnswersAreReadWhateverTheirPieces)
{
    const struct {
        const char* name;
        std::string bytes;
        bool keyboardProtocol;
        // Set only by a reply that carries a colour value. The query echoed back, with its
        // question mark, stays among the typed bytes.
        bool colours256;
        // Whether the device attributes, the reply ending in c, have come. Their query is sent
        // last, so a terminal that answers in order has nothing more to send after them.
        bool complete;
        // Bytes that belong to no answer, in their order. In "2\033[B\033[?1;2cq" the attributes
        // are cut out of the middle, leaving "2\033[Bq". Past 64 bytes the rest is lost, but the
        // answer behind it is still found.
        std::string typed;
    } cases[] = {
        {"kitty", "\033[?0u\033[?62;52c", true, false, true, ""},
        {"Debian's xterm", "\033]4;255;rgb:eeee/eeee/eeee\007\033[?64;1;2;6;9;15;16;17;18;21;22;28c", false, true, true,
         ""},
        {"a colour ended by ST", "\033]4;255;rgb:ee/ee/ee\033\\\033[?1;2c", false, true, true, ""},
        {"tmux: the attributes alone", "\033[?1;2c", false, false, true, ""},
        {"nothing yet", "", false, false, false, ""},
        {"keys typed ahead are kept, sequences whole", "2\033[B\033[?1;2cq", false, false, true, "2\033[Bq"},
        {"a colour query echoed back is no answer", "\033]4;255;?\007\033[?6c", false, false, true, "\033]4;255;?\007"},
        {"a key's CSI u is no answer", "\033[27u\033[?6c", false, false, true, "\033[27u"},
        {"typed ahead, kept up to 64 bytes", std::string(100, 'x') + "\033[?6c", false, false, true,
         std::string(64, 'x')},
    };
    for (const auto& c : cases) {
        // The first size gives everything in one piece; the + 1 keeps it above zero for the case
        // without bytes. The second cuts each sequence at every possible place.
        for (const std::size_t piece : {c.bytes.size() + 1, std::size_t{1}}) {
            const TerminalAnswers got = answersTo(c.bytes, piece);
            EXPECT_EQ(got.keyboardProtocol, c.keyboardProtocol) << c.name << ", pieces of " << piece;
            EXPECT_EQ(got.colours256, c.colours256) << c.name << ", pieces of " << piece;
            EXPECT_EQ(got.deviceAttributes, c.complete) << c.name << ", pieces of " << piece;
            EXPECT_EQ(got.typed, c.typed) << c.name << ", pieces of " << piece;
        }
    }
}

// By default a terminal that can place the cursor and has an alternate screen. with256 names the
// description to change to if 256 colours turn out to work.
TerminalDescription description(int colours, bool alternateScreen = true, std::string with256 = "")
{
    TerminalDescription d;
    d.cursorAddressing = true;
    d.alternateScreen = alternateScreen;
    d.colours = colours;
    d.with256Colours = std::move(with256);
    return d;
}

TEST(TerminalProbe, TheQueriesAskOnlyWhatTheDescriptionLeavesOpen)
{
    TerminalEnvironment plain;
    TerminalEnvironment trueColour;
    trueColour.colourTerm = "truecolor";
    EXPECT_EQ(startupQueries(description(256), plain), "\033[?u\033[c");
    // Colour 255 is the last of 256, so a value for it shows that the terminal has them all. The
    // question is left out when the description already has 256 colours or, as in the next check,
    // when the environment promises true colour.
    EXPECT_EQ(startupQueries(description(8, true, "xterm-256color"), plain), "\033[?u\033]4;255;?\007\033[c");
    EXPECT_EQ(startupQueries(description(8, true, "xterm-256color"), trueColour), "\033[?u\033[c");
    // No wider description to run on: nothing to ask about colours.
    EXPECT_EQ(startupQueries(description(8), plain), "\033[?u\033[c");
    // The Linux console and the VT100 family: nothing at all.
    EXPECT_EQ(startupQueries(description(8, false), plain), "");
}

TEST(TerminalProbe, CapabilitiesComeFromTheDescriptionAndTheAnswers)
{
    TerminalAnswers none;
    TerminalAnswers colours;
    colours.colours256 = true;
    TerminalAnswers protocol;
    protocol.keyboardProtocol = true;
    const auto environment = [](const char* type, const char* colourTerm = "") {
        TerminalEnvironment e;
        e.type = type;
        e.colourTerm = colourTerm;
        return e;
    };
    const TerminalDescription xterm = description(8, true, "xterm-256color");

    // With the same 8-colour description, either the terminal's answer or the environment's colour
    // setting moves the type to the wider one. With neither, type and colour count stay as
    // described.
    TerminalCapabilities got = capabilitiesOf(environment("xterm"), xterm, colours);
    EXPECT_EQ(got.type, "xterm-256color");
    EXPECT_EQ(got.colours, 256);
    got = capabilitiesOf(environment("xterm", "24bit"), xterm, none);
    EXPECT_EQ(got.type, "xterm-256color");
    got = capabilitiesOf(environment("xterm"), xterm, none);
    EXPECT_EQ(got.type, "xterm");
    EXPECT_EQ(got.colours, 8);
    EXPECT_FALSE(got.keyboardProtocol);
    EXPECT_TRUE(capabilitiesOf(environment("xterm-kitty"), description(256), protocol).keyboardProtocol);

    // The description's capabilities, whatever the name; the xterm family
    // by name where the description lacks them; the Linux console none.
    TerminalDescription described = description(256);
    described.bracketedPaste = true;
    described.cursorShape = true;
    described.title = true;
    got = capabilitiesOf(environment("ms-terminal"), described, none);
    EXPECT_TRUE(got.bracketedPaste && got.cursorShape && got.title);
    // description() sets none of these three flags, so here they can come only from the type's
    // name.
    got = capabilitiesOf(environment("screen-256color"), description(256), none);
    EXPECT_TRUE(got.bracketedPaste && got.cursorShape && got.title);
    got = capabilitiesOf(environment("linux"), description(8, false), none);
    EXPECT_FALSE(got.bracketedPaste || got.cursorShape || got.title || got.alternateScreen);
}

TEST(TerminalProbe, EveryFaultSaysWhy)
{
    // The second argument is the terminal type. It is quoted as TERM= only for faults that concern
    // a known type, so the first and last texts leave it out.
    EXPECT_EQ(terminalFaultText(TerminalFault::typeUnset, ""),
              "pbond: cannot use this terminal: TERM is not set, so its type is unknown");
    EXPECT_EQ(terminalFaultText(TerminalFault::noDescription, "nosuch"),
              "pbond: cannot use this terminal (TERM=nosuch): no description of that type is installed");
    EXPECT_EQ(terminalFaultText(TerminalFault::noCursorAddressing, "dumb"),
              "pbond: cannot use this terminal (TERM=dumb): it cannot place the cursor");
    EXPECT_EQ(terminalFaultText(TerminalFault::notATerminal, ""),
              "pbond: needs a terminal: standard input and output must both be one");
}

} // namespace
