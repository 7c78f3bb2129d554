// The report reader against grep on one large file: the time to find the
// first line holding a keyword, as the import's search does (the date's
// keyword noted on the way), and `grep -F -m1` on the same file.
//
//   pbond_readbench FILE KEYWORD [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "reports/report_reader.h"

namespace {

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: pbond_readbench FILE KEYWORD [RUNS]\n");
        return 2;
    }
    const std::string file = argv[1];
    const std::string keyword = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;

    std::vector<double> reader;
    std::vector<double> grep;
    bool found = false;
    std::string line;
    for (int run = 0; run < runs; ++run) {
        std::uint8_t status = 0;
        FileChannel files;
        files.errorStatus = &status;
        ReportState reports;
        reports.fileLimit = 0;
        reports.notedKeyword = "Report for";
        const auto start = std::chrono::steady_clock::now();
        openPathForReading(files, file.c_str());
        found = findReportLine(files, reports, TextLine(keyword));
        closeFile(files);
        reader.push_back(seconds(start));
        line = std::string(reports.reportLine.view());

        const std::string command = "grep -F -m1 -- '" + keyword + "' '" + file + "' >/dev/null";
        const auto grepStart = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) < 0) {
            return 1;
        }
        grep.push_back(seconds(grepStart));
    }
    std::printf("found: %s\n", found ? "yes" : "no");
    std::printf("report reader: %.1f ms (median of %d)\n", median(reader) * 1000, runs);
    std::printf("grep -F -m1:   %.1f ms (median of %d, with its start-up)\n", median(grep) * 1000, runs);
    std::printf("ratio: %.2f\n", median(reader) / median(grep));
    return 0;
}
