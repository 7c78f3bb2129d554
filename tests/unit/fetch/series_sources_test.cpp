// Where fetch downloads from: the service's address, the addresses as they
// are shown, and sources.txt.

#include "fetch/series_sources.h"

#include <gtest/gtest.h>

namespace {

TEST(SeriesSources, ServiceAddressTakesTheIdentifierEncodedAndTheStart)
{
    const struct {
        std::string_view templateText;
        int series;
        std::optional<CivilDate> start;
        const char* url;
    } cases[] = {
        {serviceAddress, 1, std::nullopt, "https://fred.stlouisfed.org/graph/fredgraph.csv?id=DGS30"},
        {serviceAddress, 7, CivilDate{2024, 3, 1},
         "https://fred.stlouisfed.org/graph/fredgraph.csv?id=NIKKEI225&cosd=2024-03-01"},
        // A template without a query of its own gets one.
        {"http://mirror.example/{id}.csv", 1, CivilDate{2024, 3, 1}, "http://mirror.example/DGS30.csv?cosd=2024-03-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(serviceAddressFor(c.templateText, c.series, c.start), c.url) << c.templateText;
    }
    // What stands for {id} cannot add a parameter or a path of its own.
    EXPECT_EQ(percentEncoded("A&b=c/d e~._-"), "A%26b%3Dc%2Fd%20e~._-");
    EXPECT_EQ(seriesIdentifier(8), "");
}

TEST(SeriesSources, ShownAddressHidesSecrets)
{
    const struct {
        const char* url;
        const char* shown;
    } cases[] = {
        {"https://fred.stlouisfed.org/graph/fredgraph.csv?id=DGS30&cosd=2024-03-01",
         "https://fred.stlouisfed.org/graph/fredgraph.csv?id=DGS30&cosd=2024-03-01"},
        {"https://x.org/a.csv?series=tsx&api_key=S3CRET&apikey=S3CRET&Token=S3CRET",
         "https://x.org/a.csv?series=tsx&api_key=...&apikey=...&Token=..."},
        {"https://me:S3CRET@x.org/a.csv", "https://...@x.org/a.csv"},
        {"https://me@x.org/a.csv#S3CRET", "https://...@x.org/a.csv"},
        // A user name alone may be the secret.
        {"https://S3CRET@x.org/a.csv", "https://...@x.org/a.csv"},
        {"https://x.org/a.csv?flag&sig=S3CRET", "https://x.org/a.csv?flag&sig=..."},
        {"https://x.org/a@b.csv", "https://x.org/a@b.csv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownAddress(c.url), c.shown) << c.url;
    }
}

TEST(SeriesSources, SourcesTextReadAndRewritten)
{
    UserSources sources;
    SourcesProblem problem;
    ASSERT_TRUE(readSourcesText("# mine\n\n TSX = https://x.org/tsx.csv \r\nsp500=http://y.org/s.csv", sources,
                                problem));
    EXPECT_EQ(sources[8], "https://x.org/tsx.csv");
    EXPECT_EQ(sources[3], "http://y.org/s.csv");

    const struct {
        const char* text;
        std::size_t line;
    } refused[] = {
        {"tsx https://x.org/tsx.csv\n", 1},
        {"\ngold = https://x.org/g.csv\n", 2},
        {"tsx = ftp://x.org/tsx.csv\n", 1},
        {"tsx = https://x.org/my file.csv\n", 1},
    };
    for (const auto& r : refused) {
        UserSources ignored;
        EXPECT_FALSE(readSourcesText(r.text, ignored, problem)) << r.text;
        EXPECT_EQ(problem.line, r.line) << r.text;
    }

    // The series' line replaced in place, a second one for it dropped, the
    // rest kept; a series not there yet is added at the end.
    EXPECT_EQ(sourcesTextWith("# mine\ntsx = http://old/a\nsp500 = http://s\nTSX=http://old/b\n", 8, "http://new"),
              "# mine\ntsx = http://new\nsp500 = http://s\n");
    EXPECT_EQ(sourcesTextWith("# mine", 8, "http://new"), "# mine\ntsx = http://new\n");
    EXPECT_EQ(sourcesTextWith("", 1, "http://new"), "bond30 = http://new\n");
}

TEST(SeriesSources, SourceOption)
{
    int series = 0;
    std::string url;
    std::string problem;
    ASSERT_TRUE(readSourceOption("tsx=https://x.org/tsx.csv?a=b", series, url, problem));
    EXPECT_EQ(series, 8);
    EXPECT_EQ(url, "https://x.org/tsx.csv?a=b");
    EXPECT_FALSE(readSourceOption("https://x.org/tsx.csv", series, url, problem));
    EXPECT_FALSE(readSourceOption("tsx=x.org/tsx.csv", series, url, problem));
    EXPECT_NE(problem.find("http://"), std::string::npos) << problem;
}

} // namespace
