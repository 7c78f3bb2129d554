/*
 * Turns series numbers and user text into download addresses, and addresses into text fit for
 * messages. A `NAME=URL` pair, from an option or a line of the sources text, goes through the same
 * split, name lookup and address check before it is accepted. Rewriting the sources text uses the
 * same split and lookup, so it finds the lines the reader would assign to that series.
 */
#include "fetch/series_sources.h"

#include <algorithm>
#include <cctype>

#include "common/date_text.h"
#include "common/text_line.h"
#include "series/series_file.h"
#include "series/series_reader.h"

namespace {

// Query parameters whose value is not shown: any name holding one of these.
constexpr std::array<std::string_view, 9> secretWords{"key", "token", "secret",     "pass",   "pwd",
                                                      "sig", "auth",  "credential", "session"};

// Matches anywhere in the name and in either case, so "API_Key" counts, and so does a harmless
// name such as "monkey": hiding too much is preferred. The cast to unsigned char is needed because
// tolower is undefined for negative values.
bool looksSecret(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return std::any_of(secretWords.begin(), secretWords.end(),
                       [&lower](std::string_view word) { return lower.find(word) != std::string::npos; });
}

// The name before the first '=' of a `name = URL` or `name=URL`, and the
// rest; false where there is no '='.
bool splitAtEquals(std::string_view text, std::string_view& name, std::string_view& value)
{
    const std::size_t at = text.find('=');
    if (at == std::string_view::npos) {
        return false;
    }
    name = trimmedText(text.substr(0, at));
    value = trimmedText(text.substr(at + 1));
    return true;
}

} // namespace

std::string seriesKeyList()
{
    std::string names;
    for (int s = 1; s <= seriesCount; ++s) {
        names += (s > 1 ? ", " : "") + std::string(seriesKeys[static_cast<std::size_t>(s)]);
    }
    return names;
}

bool isWebAddress(std::string_view url)
{
    // The prefix must be in lower case. Compared as unsigned, bytes from 0x80 up pass; as signed
    // char they would be negative and count as control bytes.
    return (url.starts_with("http://") || url.starts_with("https://")) &&
           std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

std::string seriesIdentifier(int series)
{
    // Checked before the table is indexed, so a number out of range gives an empty identifier, as
    // does a series without one.
    if (series < 1 || series > seriesCount) {
        return {};
    }
    const char* identifier = seriesNames[static_cast<std::size_t>(series)].identifier;
    return identifier != nullptr ? identifier : "";
}

std::string percentEncoded(std::string_view text)
{
    constexpr const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Unsigned, so that the shift gives an index from 0 to 15: a blank, 0x20, becomes "%20".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        }
    }
    return out;
}

std::string serviceAddressFor(std::string_view templateText, int series, std::optional<CivilDate> start)
{
    std::string url(templateText);
    const std::string id = percentEncoded(seriesIdentifier(series));
    // Replaces every {id}, not just the first. The search resumes behind the inserted text, so
    // that text is never scanned again.
    for (std::size_t at = url.find("{id}"); at != std::string::npos; at = url.find("{id}", at + id.size())) {
        url.replace(at, 4, id);
    }
    if (start.has_value()) {
        // A template ending "?id={id}" already has its '?', so the date follows as "&cosd=...";
        // one without a query gets "?cosd=...".
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += std::string(serviceStartParameter) + std::string(isoDateText(*start).view());
    }
    return url;
}

