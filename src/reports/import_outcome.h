#pragma once
// What an import of the report files comes to, as one value: the filled
// table, or which file, keyword and text stopped it and why. The editor's
// import draws it; `pbond import` prints it.

#include <cstdint>

#include "common/text_line.h"
#include "market/market_table.h"
#include "reports/report_parser.h"

enum class ImportFault : std::uint8_t {
    none,
    unreadable,     // the file cannot be opened or read
    keywordMissing, // the file ends before a line with the keyword
    badFigure,      // the keyword's line holds no figure that reads exactly
    badDate,        // the "Report for" line lacks a part of the date, or its day is not in its month
    tooLarge,       // the file is far larger than a report can be
};

struct ImportFailure {
    ImportFault fault = ImportFault::none;
    TextLine fileName; // "holt2.txt"
    TextLine keyword;  // the keyword searched for, "Report for" for the date
    // unreadable: the file channel's status of the failed read (its DOS
    // error number, or 98 for a file that never opened), and the system's
    // error behind it (errno; 0 where none failed).
    std::uint8_t readStatus = 0;
    int systemError = 0;
    ReportFigure figure{};                 // badFigure: the text and its fault
    DatePart missingDate = DatePart::none; // badDate: the first part missing
    // badDate with dayNotInMonth: the day as written, and the month and year.
    std::int16_t dayWritten = 0;
    std::int16_t dateMonth = 0;
    std::int16_t dateYear = 0;
    std::uint64_t fileBytes = 0; // tooLarge: the file's size
};

struct ImportOutcome {
    // The table with the imported figures and date; on a failure, the table
    // the import started from.
    MarketTable table{};
    ImportFailure failure{};

    bool filled() const { return failure.fault == ImportFault::none; }
};

// The failure as the user reads it: where, then why. The why is empty where
// the where says it all (a file that cannot be read, a keyword not found).
struct ImportMessage {
    TextLine where;
    TextLine why;
};
ImportMessage importFailureMessage(const ImportFailure& failure);

// Told before each keyword search, so a screen can show how far it got.
class ImportProgress {
public:
    virtual void stepped() = 0;

protected:
    ~ImportProgress() = default;
};
