#!/usr/bin/env bash
# Entry 1 with the worked example in pbond.dat: entry 2 loads it, Esc saves
# it again, and entry 1 shows both models' figures on rows 13 to 23.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

# Little-endian bytes of a non-negative integer.
le()
{
    local v=$1 n=$2 i
    for ((i = 0; i < n; i++)); do
        printf "\\x$(printf %02x $(((v >> (8 * i)) & 255)))"
    done
}

# Day 31, month 1, year 1994, then each series' present, -1 month and
# -2 months values as stored integers (value x 100000).
{
    le 31 2
    le 1 2
    le 1994 2
    for cells in "714000 697000 670000" "529000 508000 0" "46269000 45369000 0" "775000 0 0" \
        "10462000 10186000 0" "135850 137410 0" "2015035000 1988010000 0" "421050000 415075000 0"; do
        for v in $cells; do
            le "$v" 8
        done
    done
} >"$E2E_WORK/pbond.dat"
[[ $(wc -c <"$E2E_WORK/pbond.dat") -eq 198 ]] || e2e_fail "the fixture is not 198 bytes"
cp "$E2E_WORK/pbond.dat" "$E2E_DIR/fixture.dat"

e2e_start
e2e_open_results

# tmux drops the blanks at the end of a row.
predict=$(printf '%-50s' "Predict    31-February-1994")
present=$(printf '%-50s7.14' "Present    31-January-1994")
bonds="Holding Bonds 1-Month (Yield)(Return) "
bills="Holding Bills 1-Month (Yield)(Return) "
expected=(
    "MODEL #1"
    "${predict}7.14"
    "$present"
    "$bonds$(printf '%19s%19s' 6.79200 0.56600)"
    "$bills$(printf '%19s%19s' 5.29000 0.44083)"
    ""
    "MODEL #2"
    "${predict}7.17"
    "$present"
    "$bonds$(printf '%19s%19s' 1.27200 0.10600)"
    "$bills$(printf '%19s%19s' 5.29000 0.44083)"
)
e2e_wait_for "0.44083"
for i in "${!expected[@]}"; do
    e2e_expect_eq "$(e2e_row $((13 + i)))" "${expected[$i]}" "row $((13 + i))"
done
e2e_expect_eq "$(e2e_style_at 14 50)" "$(e2e_style_at 3 0)" "colours of the figures and the table"

e2e_keys Enter
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"
# The labels stepped the month and put it back: the saved date is unchanged.
cmp "$E2E_WORK/pbond.dat" "$E2E_DIR/fixture.dat" || e2e_fail "pbond.dat changed"
echo "PASS"