std::string shownAddress(std::string_view url)
{
    std::string shown;
    // No fragment: it is never sent, and may hold anything.
    url = url.substr(0, url.find('#'));
    const std::size_t query = url.find('?');
    std::string_view beforeQuery = url.substr(0, query);
    // user:password@host: all before the host goes (a user name may be a token).
    if (const std::size_t scheme = beforeQuery.find("://"); scheme != std::string_view::npos) {
        const std::size_t hostFrom = scheme + 3;
        // Without a path the search gives npos; the minimum turns that into the end of the text,
        // so the substr calls below stay in range.
        const std::size_t pathFrom = std::min(beforeQuery.find('/', hostFrom), beforeQuery.size());
        const std::string_view authority = beforeQuery.substr(hostFrom, pathFrom - hostFrom);
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            shown = std::string(beforeQuery.substr(0, hostFrom)) + "...@" +
                    std::string(authority.substr(at + 1)) + std::string(beforeQuery.substr(pathFrom));
        }
    }
    if (shown.empty()) {
        shown = beforeQuery;
    }
    if (query == std::string_view::npos) {
        return shown;
    }
    shown += '?';
    std::string_view rest = url.substr(query + 1);
    // Leaves only after handling a parameter, so an empty query or a trailing '&' is shown as it
    // stands. "key=1&id=2" becomes "key=...&id=2".
    for (;;) {
        const std::size_t end = std::min(rest.find('&'), rest.size());
        const std::string_view parameter = rest.substr(0, end);
        const std::size_t equals = parameter.find('=');
        if (equals != std::string_view::npos && looksSecret(parameter.substr(0, equals))) {
            shown += std::string(parameter.substr(0, equals)) + "=...";
        } else {
            shown += parameter;
        }
        if (end >= rest.size()) {
            break;
        }
        shown += '&';
        rest.remove_prefix(end + 1);
    }
    return shown;
}

// Entries are stored as the lines are read, so on false those before the bad line are already set.
// Where a series is named twice, the later line wins.
bool readSourcesText(std::string_view text, UserSources& sources, SourcesProblem& problem)
{
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmedText(text.substr(0, end));
        // The last line may lack its newline; the minimum keeps the removal within the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::string_view name;
        std::string_view url;
        // A line without '=' and an unknown name both give series 0, so one test refuses both.
        const int series = splitAtEquals(line, name, url) ? seriesNamed(name) : 0;
        if (series == 0 || !isWebAddress(url)) {
            problem = {lineNumber, std::string(line)};
            return false;
        }
        sources[static_cast<std::size_t>(series)] = url;
    }
    return true;
}

// The series must be from 1 to seriesCount, as it indexes the key table unchecked. Other lines are
// copied untrimmed, and a last line without a newline gains one.
std::string sourcesTextWith(std::string_view text, int series, std::string_view url)
{
    const std::string wanted = std::string(seriesKeys[static_cast<std::size_t>(series)]) + " = " + std::string(url);
    std::string out;
    bool placed = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        std::string_view name;
        std::string_view value;
        const std::string_view kept = trimmedText(line);
        // Comments are ruled out first, so a commented-out address for the series stays and is not
        // taken for its line.
        if (!kept.empty() && kept.front() != '#' && splitAtEquals(kept, name, value) && seriesNamed(name) == series) {
            if (!placed) {
                out += wanted + "\n";
                placed = true;
            }
            continue; // a second line for the series would only contradict the first
        }
        out += std::string(line) + "\n";
    }
    if (!placed) {
        out += wanted + "\n";
    }
    return out;
}

// The url is set only on success, but the series may already be changed when this returns false.
bool readSourceOption(std::string_view option, int& series, std::string& url, std::string& problem)
{
    std::string_view name;
    std::string_view value;
    if (!splitAtEquals(option, name, value)) {
        problem = "--source \"" + std::string(option) + "\" is not NAME=URL";
        return false;
    }
    series = seriesNamed(name);
    if (series == 0) {
        problem = "--source: no series \"" + std::string(name) + "\" (the names: " + seriesKeyList() + ")";
        return false;
    }
    if (!isWebAddress(value)) {
        // The refused text may still hold a password or key, so the message gets its shown form.
        problem = "--source " + std::string(name) + ": \"" + shownAddress(value) +
                  "\" is not an address starting http:// or https://";
        return false;
    }
    url = value;
    return true;
}
