#!/usr/bin/env bash
# Entry 3 in a real terminal: the chart's text, and each bar in its colour at
# its columns with its relative height, cell by cell in blocks, halves and quadrants.
# The text mode around it (colours, cursor, the way back) is in
# graphics_cells_test.sh.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 3
e2e_wait_for "Green is Positive - Red is Negative"
sleep 0.3

[[ "$(e2e_row 16)" == "     Total Return         -1.99       -1.99       -3.27        2.34"* ]] || e2e_fail "row 16"
[[ "$(e2e_row 17)" == "     Annual Yield         -4.0        -4.0        -6.6         4.6"* ]] || e2e_fail "row 17"
[[ "$(e2e_row 18)" == "                         Model 1     Model 2    100% Bonds  100% Bills"* ]] || e2e_fail "row 18"
[[ "$(e2e_row 20)" == *"Future Results Cover Only 6 Months, July 1 to January 1"* ]] || e2e_fail "row 20"

# Bar columns in cells (8 pixels each): 212-236 -> 26-29, 308-332 -> 38-41,
# 404-428 -> 50-53, 500-524 -> 62-65; red for the first three, green for the
# last. Rows (14 pixels each): all stand on pixel 200 (row 14); the bars of
# 4.0 and 4.6 rise 40 pixels to row 11, the 6.65 bar 60 to row 10.
# A cell shows its four quarters on the chart's black (40) with the bar's
# colour as the foreground (red 31, green 32): a full, upper or lower half
# block where left and right agree, a left or right half or a quadrant at a
# bar's side (x 212-215 is the right half of column 26, x 232-236 the left
# half of column 29), the same on every row down to the bar's foot. A blank
# is a space in neither colour of a bar, in either the 8- or the 256-colour
# form.
declare -A glyphOf=([full]=$(printf '\u2588') [upper]=$(printf '\u2580') [lower]=$(printf '\u2584')
    [left]=$(printf '\u258C') [right]=$(printf '\u2590') [upper-left]=$(printf '\u2598')
    [upper-right]=$(printf '\u259D') [lower-left]=$(printf '\u2596') [lower-right]=$(printf '\u2597'))
cases=(
    "10 27 blank" "11 27 lower 31:40" "12 27 full 31:40" "13 27 full 31:40" "14 27 upper 31:40" "15 27 blank"
    "12 25 blank" "12 26 right 31:40" "12 29 left 31:40" "12 30 blank"
    "11 26 lower-right 31:40" "11 29 lower-left 31:40" "14 26 upper-right 31:40" "14 29 upper-left 31:40"
    "14 25 blank" "14 30 blank"
    "10 39 blank" "11 39 lower 31:40" "12 39 full 31:40" "13 39 full 31:40"
    "9 51 blank" "10 51 full 31:40" "11 51 full 31:40" "12 51 full 31:40" "13 51 full 31:40" "14 51 upper 31:40"
    "10 50 right 31:40" "14 50 upper-right 31:40" "10 53 left 31:40" "14 53 upper-left 31:40"
    "10 63 blank" "11 63 lower 32:40" "12 63 full 32:40" "13 63 full 32:40" "14 63 upper 32:40"
    "14 62 upper-right 32:40" "14 65 upper-left 32:40"
    "12 33 blank" "12 45 blank" "12 57 blank" "12 70 blank"
)
cells=$(e2e_cells)
for case in "${cases[@]}"; do
    read -r r c shape want <<<"$case"
    IFS=$'\t' read -r glyph fg bg <<<"$(e2e_pick_cell "$r" "$c" <<<"$cells")"
    if [[ $shape == blank ]]; then
        e2e_expect_eq "$glyph" " " "cell at row $r column $c"
        for colour in "$fg" "$bg"; do
            case $colour in
            3[12] | 4[12] | [34]8\;5\;[12]) e2e_fail "bar colour $colour at row $r column $c" ;;
            esac
        done
    else
        e2e_expect_eq "$glyph" "${glyphOf[$shape]}" "cell at row $r column $c"
        e2e_expect_eq "$fg:$bg" "$want" "colours at row $r column $c"
    fi
done
echo "PASS"
