#pragma once
// Report files for import tests: a fresh working directory per test, since
// the program opens the reports by their bare names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

class ReportDirectory : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pbond-reports-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
    }
    void writeFile(const std::string& name, const std::string& bytes)
    {
        std::ofstream(name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path directory_;
    std::filesystem::path previous_;
};
