#!/usr/bin/env bash
# A holt1.txt as large as a report may be (16 MB), of one line without a line
# feed: the real program reads it once with its fixed 80-byte line, says the keyword is missing and keeps
# the table, in bounded time and memory (measured by /usr/bin/time).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
e2e_require_tmux
[[ -x /usr/bin/time ]] || { echo "SKIP: /usr/bin/time is missing" >&2; exit 77; }

head -c $((16 * 1024 * 1024 - 64)) /dev/zero | tr '\0' 'x' >"$E2E_WORK/holt1.txt"
printf 'Report for March 21, 1994\n' >>"$E2E_WORK/holt1.txt"
source "$E2E_HERE/robustness_screens.sh"
robustness_saved_table "$E2E_DIR/pbond.saved"
cp "$E2E_DIR/pbond.saved" "$E2E_WORK/pbond.dat"

timed="$E2E_DIR/timed"
printf '#!/bin/sh\nexec /usr/bin/time -v -o "%s" "%s"\n' "$E2E_DIR/time.txt" "$E2E_BIN" >"$timed"
chmod +x "$timed"

e2e_start_in "$E2E_WORK" "$timed"
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 2
e2e_wait_for "Enter Column to change 1-3"
e2e_type h
e2e_wait_for '"Poors 500" not found in holt1.txt' 60
e2e_keys Enter
e2e_wait_for "Enter Column to change 1-3"
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"

rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$E2E_DIR/time.txt")
elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$E2E_DIR/time.txt")
cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.2f", s }' "$E2E_DIR/time.txt")
echo "16 MB report line: ${cpu} s CPU (${elapsed} wall, keys included), max RSS ${rss} KiB"
((rss < 64 * 1024)) || e2e_fail "max RSS ${rss} KiB"
[[ "${cpu%%.*}" -lt 20 ]] || e2e_fail "CPU time ${cpu} s"
cmp -s "$E2E_WORK/pbond.dat" "$E2E_DIR/pbond.saved" || e2e_fail "pbond.dat changed"
echo "PASS"
