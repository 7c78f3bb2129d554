#pragma once
// The files the command line is given, checked before it trusts them: a
// table must be there and be 198 bytes; a file that cannot be read says why
// in the system's words. "-" is standard input or output. Every message
// names the path as it was given.

#include <iosfwd>
#include <string>
#include <vector>

#include "console/file_channel.h"
#include "market/market_table.h"

// "-" for standard input or output.
bool isStandardStream(const std::string& path);

// The table a command reads. False with the message (after "pbond: ") when
// it is missing, cannot be read or is not a table.
bool readTableFile(FileChannel& files, const std::string& path, std::istream& in, MarketTable& table,
                   std::string& message);

// Whether a command may replace the file at `path` with a table: there is
// none yet, or it is a table that can be read (then `table` holds it, when
// not null). False with the message otherwise.
bool mayReplaceTable(FileChannel& files, const std::string& path, MarketTable* table, std::string& message);

// Saves the table to `path` whole (the old file stays as it was on a
// failure), or writes its 198 bytes to `out` for "-". A save whose bytes
// landed but whose flush failed is true, with a message that says so.
bool writeTableFile(FileChannel& files, const std::string& path, const MarketTable& table, std::ostream& out,
                    std::string& message);

// Why a file that the program could not read cannot be read: "no such
// file", "permission denied", "a FIFO, not a regular file"...
std::string unreadableReason(const std::string& path);

// Reads a whole text file (a CSV) of at most `limit` bytes, or standard
// input for "-".
bool readTextFile(const std::string& path, std::istream& in, std::size_t limit, std::string& text,
                  std::string& message);

// An output a command is to write: its option and its path.
struct OutputTarget {
    const char* option;
    std::string path;
};

// Why these outputs may not be written, or empty when they may: an output is
// never one of `tables` (by identity, through links too), never a file that
// holds a pbond table (198 bytes), and never the same file as another
// output. Standard output ("-") is no file.
std::string outputTargetsRefusal(const std::vector<OutputTarget>& outputs, const std::vector<std::string>& tables);

// `name` in the folder as the user gave it: "reports/holt1.txt".
std::string inFolder(const std::string& folder, const std::string& name);
