/*
 * Checks that the coefficients of two models survive being written as text and parsed back, and
 * that a malformed text is refused with a message saying where it goes wrong. The tests share one
 * path: the text is split by linesOf and parsed into a ModelCoefficients, and an empty problem
 * string means it was accepted. Accepted models are then judged by the forecasts they give on the
 * worked example's table.
 */
#include "series/model_coefficients.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "models/worked_example.h"

namespace {

// getline drops each line feed and yields nothing after a final one, so an empty text gives no
// lines at all, which is what the first refusal case needs.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The figures are stored in hundred-thousandths, so 145000 is written as 1.45000 and -2400 as
// -0.02400. They stand in each model's term order, seven for Model 1 and ten for Model 2.
ModelCoefficients someCoefficients()
{
    const std::int64_t one[] = {145000, -2400, 80000, -200, -70000, 25000, 4000};
    const std::int64_t two[] = {98000, 2000, 300, -72000, -282000, 90000, 113000, 52000, -22000, -4300};
    return {withCoefficients(model1, one), withCoefficients(model2, two)};
}

TEST(CoefficientsFile, WrittenAndReadBackAsTheSameModels)
{
    const ModelCoefficients written = someCoefficients();
    // The note holds a line break to show that each of its lines gets its own comment mark.
    const std::string text = coefficientsText(written, "made by a test\nover no months");
    EXPECT_EQ(text.substr(0, text.find("model 2")), "# made by a test\n"
                                                    "# over no months\n"
                                                    "model 1\n"
                                                    "1.45000     bond30\n"
                                                    "-0.02400    bill3m\n"
                                                    "0.80000     (sp500 - sp500[-1]) / sp500[-1]\n"
                                                    "-0.00200    prime\n"
                                                    "-0.70000    bond30[-1]\n"
                                                    "0.25000     bond30[-2]\n"
                                                    "0.04000     bill3m[-1]\n");
    ModelCoefficients read{};
    ASSERT_EQ(parseCoefficients(linesOf(text), read), "");
    MarketTable table;
    fillWorkedExample(table);
    for (std::size_t m = 0; m < 2; ++m) {
        ASSERT_EQ(read[m].termCount, written[m].termCount);
        EXPECT_EQ(evaluateForecast(read[m].model(), table), evaluateForecast(written[m].model(), table));
    }
}

TEST(CoefficientsFile, TheFixedCoefficientsGiveTheFixedForecasts)
{
    // Model 2 comes first on purpose: the parser must file each section by its number, so read[0]
    // is still Model 1.
    std::string text = "model 2\n";
    for (const char* c : {"0.98099", "0.02082", "0.00327", "-0.72221", "-2.82578", "0.90859", "1.13894", "0.52674",
                          "-0.22861", "-0.04309"}) {
        text += std::string(c) + "\n"; // the inputs beside them may be left out
    }
    text +=
        "\n# Model 1 after Model 2\nmodel 1\n1.45876\n-0.025\n0.84091\n-0.00189\n-0.73103\n0.25830\n0.04360 # last\n";
    ModelCoefficients read{};
    ASSERT_EQ(parseCoefficients(linesOf(text), read), "");
    MarketTable table;
    fillWorkedExample(table);
    EXPECT_EQ(evaluateForecast(read[0].model(), table), fromStored(714214));
    EXPECT_EQ(evaluateForecast(read[1].model(), table), fromStored(717495));
}

TEST(CoefficientsFile, RefusesAFileThatIsNotOneNamingTheLine)
{
    const std::string fine = coefficientsText(someCoefficients(), "");
    // The text in from must occur in fine, since replacing at npos throws; the first occurrence
    // alone is changed.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = fine;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"", "no \"model 1\" line"},
        {"1.0\n", "line 1: \"1.0\" before a \"model 1\" or \"model 2\" line"},
        {replaced("0.04000     bill3m[-1]\n", ""), "line 8: model 1 has 6 coefficients; it takes 7, one a line"},
        {replaced("0.04000     bill3m[-1]\n", "0.04000\n1.0\n"),
         "line 9: model 1 takes 7 coefficients; this is one more"},
        {replaced("-0.02400    bill3m", "-0.02400    prime"),
         "line 3: the input reads \"prime\" where model 1's term 2 is \"bill3m\""},
        {replaced("-0.02400", "-0,024"), "line 3: \"-0,024\" is not a number"},
        {replaced("model 2", "model 1"), "line 9: model 1 a second time"},
        {fine.substr(0, fine.find("model 2")), "no \"model 2\" line"},
        {fine.substr(0, fine.rfind("-0.04300")), "at the end: model 2 has 9 coefficients; it takes 10, one a line"},
    };
    for (const Case& c : cases) {
        ModelCoefficients read{};
        EXPECT_EQ(parseCoefficients(linesOf(c.text), read), c.problem) << c.text;
    }
}

} // namespace
