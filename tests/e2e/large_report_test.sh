#!/usr/bin/env bash
# A holt1.txt far larger than a report (2 GB, nearly all a hole): h refuses
# it at once with its size and keeps the table. With a 20 GB one, SIGTERM
# right after h ends the program as the signal has it, the terminal given
# back, pbond.dat as it was.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$E2E_HERE/robustness_screens.sh"
robustness_saved_table "$E2E_DIR/pbond.saved"
robustness_restore_table

cp "$E2E_HERE/../../examples/holt1.txt" "$E2E_WORK/holt1.txt"
truncate -s 2G "$E2E_WORK/holt1.txt"
e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 2
e2e_wait_for "Enter Column to change 1-3"
e2e_type l
# A hang guard, not a measure: the file was read to its end in 29 s.
e2e_wait_for "2147483648 bytes, a report is at most 16 MB" 5
e2e_wait_for "holt1.txt is too large:" 1
e2e_keys Enter
e2e_wait_for "Enter Column to change 1-3"
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"
cmp -s "$E2E_WORK/pbond.dat" "$E2E_DIR/pbond.saved" || e2e_fail "pbond.dat changed by the refused import"

truncate -s 20G "$E2E_WORK/holt1.txt"
robustness_restore_table
e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 2
e2e_wait_for "Enter Column to change 1-3"
e2e_type h
kill -s TERM "$(e2e_pid)"
e2e_expect_eq "$(e2e_wait_exit 5)" 143 "exit status after SIGTERM during h"
e2e_expect_terminal_restored
cmp -s "$E2E_WORK/pbond.dat" "$E2E_DIR/pbond.saved" || e2e_fail "pbond.dat changed by SIGTERM during h"
echo "PASS"
