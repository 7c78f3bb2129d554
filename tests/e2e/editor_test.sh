#!/usr/bin/env bash
# Entry 2 on first use shows an all-zero table; a value typed into a cell is
# in pbond.dat after Esc, entry 1 shows it under the title, and it is still
# there after a restart.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

zero=$(printf '%19s' 0.00000)

e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 2
e2e_wait_for "Enter Column to change 1-3"
e2e_expect_eq "$(e2e_row 4)" "day        0" "day row"
e2e_expect_eq "$(e2e_row 15)" "TORONTO STOCK EXCHANGE$zero$zero$zero" "zero table"

# Column 2, row 8: the Toronto index one month back.
e2e_type 28
e2e_wait_for "?"
e2e_type "1.5"
e2e_keys Enter
e2e_wait_for "1.50000"
e2e_wait_for "Enter Column to change 1-3"
toronto="TORONTO STOCK EXCHANGE$zero$(printf '%19s' 1.50000)$zero"
e2e_expect_eq "$(e2e_row 15)" "$toronto" "typed cell"

e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
data="$E2E_WORK/pbond.dat"
[[ -f "$data" ]] || e2e_fail "pbond.dat was not written"
e2e_expect_eq "$(stat -c %s "$data")" 198 "size of pbond.dat"
# 1.5 is stored as 150000 = 0x249F0, eight bytes from offset 6 + 24 * 7 + 8.
e2e_expect_eq "$(od -An -v -tx1 -j 182 -N 8 "$data" | tr -s ' ')" " f0 49 02 00 00 00 00 00" "cell bytes"
others=$( (head -c 182 "$data"; tail -c 8 "$data") | od -An -v -tx1 | tr -d ' \n' | tr -d 0)
e2e_expect_eq "$others" "" "every other byte zero"
ls "$E2E_WORK" | grep -qv '^pbond.dat$' && e2e_fail "files left beside pbond.dat: $(ls "$E2E_WORK")"

e2e_keys 1
e2e_wait_for "Treasury Bond Model Results"
e2e_expect_eq "$(e2e_row 11)" "$toronto" "results screen, row 11"
e2e_expect_eq "$(e2e_row 3 | cut -c1-5)" "Title" "results screen, header row"
e2e_keys Enter
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"

# A new run reads the saved table back.
e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 2
e2e_wait_for "1.50000"
e2e_expect_eq "$(e2e_row 15)" "$toronto" "typed cell after a restart"
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"
