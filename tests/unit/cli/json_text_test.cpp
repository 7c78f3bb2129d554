/*
 * Runs a table of texts through jsonString and compares each result, surrounding quotes included,
 * with the exact JSON expected.
 */
#include "cli/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonString, QuotesBackslashesAndControlCharactersAreEscaped)
{
    struct Case {
        // A std::string and not a pointer, since one text carries a NUL byte at which a pointer's
        // text would end.
        std::string text;
        const char* json;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"30 Year Treasury Bond", R"("30 Year Treasury Bond")"},
        {R"(a "quoted" word)", R"("a \"quoted\" word")"},
        {R"(C:\PBOND\)", R"("C:\\PBOND\\")"},
        {"tab\there", R"("tab\u0009here")"},
        {"line\r\nend", R"("line\u000d\u000aend")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x1f\x7f", "\"\\u001f\x7f\""}, // DEL is no control character to JSON
        {"\xc3\xa9", "\"\xc3\xa9\""},    // UTF-8 goes through as it is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json);
    }
}

} // namespace
