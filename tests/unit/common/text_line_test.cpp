/*
 * Wraps whole texts at width 10 by taking one line after another, and compares the pieces.
 */
#include "common/text_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> wrapped(std::string_view text, std::size_t width)
{
    std::vector<std::string> lines;
    // Ends only because takeWrappedLine shortens the text it is given.
    while (!text.empty()) {
        lines.emplace_back(takeWrappedLine(text, width));
    }
    return lines;
}

TEST(TextLine, WrappedLinesBreakAtTheLastBlankThatFits)
{
    // The blank at a break is dropped, but a leading blank is kept and is no place to break.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"short", {"short"}},
        {"exactly10!", {"exactly10!"}},
        {"one two three four", {"one two", "three four"}},
        {"abcdefghijklmno", {"abcdefghij", "klmno"}},
        {" abcdefghijklmno", {" abcdefghi", "jklmno"}},
        {"abcdefghij klm", {"abcdefghij", "klm"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrapped(c.text, 10), c.lines) << '"' << c.text << '"';
    }
}

} // namespace
