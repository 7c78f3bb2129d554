/*
 * Checks how the characters after an Esc turn into keystrokes or other results. The helper read()
 * drives a new KeySequenceReader in this order: begin(), then feed() while the result is more, or
 * timedOut() once the text has run out, and key() last. The three table tests compare the number
 * of characters taken as well as the result, because a reader that stops early leaves stray
 * characters behind and one that stops late swallows the next key. The last test keeps one reader
 * across two sequences instead, to check what begin() clears.
 */
#include "frontend/terminal/key_sequences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Result = KeySequenceReader::Result;

// The result starts as more because that is the value that keeps the loop in read() going.
struct Outcome {
    Result result = Result::more;
    std::size_t used = 0; // characters taken after the Esc
    Keystroke key{};
};

// Feeds what followed an Esc until the reader has a result; if the text runs
// out first, the escape delay passes.
Outcome read(const std::u32string& after)
{
    KeySequenceReader reader;
    reader.begin();
    Outcome out;
    while (out.result == Result::more) {
        // This comes before the feed, so an empty text goes straight to timedOut() with used still
        // 0, which is how the lone Esc row runs.
        if (out.used == after.size()) {
            out.result = reader.timedOut();
            break;
        }
        // The count includes the character that completes the sequence: "[A" ends with used at 2.
        // A timeout adds nothing to it.
        out.result = reader.feed(after[out.used++]);
    }
    out.key = reader.key();
    return out;
}

// Every key the reader knows, in every form it knows, written out here on
// their own so that a wrong row in the reader's tables shows.
TEST(KeySequences, EveryKnownSequenceIsItsKey)
{
    // Function keys count on from scan::f1, so F10 is f1 + 9, but the numbers in the sequences
    // skip 16: 15 is F5 and 17 is F6. In the last two rows the field after the semicolon is one
    // more than the sum of the modifier bits, so 1 means none and 129 is Num Lock's 128 alone.
    const struct {
        std::u32string after;
        std::uint8_t scanCode;
    } cases[] = {
        // CSI, both cursor key modes' letters and the VT220's numbers
        {U"[A", scan::up},
        {U"[B", scan::down},
        {U"[C", scan::right},
        {U"[D", scan::left},
        {U"[H", scan::home},
        {U"[F", scan::end},
        {U"[1~", scan::home},
        {U"[2~", scan::insert},
        {U"[3~", scan::del},
        {U"[4~", scan::end},
        {U"[5~", scan::pageUp},
        {U"[6~", scan::pageDown},
        {U"[7~", scan::home},
        {U"[8~", scan::end},
        {U"[11~", scan::f1},
        {U"[12~", scan::f1 + 1},
        {U"[13~", scan::f1 + 2},
        {U"[14~", scan::f1 + 3},
        {U"[15~", scan::f1 + 4},
        {U"[17~", scan::f1 + 5},
        {U"[18~", scan::f1 + 6},
        {U"[19~", scan::f1 + 7},
        {U"[20~", scan::f1 + 8},
        {U"[21~", scan::f1 + 9},
        // the Linux console's F1-F5
        {U"[[A", scan::f1},
        {U"[[B", scan::f1 + 1},
        {U"[[C", scan::f1 + 2},
        {U"[[D", scan::f1 + 3},
        {U"[[E", scan::f1 + 4},
        // the keyboard protocol's F1, F2 and F4
        {U"[P", scan::f1},
        {U"[Q", scan::f1 + 1},
        {U"[S", scan::f1 + 3},
        // SS3
        {U"OA", scan::up},
        {U"OB", scan::down},
        {U"OC", scan::right},
        {U"OD", scan::left},
        {U"OH", scan::home},
        {U"OF", scan::end},
        {U"OP", scan::f1},
        {U"OQ", scan::f1 + 1},
        {U"OR", scan::f1 + 2},
        {U"OS", scan::f1 + 3},
        // a modifier field that says none, or only Num Lock
        {U"[1;1A", scan::up},
        {U"[1;129B", scan::down},
    };
    for (const auto& c : cases) {
        // The sequences are plain ASCII, so narrowing each character to char loses nothing in the
        // failure message.
        const std::string name(c.after.begin(), c.after.end());
        const Outcome got = read(c.after);
        EXPECT_EQ(got.result, Result::key) << name;
        // This catches a key reported too soon: in "[[A" a reader that took the second bracket for
        // the final would stop at 2, not 3.
        EXPECT_EQ(got.used, c.after.size()) << name;
        EXPECT_EQ(got.key.scanCode, c.scanCode) << name;
        // These keys have no character of their own, so only the scan code tells them apart.
        EXPECT_EQ(got.key.character, 0) << name;
    }
}

