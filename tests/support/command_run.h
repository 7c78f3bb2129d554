#pragma once
// The command line run as a script runs it, its streams kept: the words
// after "pbond", standard input's text, and what came back.

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"

struct CommandOutcome {
    int status = -1;
    std::string out;
    std::string err;
    ScreenSettings settings;
};

// Into streams of the caller's own (a stream that fails, say); out and err
// stay empty in the outcome.
inline CommandOutcome runCommandInto(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                                     const std::string& input = "")
{
    std::vector<const char*> args;
    for (const std::string& w : words) {
        args.push_back(w.c_str());
    }
    std::istringstream in(input);
    CommandOutcome r;
    r.status = runCommandLine(args, r.settings, in, out, err);
    return r;
}

inline CommandOutcome runCommand(const std::vector<std::string>& words, const std::string& input = "")
{
    std::ostringstream out;
    std::ostringstream err;
    CommandOutcome r = runCommandInto(words, out, err, input);
    r.out = out.str();
    r.err = err.str();
    return r;
}
