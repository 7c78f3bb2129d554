/*
 * Feeds characters one at a time to a PasteFilter and checks the verdict on each: type it, drop
 * it, or treat it as an ordinary key. The filter keeps state between calls. markStart opens a
 * paste, a line end inside it makes the rest drop, and markEnd closes it. No clock runs here: a
 * pause in the input is reported by calling inputPaused.
 */
#include "frontend/terminal/paste_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Verdict = PasteFilter::Verdict;

// The characters of one paste, marks included, and what each became: t
// (typed), d (dropped) or k (an ordinary key).
std::string verdicts(const std::u32string& pasted, bool lineInputOpen, bool endMark = true)
{
    PasteFilter filter;
    filter.markStart();
    std::string out;
    for (const char32_t c : pasted) {
        const Verdict v = filter.take(c, false, lineInputOpen);
        // No expected string below holds a k, so a paste that ended early, say at its line end,
        // would show up here.
        out += v == Verdict::type ? 't' : v == Verdict::drop ? 'd' : 'k';
    }
    if (endMark) {
        filter.markEnd();
    }
    EXPECT_EQ(filter.pasting(), !endMark);
    return out;
}

TEST(PasteFilter, TypesOnlyIntoAnOpenLineUpToItsFirstLineEnd)
{
    // Control characters drop without ending the line: the 2 after them is still typed, hence
    // "tdddt". That literal is split because a hex escape takes in all the hex digits that follow,
    // so "\x7f2" would be one character.
    const struct {
        const char* name;
        std::u32string pasted;
        bool lineInputOpen;
        std::string expected;
    } cases[] = {
        {"a figure into a prompt", U"12.5", true, "tttt"},
        {"up to the first line end", U"9\r\n7", true, "tddd"},
        {"a line feed alone ends it too", U"9\n7", true, "tdd"},
        {"control characters and DEL",
         U"1\t\x1b\x7f"
         U"2",
         true, "tdddt"},
        {"no prompt open: nothing", U"2) Retrieve", false, "ddddddddddd"},
        {"beyond ASCII is typed as it is", U"\u00e9", true, "t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(verdicts(c.pasted, c.lineInputOpen), c.expected) << c.name;
    }
}

TEST(PasteFilter, KeysOutsideAPasteAreKeys)
{
    PasteFilter filter;
    EXPECT_EQ(filter.take(U'2', false, false), Verdict::key);
    EXPECT_EQ(filter.takeSequence(), Verdict::key);
    EXPECT_EQ(filter.waitLimitMs(), -1);
    filter.markStart();
    // Keys the terminal description names, and whole sequences, are dropped.
    EXPECT_EQ(filter.take(0, true, true), Verdict::drop);
    EXPECT_EQ(filter.takeSequence(), Verdict::drop);
    filter.markEnd();
    EXPECT_EQ(filter.take(U'2', false, false), Verdict::key);
}

TEST(PasteFilter, ANewPasteStartsItsLineAfresh)
{
    PasteFilter filter;
    filter.markStart();
    filter.take(U'\r', false, true);
    // The carriage return has ended the line, so this 1 drops though the prompt is still open.
    EXPECT_EQ(filter.take(U'1', false, true), Verdict::drop);
    filter.markEnd();
    filter.markStart();
    EXPECT_EQ(filter.take(U'1', false, true), Verdict::type);
}

// A lost end mark swallows keys only until the input pauses, or until more
// has come than a paste carries.
TEST(PasteFilter, APasteWithoutItsEndMarkEnds)
{
    PasteFilter filter;
    filter.markStart();
    EXPECT_EQ(filter.waitLimitMs(), PasteFilter::quietLimitMs);
    filter.take(U'x', false, false);
    filter.inputPaused();
    EXPECT_FALSE(filter.pasting());
    EXPECT_EQ(filter.take(0x1b, false, false), Verdict::key);
    EXPECT_EQ(filter.waitLimitMs(), -1);

    filter.markStart();
    // The x of the paste before must not count towards this limit. Exactly characterLimit
    // characters belong to the paste; the next one ends it and is itself a key.
    for (std::size_t i = 0; i < PasteFilter::characterLimit; ++i) {
        ASSERT_NE(filter.take(U'x', false, false), Verdict::key) << i;
    }
    EXPECT_EQ(filter.take(U'q', false, false), Verdict::key);
    EXPECT_FALSE(filter.pasting());
}

} // namespace