// The keyboard protocol's CSI u keys: Esc unambiguous, the keys that still
// mean what they meant, Ctrl-C and Ctrl-Z as what the signals did.
TEST(KeySequences, ProtocolKeysAreTheirKeys)
{
    // The modifier field is again one more than its bits: Shift 1, Alt 2, Ctrl 4, Caps Lock 64. So
    // 5 is Ctrl, and 69 is Ctrl with Caps Lock, which must still interrupt. Ctrl with a letter
    // gives the letter's low five bits: 97 becomes 1, and 109 becomes 13, which must carry Enter's
    // scan code too. A number after a colon in that field is the event, where 1 is a press and 3 a
    // release.
    const struct {
        const char* name;
        std::u32string after;
        Result result;
        std::uint8_t character;
        std::uint8_t scanCode;
    } cases[] = {
        {"Esc", U"[27u", Result::key, 27, scan::escape},
        {"Esc with Num Lock", U"[27;129u", Result::key, 27, scan::escape},
        {"Esc, a press event", U"[27;1:1u", Result::key, 27, scan::escape},
        {"Enter", U"[13u", Result::key, 13, scan::enter},
        {"Backspace", U"[127u", Result::key, 8, scan::backspace},
        {"Tab", U"[9u", Result::key, 9, 15},
        {"a letter", U"[113u", Result::key, 'q', 0},
        {"Shift and a letter, with the shifted key", U"[97:65;2u", Result::key, 'a', 0},
        {"Ctrl-A", U"[97;5u", Result::key, 1, 0},
        {"Ctrl-M", U"[109;5u", Result::key, 13, scan::enter},
        {"Ctrl-C", U"[99;5u", Result::interrupt, 0, 0},
        {"Ctrl-Z", U"[122;5u", Result::suspend, 0, 0},
        {"Ctrl-C with Caps Lock", U"[99;69u", Result::interrupt, 0, 0},
        {"keypad 7", U"[57406u", Result::key, '7', 0},
        {"keypad Enter", U"[57414u", Result::key, 13, scan::enter},
        {"keypad Up", U"[57419u", Result::key, 0, scan::up},
        {"keypad PgDn", U"[57422u", Result::key, 0, scan::pageDown},
        {"keypad Del", U"[57426u", Result::key, 0, scan::del},
        {"Alt+x", U"[120;3u", Result::ignored, 0, 0},
        {"Ctrl+Shift+a", U"[97;6u", Result::ignored, 0, 0},
        {"Ctrl+Esc", U"[27;5u", Result::ignored, 0, 0},
        {"Ctrl+keypad 7", U"[57406;5u", Result::ignored, 0, 0},
        {"a release", U"[27;1:3u", Result::ignored, 0, 0},
        {"a key beyond ASCII", U"[233u", Result::ignored, 0, 0},
        {"Caps Lock itself", U"[57358u", Result::ignored, 0, 0},
        {"the protocol's answer, late", U"[?1u", Result::ignored, 0, 0},
        {"no code", U"[;5u", Result::ignored, 0, 0},
        {"a number too large", U"[99999999999u", Result::ignored, 0, 0},
    };
    for (const auto& c : cases) {
        const Outcome got = read(c.after);
        EXPECT_EQ(got.result, c.result) << c.name;
        EXPECT_EQ(got.used, c.after.size()) << c.name;
        // In rows with another result the two key columns are only fillers, so they are not
        // compared.
        if (c.result == Result::key) {
            EXPECT_EQ(got.key.character, c.character) << c.name;
            EXPECT_EQ(got.key.scanCode, c.scanCode) << c.name;
        }
    }
}

