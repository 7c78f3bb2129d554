#!/usr/bin/env bash
# Entry 6: "c" prices the bond of the values on entry on rows 11 to 22; a
# month 13 and a maturity in the past each give their message, not a hang.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 6
e2e_wait_for "(c)alculate"
e2e_expect_eq "$(e2e_row 5)" "4) Coupon Yield       8.13" "coupon row"
e2e_expect_eq "$(e2e_row 9)" "8) Yield             10.75" "yield row"

e2e_keys c
e2e_wait_for "13.21900"
# tmux drops the blanks at the end of a row.
expected=(
    "The number of days from last       :      67"
    "The number of days to next payment :     117"
    "Days in this coupon period         :     184"
    "Accrued                            :    1.48"
    "Number of payments remaining       :      40"
    ""
    "** Conventional Bond **                 32nds            Decimal"
    "Invoice Price w/Accruded           :    80.5            80.14424"
    "Invoice Price wo/Accruded          :    78.21           78.66410"
    ""
    "** Zero Bond **                         16ths            Decimal"
    "Invoice Price                      :    13.4            13.21900"
)
for i in "${!expected[@]}"; do
    e2e_expect_eq "$(e2e_row $((11 + i)))" "${expected[$i]}" "row $((11 + i))"
done

# Any key ends the block; a month 13 then gives its message.
e2e_keys Enter
e2e_wait_gone "13.21900"
e2e_wait_for "(c)alculate"
e2e_keys 1
e2e_wait_for "?"
e2e_type "13"
e2e_keys Enter
e2e_wait_for "1) Maturity Month       13"
e2e_keys c
e2e_wait_for "1) Maturity Month must be from 1 to 12"
e2e_keys Enter
e2e_wait_for "(c)alculate"

# A maturity in the past.
e2e_keys 1
e2e_wait_for "?"
e2e_type "8"
e2e_keys Enter
e2e_wait_for "1) Maturity Month        8"
e2e_keys 3
e2e_wait_for "?"
e2e_type "1990"
e2e_keys Enter
e2e_wait_for "3) Maturity Year      1990"
e2e_keys c
e2e_wait_for "Maturity date (1-3) is before the next coupon date"
e2e_keys Enter
e2e_wait_for "(c)alculate"

e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"
echo "PASS"
