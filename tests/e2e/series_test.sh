#!/usr/bin/env bash
# Series files through the real binary, as the README tells a user: the
# example folder fills the table for a date, a backtest writes the accuracy
# table that entry 4 then shows, its chart takes the terminal and gives it
# back, and its picture renders.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
cd "$E2E_WORK"
cp -r "$E2E_HERE/../../examples/series" series

"$E2E_BIN" import --series series --as-of 2024-03-01 >/dev/null
e2e_expect_eq "$(stat -c %s pbond.dat)" 198 "size of the imported table"
cp pbond.dat before.dat
if "$E2E_BIN" import --series series --as-of 2030-01-01 >/dev/null 2>"$E2E_DIR/err"; then
    e2e_fail "an import past the series' end went through"
fi
grep -q "no table for 2030-01-01: 30 YEAR T-BOND YIELD (DGS30.csv)" "$E2E_DIR/err" || e2e_fail "refusal: $(cat "$E2E_DIR/err")"
cmp -s pbond.dat before.dat || e2e_fail "a refused import changed the table"

"$E2E_BIN" backtest --series series --from 2020-04 --to 2024-11 --document table.dat --svg backtest.svg >/dev/null
first=$(head -1 table.dat)

# Entry 4 shows the user's own accuracy table under the fixed heading.
e2e_start --quiet
e2e_wait_for "Predict the Treasury Bond Yield"
e2e_keys 4
e2e_wait_for "$first"
e2e_expect_eq "$(e2e_row 6)" "    $first" "entry 4's first row"
e2e_keys End
e2e_wait_for "2022-10-01 table: 30 YEAR"
# While it runs it holds the table: an import from series files waits its turn.
if "$E2E_BIN" import --series series --as-of 2024-03-01 >/dev/null 2>"$E2E_DIR/err"; then
    e2e_fail "an import went through while the program held the table"
fi
grep -q "pbond.dat is in use by another pbond" "$E2E_DIR/err" || e2e_fail "lock refusal: $(cat "$E2E_DIR/err")"
cmp -s pbond.dat before.dat || e2e_fail "a refused import changed the table"
e2e_keys Escape
e2e_wait_for "Predict the Treasury Bond Yield"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "status of the program"

# The chart with the backtest's strategies, then the terminal back.
e2e_start backtest --series series --from 2020-04 --to 2024-11 --chart
e2e_wait_for "Backtest: 51 Months Held, 2020-04-01 to 2024-12-01"
e2e_expect_eq "$(e2e_row 18 | sed 's/ *$//')" "                         Model 1     Model 2    100% Bonds  100% Bills" "chart labels"
e2e_keys x
e2e_expect_eq "$(e2e_wait_exit)" 0 "status of backtest --chart"

# The picture renders (librsvg, as a browser's engine would), at its size.
rsvg-convert backtest.svg -o backtest.png
e2e_expect_eq "$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' backtest.png)" "960 740" "the picture's size"
echo "PASS"
