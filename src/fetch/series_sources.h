#pragma once
// Where each series is downloaded from: the statistics service's CSV
// download by the series' identifier, or an address of the user's own
// (`--source NAME=URL`, or a line `NAME = URL` of sources.txt in the
// folder). The Toronto index has no address of its own.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "market/market_table.h"
#include "common/civil_date.h"

// The service's download; {id} stands for the series' identifier, and the
// start parameter is added to the query where a start date is known. PBOND_FETCH_SERVICE
// may name another address of the same form (a mirror, or the tests' own
// server).
inline constexpr std::string_view serviceAddress = "https://fred.stlouisfed.org/graph/fredgraph.csv?id={id}";
inline constexpr std::string_view serviceStartParameter = "cosd=";
inline constexpr const char* serviceVariable = "PBOND_FETCH_SERVICE";

// The file in a series folder that keeps the user's own addresses.
inline constexpr std::string_view sourcesFileName = "sources.txt";

// The series' names, "bond30, bill3m, ...", for a message.
std::string seriesKeyList();

// The service's identifier of a series ("DGS30"), empty where it has none.
std::string seriesIdentifier(int series);

// An address starting http:// or https://, on one line: no blanks or
// control bytes, which would end a line of sources.txt or a request line.
bool isWebAddress(std::string_view url);

// Every byte but the unreserved ones (letters, digits, - . _ ~) as %XX.
std::string percentEncoded(std::string_view text);

// A template with {id} filled in (encoded), and the start date, where one is
// given, added to its query (after "?" where it has none yet, else "&").
std::string serviceAddressFor(std::string_view templateText, int series, std::optional<CivilDate> start);

// An address as it may be shown: nothing before the host (user, password), and the value
// of every query parameter whose name looks like a secret (key, token,
// secret, password, signature, auth...) replaced by "...".
std::string shownAddress(std::string_view url);

// The user's own addresses, by series (1 to 8; empty where none).
using UserSources = std::array<std::string, seriesCount + 1>;

struct SourcesProblem {
    std::size_t line = 0; // 0: none
    std::string text;
};

// sources.txt: `name = URL` a line; blank lines and lines starting with #
// are skipped. False with the first line that is neither.
bool readSourcesText(std::string_view text, UserSources& sources, SourcesProblem& problem);

// `text` (sources.txt as it stands, or empty) with `series`'s address set to
// `url`: its line replaced where there is one, else added; every other line
// kept as it was.
std::string sourcesTextWith(std::string_view text, int series, std::string_view url);

// `--source NAME=URL`: false with the problem in words.
bool readSourceOption(std::string_view option, int& series, std::string& url, std::string& problem);
