// pbond fit, the coefficients file it saves, and the commands that take
// it; the backtest's walk-forward refit.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/scratch_directory.h"

namespace {

// The path is built on a directory fixed at compile time, so the tests find the example folder
// whatever directory they are started in.
std::string exampleSeries()
{
    return (std::filesystem::path(PBOND_SOURCE_DATA_DIR) / ".." / "examples" / "series").string();
}

// The line of a text that starts with `start`, without its line feed.
std::string lineStarting(const std::string& text, const std::string& start)
{
    // The first line of a text has no line feed before it and is tried on its own. Elsewhere the
    // line feed is part of the search, so the same words in the middle of a line do not match.
    const std::size_t at = text.starts_with(start) ? 0 : text.find("\n" + start);
    if (at == std::string::npos) {
        return "(no line " + start + ")";
    }
    // A later match points at the line feed, and one step further is the line itself. Where no
    // line feed follows, the length runs past the end and substr stops at the text's end.
    const std::size_t from = at == 0 ? 0 : at + 1;
    return text.substr(from, text.find('\n', from) - from);
}

// The period has 9 + 36 + 11 = 56 months; 5 are skipped, so the fit, its JSON and the backtest
// must all speak of 51.
TEST(FitCommand, SavesWhatItShowsAndTheOtherCommandsUseIt)
{
    ScratchDirectory dir;
    const CommandOutcome fit = runCommand(
        {"fit", "--series", exampleSeries(), "--from", "2020-04", "--to", "2024-11", "--save", dir.file("c.txt")});
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_EQ(lineStarting(fit.out, "inputs"),
              "inputs, no constant: 2020-04 to 2024-11, day 1, 51 months (5 skipped).");
    const std::string saved = dir.read("c.txt");
    // Each fitted figure shown is the one saved for that term.
    for (const std::string term : {"bond30", "bill3m[-1]", "(tsx - tsx[-1]) / tsx"}) {
        // The blank after the term keeps a longer term with the same beginning from matching.
        const std::string row = lineStarting(fit.out, "  " + term + " ");
        // The fitted figure is right-aligned in the ten columns from 44 on, counted from 0, so its
        // leading blanks are taken off before it is looked up.
        const std::string fitted = row.substr(44, 10);
        const std::string figure = fitted.substr(fitted.find_first_not_of(' '));
        // A saved line is the figure filled up to 12 columns, then the term: a figure of 7
        // characters is followed by 5 blanks. The line feeds on both sides make it match a whole
        // line.
        EXPECT_NE(saved.find("\n" + figure + std::string(12 - figure.size(), ' ') + term + "\n"), std::string::npos)
            << row << "\n"
            << saved;
    }
    const CommandOutcome json =
        runCommand({"fit", "--series", exampleSeries(), "--from", "2020-04", "--to", "2024-11", "--json"});
    EXPECT_NE(json.out.find("\"months\": 51, \"models\": [{\"model\": 1, \"n\": 51, \"residualStandardError\": "),
              std::string::npos)
        << json.out.substr(0, 300);

    // The backtest with the file: the models under their own labels, on
    // the months the fixed ones have.
    const CommandOutcome backtest = runCommand({"backtest", "--series", exampleSeries(), "--from", "2020-04", "--to",
                                                "2024-11", "--coefficients", dir.file("c.txt")});
    ASSERT_EQ(backtest.status, 0) << backtest.err;
    EXPECT_NE(backtest.out.find("56 months, 51 held, 5 skipped"), std::string::npos);
    EXPECT_NE(backtest.out.find("\nModel 1 (file) "), std::string::npos) << backtest.out;
}

// Coefficients that make each forecast a figure of the table: Model 1 the
// present yield, Model 2 twice it.
TEST(FitCommand, ForecastTakesEachModelsCoefficientsFromTheFile)
{
    ScratchDirectory dir;
    const std::string table = dir.file("t.dat");
    ASSERT_EQ(runCommand({"import", "--series", exampleSeries(), "--as-of", "2024-11-01", "--table", table}).status, 0);
    // Model 1 takes 7 coefficients and Model 2 takes 10, one a line. The first of each multiplies
    // the present yield, and zeros drop the other terms.
    dir.write("c.txt", "model 1\n1\n0\n0\n0\n0\n0\n0\nmodel 2\n2\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
    const CommandOutcome plain = runCommand({"forecast", "--table", table});
    const CommandOutcome own = runCommand({"forecast", "--table", table, "--coefficients", dir.file("c.txt")});
    ASSERT_EQ(own.status, 0) << own.err;
    const std::string present = lineStarting(own.out, "Present").substr(50);
    EXPECT_EQ(lineStarting(own.out, "Predict").substr(50), present);
    // The heading is 8 characters long, so finding the text at 9 means the Predict line comes
    // directly below it and belongs to Model 2.
    EXPECT_EQ(own.out.substr(own.out.find("MODEL #2")).find("Predict     1-December-2024                       3.44"),
              std::size_t{9})
        << own.out;
    // Without this, a command that ignored --coefficients could still pass the comparison below,
    // which expects equal outputs.
    EXPECT_NE(plain.out, own.out);

    // The fixed coefficients in a file give the fixed models' lines.
    dir.write("fixed.txt", "model 1\n1.45876\n-0.025\n0.84091\n-0.00189\n-0.73103\n0.2583\n0.0436\nmodel 2\n"
                           "0.98099\n0.02082\n0.00327\n-0.72221\n-2.82578\n0.90859\n1.13894\n0.52674\n-0.22861\n"
                           "-0.04309\n");
    EXPECT_EQ(runCommand({"forecast", "--table", table, "--coefficients", dir.file("fixed.txt")}).out, plain.out);
}

// Status 2 is for a command line that cannot be accepted, 1 for a command that was understood but
// failed on its data or its file.
TEST(FitCommand, RefusalsSayWhatIsWrong)
{
    ScratchDirectory dir;
    dir.write("short.txt", "model 1\n1\n");
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string problem;
    };
    const std::string s = exampleSeries();
    // The two rolling cases fail on different rules: 5 is below the range's lower end of 11, while
    // 20 is within it but less than the 36 that --min-months stands at when it is not given.
    const Case cases[] = {
        {{"fit", "--series", s, "--from", "2024-02", "--to", "2024-01"}, 2, "pbond: fit: --to comes before --from"},
        {{"fit", "--series", s, "--from", "2024-01", "--to", "2024-06", "--save", dir.file("no.txt")},
         1,
         "pbond: " + dir.file("no.txt") +
             " not written: Model 1 was not estimated: 6 months for 7 terms: more months "
             "than terms needed"},
        {{"forecast", "--coefficients", dir.file("short.txt")},
         1,
         "pbond: " + dir.file("short.txt") + ": at the end: model 1 has 1 coefficient; it takes 7, one a line"},
        {{"backtest", "--series", s, "--from", "2024-01", "--to", "2024-06", "--refit", "weekly"},
         2,
         "pbond: backtest: --refit must be expanding or rolling=N, not \"weekly\""},
        {{"backtest", "--series", s, "--from", "2024-01", "--to", "2024-06", "--refit", "rolling=5"},
         2,
         "pbond: backtest: --refit rolling=N: \"5\" is out of range (11 to 100000)"},
        {{"backtest", "--series", s, "--from", "2024-01", "--to", "2024-06", "--refit", "rolling=20"},
         2,
         "pbond: backtest: --refit rolling=20 learns from fewer months than --min-months (36) asks for"},
        {{"backtest", "--series", s, "--from", "2024-01", "--to", "2024-06", "--min-months", "20"},
         2,
         "pbond: backtest: --min-months goes with --refit"},
    };
    for (const Case& c : cases) {
        const CommandOutcome r = runCommand(c.words);
        EXPECT_EQ(r.status, c.status) << c.problem;
        // Only the first line of the error is compared; text after it may change without breaking
        // these cases.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.problem);
    }
    // A refused fit must not leave an empty or partial coefficients file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("no.txt")));
}

// With --refit every figure is taken over the months the refit models
// forecast: the fixed models' figures are those of a backtest over just
// those months. On the example folder the first 36 held months are
// learning only, and the rest run from 2023-09 on.
TEST(FitCommand, RefitFiguresAreOverTheSameMonthsAsTheFixedOnes)
{
    const std::string s = exampleSeries();
    const CommandOutcome refit =
        runCommand({"backtest", "--series", s, "--from", "2020-04", "--to", "2024-11", "--refit", "expanding"});
    ASSERT_EQ(refit.status, 0) << refit.err;
    const CommandOutcome later = runCommand({"backtest", "--series", s, "--from", "2023-09", "--to", "2024-11"});
    // The counts add up: 15 held + 5 skipped + 36 for learning = 56. The expected text stops at 36
    // because the output's line breaks there.
    EXPECT_EQ(lineStarting(refit.out, "Backtest"),
              "Backtest 2020-04 to 2024-11, day 1: 56 months, 15 held, 5 skipped, 36");
    EXPECT_NE(lineStarting(later.out, "Backtest").find("15 months, 15 held"), std::string::npos) << later.out;
    // "Model 1 " also begins the row "Model 1 refit", and lineStarting returns the first match, so
    // the fixed models' rows have to come before the refit ones.
    for (const char* row : {"Model 1 ", "Model 2 ", "100% Bonds", "No change"}) {
        EXPECT_EQ(lineStarting(refit.out, row), lineStarting(later.out, row)) << row;
    }
    for (const char* row : {"Model 1 refit", "Model 2 refit"}) {
        EXPECT_NE(lineStarting(refit.out, row).find(row), std::string::npos) << refit.out;
    }
}

} // namespace
