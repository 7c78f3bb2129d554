#include "frontend/terminal/key_sequences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Result = KeySequenceReader::Result;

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
        if (out.used == after.size()) {
            out.result = reader.timedOut();
            break;
        }
        out.result = reader.feed(after[out.used++]);
    }
    out.key = reader.key();
    return out;
}

TEST(KeySequences, WholeSequencesAreOneKey)
{
    const struct {
        const char* name;
        std::u32string after;
        Result result;
        std::uint8_t scanCode;
    } cases[] = {
        {"lone Esc", U"", Result::loneEscape, 0},
        {"Up", U"[A", Result::key, scan::up},
        {"Up in application mode", U"OA", Result::key, scan::up},
        {"Home", U"[H", Result::key, scan::home},
        {"End, VT220", U"[4~", Result::key, scan::end},
        {"PgDn", U"[6~", Result::key, scan::pageDown},
        {"Del", U"[3~", Result::key, scan::del},
        {"F1", U"OP", Result::key, scan::f1},
        {"F5", U"[15~", Result::key, scan::f1 + 4},
        {"F10", U"[21~", Result::key, scan::f1 + 9},
        {"F2, Linux console", U"[[B", Result::key, scan::f1 + 1},
        {"paste start", U"[200~", Result::pasteStart, 0},
        {"paste end", U"[201~", Result::pasteEnd, 0},
        {"Ctrl+Left", U"[1;5D", Result::ignored, 0},
        {"Ctrl+Right", U"[1;5C", Result::ignored, 0},
        {"Shift+Up", U"[1;2A", Result::ignored, 0},
        {"Shift+F5", U"[15;2~", Result::ignored, 0},
        {"Ctrl+PgUp", U"[5;5~", Result::ignored, 0},
        {"F11", U"[23~", Result::ignored, 0},
        {"focus in", U"[I", Result::ignored, 0},
        {"focus out", U"[O", Result::ignored, 0},
        {"SGR mouse press", U"[<0;12;5M", Result::ignored, 0},
        {"old mouse report, raw bytes", U"[M !!", Result::ignored, 0},
        {"unknown CSI with intermediate", U"[2 q", Result::ignored, 0},
        {"private CSI", U"[?1;2c", Result::ignored, 0},
        {"Alt+x", U"x", Result::ignored, 0},
        {"Alt+[ cut short", U"[", Result::ignored, 0},
        {"SS3 cut short", U"O", Result::ignored, 0},
        {"unknown SS3", U"Ox", Result::ignored, 0},
        {"a control character inside", U"[1\r", Result::ignored, 0},
        {"overlong parameters", U"[1;2;3;4;5;6;7;8;9;10;11A", Result::ignored, 0},
    };
    for (const auto& c : cases) {
        const Outcome got = read(c.after);
        EXPECT_EQ(got.result, c.result) << c.name;
        // The whole sequence is taken, and nothing after it.
        EXPECT_EQ(got.used, c.after.size()) << c.name;
        if (c.result == Result::key) {
            EXPECT_EQ(got.key.scanCode, c.scanCode) << c.name;
            EXPECT_EQ(got.key.character, 0) << c.name;
        }
    }
}

TEST(KeySequences, NothingAfterTheFinalIsTaken)
{
    // The characters after a sequence stay for the next key.
    EXPECT_EQ(read(U"[1;5Dq").used, 5U);
    EXPECT_EQ(read(U"[200~2) Retrieve").used, 5U);
    EXPECT_EQ(read(U"[M !!x").used, 5U);
}

TEST(KeySequences, ReaderStartsAfreshAtEachEscape)
{
    KeySequenceReader reader;
    reader.begin();
    for (const char32_t c : std::u32string(U"[1;2;3;4;5;6;7;8;9;10;11;12")) {
        reader.feed(c);
    }
    EXPECT_EQ(reader.timedOut(), Result::ignored);
    reader.begin();
    EXPECT_EQ(reader.feed(U'['), Result::more);
    EXPECT_EQ(reader.feed(U'B'), Result::key);
    EXPECT_EQ(reader.key().scanCode, scan::down);
}

} // namespace
