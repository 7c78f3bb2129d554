#pragma once
// Report files for import tests: a fresh working directory per test, since
// the program opens the reports by their bare names.

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_directory.h"

// The example report of the manual, with a chosen line end.
inline std::string exampleReport(const std::string& end = "\r\n")
{
    const char* lines[] = {
        "Report for March 21, 1994",
        "  462.69 Poors 500",
        "  19876.54 Tokyo",
        "   4012.25 Toronto",
        "Canadian Dollar                 1.3812    ",
        "Japanese Yen                    104.25     ",
        "Prime     7.25",
        "3 Month Bill                         3.52       ",
        "30 Year                           7.12      ",
    };
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += end;
    }
    return text;
}

// Each test in a fresh working directory of its own.
class ReportDirectory : public ::testing::Test {
protected:
    void writeFile(const std::string& name, const std::string& bytes) { here_.dir.write(name, bytes); }

private:
    InScratchDirectory here_;
};
