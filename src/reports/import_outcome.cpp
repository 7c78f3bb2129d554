/*
 * Turns an import failure into the words the user reads. The fault picks the form: a missing
 * keyword or unreadable file is told in the first part alone, while a bad figure or date names the
 * file and keyword there and leaves the reason to the second. The two parts are written to be read
 * as one sentence, so wording changed in one must still fit the other.
 */
#include "reports/import_outcome.h"

#include <cstdio>

#include "common/civil_date.h"
#include "reports/report_state.h"

namespace {

// The start of every message about a line that was found: file and keyword.
TextLine lineNamed(const ImportFailure& failure)
{
    // Ends in "has", so each reason must carry on from it, as in: holt1.txt: "Report for" line has
    // no month (Jan to Dec).
    return TextLine(failure.fileName).append(": \"").append(failure.keyword).append("\" line has");
}

TextLine figureWhy(const ReportFigure& figure)
{
    // A run of digits that goes on and on is shown by its start.
    constexpr std::size_t shownFigure = 20;
    TextLine why;
    // Built before the switch because three of the faults quote it; a missing figure names its
    // columns instead.
    const TextLine quoted = TextLine("\"").append(figure.text.slice(0, shownFigure)).append("\"");
    switch (figure.fault) {
    case FigureFault::missing:
        why.append("no figure in columns ")
            .append(bareIntegerText(figure.firstColumn))
            .append("-")
            .append(bareIntegerText(figure.lastColumn));
        break;
    case FigureFault::notPlain:
        why.append(quoted).append(", not a plain number");
        break;
    case FigureFault::runsPast:
        why.append(quoted).append(" running past column ").append(bareIntegerText(figure.lastColumn));
        break;
    case FigureFault::startsBefore:
        why.append(quoted).append(" starting before column ").append(bareIntegerText(figure.firstColumn));
        break;
    case FigureFault::none:
        break;
    }
    return why;
}

TextLine dateWhy(const ImportFailure& failure)
{
    switch (failure.missingDate) {
    // Relies on the day, month and year having been filled in with this fault; the year is needed
    // because February's length depends on it.
    case DatePart::dayNotInMonth:
        return TextLine("day ")
            .append(bareIntegerText(failure.dayWritten))
            .append(", ")
            .append(monthName(failure.dateMonth))
            .append(" has ")
            .append(bareIntegerText(daysInMonth(failure.dateMonth, failure.dateYear)));
    case DatePart::month:
        return "no month (Jan to Dec)";
    case DatePart::day:
        return "no day such as \"21,\"";
    case DatePart::year:
        return TextLine("no year ")
            .append(bareIntegerText(firstReportYear))
            .append(" to ")
            .append(bareIntegerText(lastReportYear));
    case DatePart::none:
        break;
    }
    // An empty reason makes the import screen show the first part alone.
    return {};
}

} // namespace

ImportMessage importFailureMessage(const ImportFailure& failure)
{
    ImportMessage message;
    switch (failure.fault) {
    case ImportFault::unreadable:
        message.where.append(failure.fileName).append(" cannot be read");
        break;
    case ImportFault::keywordMissing:
        message.where.append("\"").append(failure.keyword).append("\" not found in ").append(failure.fileName);
        break;
    case ImportFault::badFigure:
        message = {lineNamed(failure), figureWhy(failure.figure)};
        break;
    case ImportFault::badDate:
        message = {lineNamed(failure), dateWhy(failure)};
        break;
    case ImportFault::tooLarge: {
        char size[80];
        // Two 64-bit numbers of at most 20 digits and 31 other characters come to 71, so the text
        // and its terminator fit in 80. The shift by 20 turns bytes into whole megabytes, cutting
        // any remainder.
        std::snprintf(size, sizeof size, "%llu bytes, a report is at most %llu MB",
                      static_cast<unsigned long long>(failure.fileBytes),
                      static_cast<unsigned long long>(reportFileLimit >> 20));
        message.where.append(failure.fileName).append(" is too large:");
        message.why.append(size);
        break;
    }
    case ImportFault::none:
        break;
    }
    return message;
}
