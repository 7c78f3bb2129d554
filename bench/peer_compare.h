#pragma once
// A menu move measured side by side with its peers: pbond's main menu, and
// the same six entries in whiptail's and dialog's menus, each run in the same
// pseudo-terminal and moved down and up in turn, the programs interleaved
// round by round; and the floor beneath them, pbond_keyfloor, which only
// reads the key and writes a move's bytes. For each: the processor time a
// key costs the program (all its threads), the time from the key to the
// settled screen, and the bytes.

#include <ostream>
#include <string>
#include <vector>

#include "scenario_run.h"

namespace bench {

// `rounds` runs of each program, `keys` moves in each run.
std::vector<PeerFigures> comparePeers(const ScenarioPaths& paths, int rounds, int keys);

void writePeerReport(const std::vector<PeerFigures>& peers, std::ostream& out);
void writePeerJson(const std::vector<PeerFigures>& peers, std::ostream& out);

} // namespace bench
