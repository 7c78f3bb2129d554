#!/usr/bin/env bash
# A closed output and a file size limit are failed writes, not deaths: after
# import --series has saved the table, an output pipe whose reader is gone
# gets a note that the table was saved (status 0, not SIGPIPE's 141); under
# ulimit -f the save says "file too large" with status 1 (not SIGXFSZ's
# 153), and leaves no temporary file. None of this needs tmux.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

series="$E2E_HERE/../../examples/series"
cd "$E2E_WORK"

said=$(python3 - "$E2E_BIN" "$series" <<'PY'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
run = subprocess.run([sys.argv[1], "import", "--series", sys.argv[2], "--as-of", "2024-03-01", "--table", "t.dat"],
                     stdout=write_end, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
print(run.returncode, run.stderr.decode().strip())
PY
)
e2e_expect_eq "$said" "0 pbond: t.dat was saved, but the output could not be written: the reader went away" \
    "import --series into a closed pipe"
e2e_expect_eq "$(stat -c %s t.dat)" 198 "the table saved before the output failed"

set +e
said=$(ulimit -f 0 && "$E2E_BIN" import --series "$series" --as-of 2024-03-01 --table u.dat 2>&1 >/dev/null)
status=$?
set -e
e2e_expect_eq "$status" 1 "status under ulimit -f 0"
e2e_expect_eq "$said" "pbond: u.dat not saved: file too large" "what the save under ulimit -f 0 said"
e2e_expect_eq "$(ls -A)" "t.dat" "files beside after the refused save"
echo "PASS"
