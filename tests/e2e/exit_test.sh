#!/usr/bin/env bash
# Esc on the menu ends pbond at once with status 0 and leaves a usable terminal.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_start
e2e_wait_for "1) Treasury Bond Models"
started=$(date +%s%N)
e2e_keys Escape
status=$(e2e_wait_exit)
ended=$(date +%s%N)
elapsed=$(((ended - started) / 1000000))
echo "Esc to exit: ${elapsed} ms"
e2e_expect_eq "$status" 0 "exit status"
# A lone Esc must not wait for a key sequence that never comes (ncurses
# waits a second by default). Generous, for loaded machines.
((elapsed < 500)) || e2e_fail "Esc took ${elapsed} ms to end the program"
e2e_expect_terminal_restored
echo "PASS"
