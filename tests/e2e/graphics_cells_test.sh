#!/usr/bin/env bash
# How the terminal shows a graphics screen (entry 3's chart) around its
# pixels: text cells in their colour on black, no cursor, and back in text
# mode the whole text screen drawn again. The pixels themselves, in blocks,
# halves and quadrants cell by cell, are checked in chart_test.sh.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 3
e2e_wait_for "Green is Positive - Red is Negative"

e2e_expect_eq "$(e2e_style_at 16 5)" "97 40" "chart text in white on black"
e2e_expect_eq "$(e2e_pane_flag cursor_flag)" 0 "cursor hidden in graphics"

# Any key leaves the chart, and the whole text screen is drawn again.
e2e_keys x
e2e_wait_for "1) Treasury Bond Models"
e2e_wait_gone "Green is Positive"
e2e_expect_eq "$(e2e_style_at 12 63)" "94 40" "shade where the green bar stood"
echo "PASS"
