#!/usr/bin/env bash
# The plain save survives SIGKILL at random moments: scripts/kill-saves.sh
# runs 300 saves of pbond table --load-csv, each killed after a random few
# milliseconds, and checks the table is whole after every one. None of this
# needs tmux.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
"$E2E_HERE/../../scripts/kill-saves.sh" "$E2E_BIN" 300
echo "PASS"
