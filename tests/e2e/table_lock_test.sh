#!/usr/bin/env bash
# One writer at a time, with real processes: while a full-screen pbond runs
# in a folder, a second copy there and the commands that write the table
# refuse with status 1, naming the first one's process number, and leave
# pbond.dat alone; the commands that only read it work. Once the first one
# is killed with SIGKILL, the lock is gone with it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$E2E_HERE/robustness_screens.sh"
robustness_saved_table "$E2E_DIR/pbond.saved"
robustness_restore_table
cp "$E2E_HERE/../../examples/"holt*.txt "$E2E_WORK/"
"$E2E_BIN" table --csv >"$E2E_DIR/table.csv" --table "$E2E_DIR/pbond.saved"

e2e_start
e2e_wait_for "1) Treasury Bond Models"
first=$(e2e_pid)
words="pbond: pbond.dat is in use by another pbond (process $first)"

cd "$E2E_WORK"
for command in "" "import" "import --left" "table --load-csv $E2E_DIR/table.csv"; do
    set +e
    # shellcheck disable=SC2086 # the command's words
    said=$("$E2E_BIN" $command 2>&1 </dev/null)
    status=$?
    set -e
    e2e_expect_eq "$status" 1 "status of pbond $command"
    e2e_expect_eq "$said" "$words" "what pbond $command said"
    cmp -s pbond.dat "$E2E_DIR/pbond.saved" || e2e_fail "pbond $command wrote pbond.dat"
done
"$E2E_BIN" table >/dev/null || e2e_fail "pbond table (reading) refused"
"$E2E_BIN" forecast >/dev/null || e2e_fail "pbond forecast (reading) refused"
[[ "$(ls -A)" == "$(printf 'holt1.txt\nholt2.txt\nholt3.txt\npbond.dat')" ]] || e2e_fail "files beside: $(ls -A)"

kill -s KILL "$first"
e2e_wait_exit >/dev/null
"$E2E_BIN" import --left >/dev/null || e2e_fail "import after the holder died"
e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status of the next full-screen pbond"

# A folder that cannot be locked (the kernel says no locks are left): the
# full-screen program says so and ends with 1 before it takes the terminal.
if command -v strace >/dev/null 2>&1; then
    set +e
    said=$(strace -f -qq -o /dev/null -e inject=flock:error=ENOLCK "$E2E_BIN" 2>&1 </dev/null)
    status=$?
    set -e
    e2e_expect_eq "$status" 1 "status of pbond where no lock can be taken"
    e2e_expect_eq "$said" "pbond: pbond.dat cannot be locked against another pbond: no locks available (--no-lock goes on without the lock)" \
        "what pbond said where no lock can be taken"
else
    echo "note: strace is not installed, so the case of no lock left is not run (deps.sh test installs it)" >&2
fi
echo "PASS"
