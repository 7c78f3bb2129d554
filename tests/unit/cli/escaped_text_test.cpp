/*
 * Checks that control bytes and bytes that are not valid UTF-8 come out as a backslash, an x and
 * two lowercase hex digits, while line feed, tab and well-formed characters pass unchanged. One
 * test gives whole strings to escapedText; the other writes through a stream over EscapingBuffer,
 * where a character can arrive in pieces.
 */
#include "cli/escaped_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(EscapedText, ControlBytesAndBrokenUtf8AreWrittenOutValidUtf8Passes)
{
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    } const cases[] = {
        {"plain text", "pbond: t.dat not saved", "pbond: t.dat not saved"},
        {"line feed and tab", "a\tb\nc", "a\tb\nc"},
        {"escape sequences", "\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"carriage return and DEL", "a\rb\x7f", "a\\x0db\\x7f"},
        {"C1 controls", "\xc2\x80 \xc2\x9b", "\\xc2\\x80 \\xc2\\x9b"},
        {"the first character past C1", "\xc2\xa0", "\xc2\xa0"},
        {"two, three and four bytes", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"a lone continuation byte", "a\x80z", "a\\x80z"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"a character cut by the end", "ok \xe2\x82", "ok \\xe2\\x82"},
        {"a character cut by another", "\xe2\x82" "a", "\\xe2\\x82a"},
        {"bytes that begin nothing", "\xf8\xff", "\\xf8\\xff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapedText(c.text), c.shown) << c.what;
    }
}

// A character written in two pieces through the stream is still one.
TEST(EscapedText, ACharacterSplitBetweenWritesStaysWhole)
{
    std::stringbuf out;
    {
        // The scope destroys the stream, then the buffer, both before out is read.
        EscapingBuffer escaping(&out);
        std::ostream stream(&escaping);
        stream << "\xe2\x82";
        stream << "\xac and \xc2";
        // C2 alone could begin a printable character; only 9B makes it the C1 control U+009B, so
        // neither byte can be judged before this write.
        stream << "\x9b";
    }
    EXPECT_EQ(out.str(), "\xe2\x82\xac and \\xc2\\x9b");
}

} // namespace