TEST(KeySequences, OtherSequencesAreOneIgnoredKey)
{
    // The rows cut short have no final character and get their result from timedOut(). In the
    // answers ended by ST, the second Esc belongs to the terminator and must not start a new
    // sequence.
    const struct {
        const char* name;
        std::u32string after;
        Result result;
    } cases[] = {
        {"lone Esc", U"", Result::loneEscape},
        {"paste start", U"[200~", Result::pasteStart},
        {"paste end", U"[201~", Result::pasteEnd},
        {"Ctrl+Left", U"[1;5D", Result::ignored},
        {"Ctrl+Right", U"[1;5C", Result::ignored},
        {"Shift+Up", U"[1;2A", Result::ignored},
        {"Shift+F5", U"[15;2~", Result::ignored},
        {"Ctrl+PgUp", U"[5;5~", Result::ignored},
        {"F11", U"[23~", Result::ignored},
        {"focus in", U"[I", Result::ignored},
        {"focus out", U"[O", Result::ignored},
        {"SGR mouse press", U"[<0;12;5M", Result::ignored},
        {"old mouse report, raw bytes", U"[M !!", Result::ignored},
        {"unknown CSI with intermediate", U"[2 q", Result::ignored},
        {"private CSI", U"[?1;2c", Result::ignored},
        {"a colour's answer, late, ended by BEL", U"]4;255;rgb:eeee/eeee/eeee\a", Result::ignored},
        {"a colour's answer, late, ended by ST", U"]4;255;rgb:ee/ee/ee\x1b\\", Result::ignored},
        {"a capability's answer, late", U"P1+r436F=323536\x1b\\", Result::ignored},
        {"a control string cut short", U"]4;25", Result::ignored},
        {"Alt+x", U"x", Result::ignored},
        {"Alt+[ cut short", U"[", Result::ignored},
        {"SS3 cut short", U"O", Result::ignored},
        {"unknown SS3", U"Ox", Result::ignored},
        {"a control character inside", U"[1\r", Result::ignored},
        {"overlong parameters", U"[1;2;3;4;5;6;7;8;9;10;11A", Result::ignored},
    };
    for (const auto& c : cases) {
        const Outcome got = read(c.after);
        EXPECT_EQ(got.result, c.result) << c.name;
        // The whole sequence is taken, and nothing after it.
        EXPECT_EQ(got.used, c.after.size()) << c.name;
    }
}

TEST(KeySequences, NothingAfterTheFinalIsTaken)
{
    // The characters after a sequence stay for the next key.
    EXPECT_EQ(read(U"[1;5Dq").used, 5U);
    // The paste marker ends at its tilde, the fifth character, so the pasted "2" is left to be
    // read as text.
    EXPECT_EQ(read(U"[200~2) Retrieve").used, 5U);
    // The old mouse report has three raw bytes after its M, so five characters are taken and the x
    // stays.
    EXPECT_EQ(read(U"[M !!x").used, 5U);
    // The BEL that ends the string is the fifteenth character and is taken with it; the 2 is not.
    EXPECT_EQ(read(U"]4;1;rgb:0/0/0\a2").used, 15U);
}

TEST(KeySequences, ReaderStartsAfreshAtEachEscape)
{
    // One reader serves both sequences here, unlike in read(), so anything begin() failed to clear
    // would show in the second.
    KeySequenceReader reader;
    reader.begin();
    // Twelve parameters and no final character leave the reader in the middle of an overlong
    // sequence.
    for (const char32_t c : std::u32string(U"[1;2;3;4;5;6;7;8;9;10;11;12")) {
        reader.feed(c);
    }
    EXPECT_EQ(reader.timedOut(), Result::ignored);
    reader.begin();
    EXPECT_EQ(reader.feed(U'['), Result::more);
    // Had the first sequence's parameters or its overlong state been kept, this B would not come
    // out as a plain Down key.
    EXPECT_EQ(reader.feed(U'B'), Result::key);
    EXPECT_EQ(reader.key().scanCode, scan::down);
}

} // namespace
