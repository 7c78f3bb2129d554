// New observations merged by date into a file's, and the file written back.

#include "fetch/series_merge.h"

#include <gtest/gtest.h>

namespace {

std::vector<Observation> observations(std::initializer_list<std::pair<std::int32_t, std::int64_t>> days)
{
    std::vector<Observation> out;
    for (const auto& [day, stored] : days) {
        out.push_back({day, fromStored(stored)});
    }
    return out;
}

TEST(SeriesMerge, AFileKeepsItsDatesAndTheirValues)
{
    const auto kept = observations({{10, 400000}, {11, 410000}, {13, 420000}});
    const auto fetched = observations({{9, 1}, {11, 415000}, {12, 2}, {13, 420000}, {14, 3}});
    const SeriesMerge merge = mergeObservations(kept, fetched);
    const auto expected = observations({{9, 1}, {10, 400000}, {11, 410000}, {12, 2}, {13, 420000}, {14, 3}});
    ASSERT_EQ(merge.observations.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(merge.observations[k].dayNumber, expected[k].dayNumber) << k;
        EXPECT_EQ(merge.observations[k].value, expected[k].value) << k;
    }
    EXPECT_EQ(merge.newDays, 3u);
    ASSERT_EQ(merge.changed.size(), 1u);
    EXPECT_EQ(merge.changed[0].dayNumber, 11);
    EXPECT_EQ(merge.changed[0].kept, fromStored(410000));
    EXPECT_EQ(merge.changed[0].offered, fromStored(415000));

    EXPECT_EQ(mergeObservations({}, fetched).newDays, fetched.size());
    EXPECT_EQ(mergeObservations(kept, {}).observations.size(), kept.size());
}

TEST(SeriesMerge, ValuesWrittenAsTheyReadBack)
{
    const struct {
        std::int64_t stored;
        const char* text;
    } cases[] = {
        {408000, "4.08"}, {-50000, "-0.5"}, {477900000, "4779"}, {1, "0.00001"}, {0, "0"}, {-1, "-0.00001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(seriesValueText(fromStored(c.stored)), c.text);
        Decimal back;
        ASSERT_TRUE(parseSeriesValue(c.text, back)) << c.text;
        EXPECT_EQ(back, fromStored(c.stored)) << c.text;
    }
    const std::string text = seriesFileText("DGS30", observations({{19723, 408000}, {19724, 410000}}));
    EXPECT_EQ(text, "observation_date,DGS30\n2024-01-01,4.08\n2024-01-02,4.1\n");
    const SeriesParse parse = parseSeriesLines(text);
    EXPECT_EQ(parse.fault.kind, SeriesLineFault::none);
    EXPECT_EQ(parse.observations.size(), 2u);
}

} // namespace
