// pbond_seriesbench: how long the series files take to read and a backtest
// to run. Writes eight files of daily observations (made up, as a random
// walk with weekends left out and a '.' now and then) into a scratch folder,
// then times, as medians of several runs, the reading of the folder and
// backtests of 150, 300 and 600 months over it, with the fixed models alone
// and with both refit expanding beside them. --keep leaves the folder
// for a look at it with other tools, and names it.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "console/file_channel.h"
#include "series/backtest.h"
#include "series/backtest_refit.h"
#include "series/series_reader.h"

namespace {

constexpr int observationsPerFile = 15000;
constexpr int runs = 15;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double timeMs(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// 15,000 weekday observations from 1966-01-03 on (to about 2023), so a
// backtest of 600 months from 1967 has a table every month.
std::uintmax_t writeFolder(const std::string& folder)
{
    std::uint64_t seed = 27;
    std::uintmax_t bytes = 0;
    for (int s = 1; s <= seriesCount; ++s) {
        const std::string name = std::string(seriesNames[static_cast<std::size_t>(s)].ownName) + ".csv";
        std::ofstream out(folder + "/" + name, std::ios::binary);
        const bool price = s == 3 || s >= 7;
        out << (price ? "Date,Open,High,Low,Close,Adj Close,Volume\n" : "observation_date,X\n");
        long long value = 500000 + s * 100000; // stored, five decimals
        int written = 0;
        for (std::int32_t day = dayNumberOf({1966, 1, 3}); written < observationsPerFile; ++day) {
            const int weekday = (day + 4) % 7;
            if (weekday == 0 || weekday == 6) {
                continue;
            }
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            value += static_cast<long long>((seed >> 33) % 2001) - 1000;
            value = std::max(value, 10000LL);
            const std::string date(isoDateText(dateOfDayNumber(day)).view());
            char figure[32];
            std::snprintf(figure, sizeof figure, "%lld.%05lld", value / 100000, value % 100000);
            const std::string v = written % 250 == 100 ? std::string(".") : std::string(figure);
            if (price) {
                out << date << ',' << v << ',' << v << ',' << v << ',' << v << ',' << v << ",1000000\n";
            } else {
                out << date << ',' << v << '\n';
            }
            ++written;
        }
        out.close();
        bytes += std::filesystem::file_size(folder + "/" + name);
    }
    return bytes;
}

// Day 1 of `months` months from January 1967 on.
BacktestPeriod monthsFrom1967(int months)
{
    const int endCount = 1967 * 12 + months - 1;
    return BacktestPeriod{1967, 1, static_cast<std::int16_t>(endCount / 12),
                          static_cast<std::int16_t>(endCount % 12 + 1), 1};
}

} // namespace

int main(int argc, char** argv)
{
    const bool keep = argc > 1 && std::string(argv[1]) == "--keep";
    char pattern[] = "/tmp/pbond-seriesbench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::uintmax_t bytes = writeFolder(folder);

    std::uint8_t status = 0;
    FileChannel files{&status};
    std::vector<double> readTimes;
    SeriesSet set;
    for (int r = 0; r < runs; ++r) {
        SeriesSet fresh;
        std::string problem;
        readTimes.push_back(timeMs([&] { problem = joinedProblems(readSeriesFolder(files, folder, fresh)); }));
        if (!problem.empty()) {
            std::cerr << "pbond_seriesbench: " << problem << '\n';
            return 1;
        }
        set = std::move(fresh);
    }
    std::printf("series files: 8 x %d observations, %.1f MB in all\n", observationsPerFile,
                static_cast<double>(bytes) / 1e6);
    std::printf("read the folder:       %8.2f ms (median of %d)\n", median(readTimes), runs);

    double last = 0;
    for (const int months : {150, 300, 600}) {
        const BacktestPeriod period = monthsFrom1967(months);
        std::vector<double> times;
        std::size_t held = 0;
        for (int r = 0; r < runs; ++r) {
            times.push_back(timeMs([&] { held = runBacktest(set, BacktestSettings{period}).months.size(); }));
        }
        last = median(times);
        std::printf("backtest %3d months:   %8.3f ms (%zu held), %.2f us a month\n", months, last, held,
                    1000.0 * last / months);
    }
    {
        // The same 600 months with the results screen's linear bond leg: what
        // pricing a bond each month costs.
        const int endCount = 1967 * 12 + 600 - 1;
        const BacktestSettings linear{
            {1967, 1, static_cast<std::int16_t>(endCount / 12), static_cast<std::int16_t>(endCount % 12 + 1), 1},
            BondLeg::linear};
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            times.push_back(timeMs([&] { (void)runBacktest(set, linear).months.size(); }));
        }
        std::printf("600 months, linear:    %8.3f ms, %.2f us a month\n", median(times), 1000.0 * median(times) / 600);
    }
    std::printf("read and 600 months:   %8.2f ms\n", median(readTimes) + last);
    // Both models re-estimated every month on all the months before it, as
    // backtest --refit expanding judges them beside the fixed ones.
    for (const int months : {150, 300, 600}) {
        const BacktestPeriod period = monthsFrom1967(months);
        std::vector<double> times;
        std::size_t held = 0;
        for (int r = 0; r < runs; ++r) {
            times.push_back(timeMs([&] {
                const BacktestMonths collected = collectBacktestMonths(set, BacktestSettings{period});
                std::vector<Forecaster> forecasters = fixedForecasters(collected);
                forecasters.push_back(refitForecaster("Model 1 refit", model1, collected, RefitSettings{}));
                forecasters.push_back(refitForecaster("Model 2 refit", model2, collected, RefitSettings{}));
                held = judgeBacktest(collected, forecasters).months.size();
            }));
        }
        const double refit = median(times);
        std::printf("refit expanding %3d:   %8.3f ms (%zu held), %.2f us a month\n", months, refit, held,
                    1000.0 * refit / months);
    }
    if (keep) {
        std::printf("the series files are in %s\n", folder.c_str());
    } else {
        std::filesystem::remove_all(folder);
    }
    return 0;
}
