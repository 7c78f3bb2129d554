/*
 * Runs each program once per round under a pseudo-terminal and gathers, key by key, its processor
 * time, settling time and byte count. comparePeers picks the command and the check for the first
 * screen, runOne sends the keys and fills the program's PeerFigures, and the two writers reduce
 * the samples to medians. A problem text, once set, keeps that program out of the later rounds,
 * while samples already taken stay in its figures.
 */
#include "peer_compare.h"

#include <unistd.h>
#include <vterm_keycodes.h>

#include <cstdio>

#include "fixture.h"
#include "pty_session.h"
#include "scenario.h"
#include "statistics.h"

namespace bench {

namespace {

// The main menu's six entries, as whiptail and dialog show them.
const char* const entries[] = {"Treasury Bond Models",
                               "Retrieve Bond Model Data",
                               "Model Accuracy - After Formation",
                               "Model Accuracy - Original Data Table",
                               "User Manual",
                               "Individual Bond Yield to Price Calculator"};

// The result is an argument vector for startCommand, so `program` must be a full path. The three
// numbers are the box's height, its width and the rows of its list; six rows for six entries keep
// the last one in view, which the first-screen check in comparePeers relies on.
std::vector<std::string> menuCommand(const std::string& program)
{
    std::vector<std::string> command{program, "--menu", "Predict the Treasury Bond Yield One Month Ahead",
                                     "16",    "60",     "6"};
    for (int i = 0; i < 6; ++i) {
        // Each entry is a tag and its text, with tags counted from 1: i = 0 gives "1" and
        // "Treasury Bond Models".
        command.push_back(std::to_string(i + 1));
        command.emplace_back(entries[i]);
    }
    return command;
}

// startCommand ends in execv, which does not search PATH, so the full path is worked out here. The
// first executable match in this order wins; an empty result means there is none.
std::string found(const std::string& program)
{
    for (const char* folder : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
        const std::string path = folder + program;
        if (::access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return {};
}

// Lets settle return at the first quiet moment, whatever the screen shows. runOne therefore has to
// check for itself that a key produced output.
bool anything(const Screen&, const Screen&)
{
    return true;
}

// One run: the first screen, then `keys` moves, down and up in turn.
void runOne(PeerFigures& figures, PtySession& session, const ScreenCheck& firstScreen, int keys)
{
    // This also takes in the start-up output, so that none of it is counted towards the first key.
    if (!session.settle(firstScreen, SettleRules{}).ok) {
        figures.problem = "its first screen did not come";
        return;
    }
    for (int key = 0; key < keys; ++key) {
        // The wait for quiet lies between the two readings but adds nothing by itself: this clock
        // advances only while the program is running on a processor.
        const double before = session.cpuMicroseconds();
        session.send(session.model().keyBytes(key % 2 == 0 ? VTERM_KEY_DOWN : VTERM_KEY_UP));
        const Settled settled = session.settle(anything, SettleRules{});
        const double after = session.cpuMicroseconds();
        // Zero bytes is the only sign here of a key without effect, as `anything` accepts an
        // unchanged screen. A negative reading means the clock could not be read.
        if (!settled.ok || before < 0 || after < 0 || settled.bytes == 0) {
            figures.problem = "a key did not move the highlight";
            return;
        }
        // The three vectors grow together, so the same index is the same key in each.
        figures.cpuMicroseconds.push_back(after - before);
        figures.milliseconds.push_back(settled.milliseconds);
        figures.bytes.push_back(static_cast<double>(settled.bytes));
    }
    figures.ran = true;
}

} // namespace

// Each round runs every program still without a problem before the next round starts, which
// spreads a drift in the machine's load over them all. "pbond" has to stay first in the list,
// since writePeerReport takes peers[0] as its reference.
std::vector<PeerFigures> comparePeers(const ScenarioPaths& paths, int rounds, int keys)
{
    // pbond as the scenario runs it, and with --quiet: no key click, so
    // the screen's own cost alone.
    std::vector<PeerFigures> peers{{"pbond", false, {}, {}, {}, {}},
                                   {"pbond --quiet", false, {}, {}, {}, {}},
                                   {"whiptail", false, {}, {}, {}, {}},
                                   {"dialog", false, {}, {}, {}, {}},
                                   {"floor", false, {}, {}, {}, {}}};
    const std::string whiptail = found("whiptail");
    const std::string dialog = found("dialog");
    for (int round = 0; round < rounds; ++round) {
        for (PeerFigures& peer : peers) {
            if (!peer.problem.empty()) {
                continue;
            }
            const std::string directory = makeRunDirectory(paths.dataDirectory, paths.examplesDirectory);
            if (directory.empty()) {
                peer.problem = "cannot make a temporary directory";
                continue;
            }
            PtySession session;
            bool started = false;
            ScreenCheck first = anything;
            if (peer.name == "floor") {
                // An empty keyFloor path leaves `started` false and ends as "cannot start it"
                // below.
                started = !paths.keyFloor.empty() && session.startCommand({paths.keyFloor}, directory);
                first = [](const Screen&, const Screen& after) { return rowHas(after, 14, "Individual Bond Yield"); };
            } else if (peer.name.compare(0, 5, "pbond") == 0) {
                // The five-letter prefix matches both pbond entries, and the full name then
                // chooses the option. The empty last argument means no allocation counts.
                started =
                    session.start(paths.pbond, peer.name == "pbond" ? paths.pbondOption : "--quiet", directory, {});
                first = titlePageShown;
            } else {
                const std::string& program = peer.name == "whiptail" ? whiptail : dialog;
                if (program.empty()) {
                    peer.problem = "not installed (apt-get install " + peer.name + ")";
                } else {
                    started = session.startCommand(menuCommand(program), directory);
                    // The menu's last entry on the screen: it has drawn.
                    first = [](const Screen&, const Screen& after) {
                        for (int row = 0; row < Screen::rows; ++row) {
                            if (rowHas(after, row, "Individual Bond Yield")) {
                                return true;
                            }
                        }
                        return false;
                    };
                }
            }
            // `started` says only that the fork worked. A program that could not be executed shows
            // up in runOne, as a first screen that did not come.
            if (started) {
                runOne(peer, session, first, keys);
            } else if (peer.problem.empty()) {
                // Reached only when no more exact reason, such as "not installed", has been given.
                peer.problem = "cannot start it";
            }
            removeRunDirectory(directory);
        }
    }
    return peers;
}

void writePeerReport(const std::vector<PeerFigures>& peers, std::ostream& out)
{
    out << "\nmenu move beside its peers (down and up in turn, programs interleaved):\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-14s %6s %10s %10s %8s\n", "program", "keys", "cpu us", "med ms", "bytes");
    out << line;
    // Zero stands for no reference and suppresses the ratio in every row.
    const double pbondCpu = peers.empty() || !peers[0].ran ? 0 : median(peers[0].cpuMicroseconds);
    for (const PeerFigures& peer : peers) {
        if (!peer.ran) {
            out << peer.name << ": " << (peer.problem.empty() ? "did not run" : peer.problem) << "\n";
            continue;
        }
        const double cpu = median(peer.cpuMicroseconds);
        std::snprintf(line, sizeof line, "%-14s %6zu %10.1f %10.3f %8.0f", peer.name.c_str(),
                      peer.cpuMicroseconds.size(), cpu, median(peer.milliseconds), median(peer.bytes));
        out << line;
        // The ratio is printed for the other programs only, and both medians must be positive: 300
        // us for pbond against 120 us here gives 2.50.
        if (peer.name.compare(0, 5, "pbond") != 0 && cpu > 0 && pbondCpu > 0) {
            std::snprintf(line, sizeof line, "   pbond's cpu %.2f times this", pbondCpu / cpu);
            out << line;
        }
        out << "\n";
    }
}

// Writes one array without a newline, so it can be embedded in a larger document. A program that
// did not run has zeros for its medians, and its problem text is left out. Names go in unescaped
// and so must hold no quotes or backslashes.
void writePeerJson(const std::vector<PeerFigures>& peers, std::ostream& out)
{
    out << "[";
    for (std::size_t i = 0; i < peers.size(); ++i) {
        const PeerFigures& p = peers[i];
        char line[256];
        std::snprintf(line, sizeof line,
                      "{\"name\": \"%s\", \"ran\": %s, \"keys\": %zu, \"cpu_us\": %.1f, \"median_ms\": %.3f, "
                      "\"bytes\": %.0f}",
                      p.name.c_str(), p.ran ? "true" : "false", p.cpuMicroseconds.size(),
                      p.ran ? median(p.cpuMicroseconds) : 0.0, p.ran ? median(p.milliseconds) : 0.0,
                      p.ran ? median(p.bytes) : 0.0);
        out << (i ? ", " : "") << line;
    }
    out << "]";
}

} // namespace bench
