#!/usr/bin/env bash
# How the terminal shows a graphics screen (entry 3's chart): text cells in
# their colour on black, no cursor, and the pixels in full and half blocks
# in the colours of the cell's upper and lower half.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 3
e2e_wait_for "Green is Positive - Red is Negative"

e2e_expect_eq "$(e2e_style_at 16 5)" "97 40" "chart text in white on black"
e2e_expect_eq "$(e2e_pane_flag cursor_flag)" 0 "cursor hidden in graphics"

# Block cells on the chart's black, in the bar's colour as the foreground:
# a full block where both halves are coloured, an upper or lower half block
# where one is. Red is 31, green 32. The red bars (x 212-236, 308-332,
# 404-428) and the green one (x 500-524) stand on y = 200, in text row 14;
# the 100% Bonds bar rises 60 pixels from it, the others 40.
declare -A glyphOf=([full]=$(printf '\u2588') [upper]=$(printf '\u2580') [lower]=$(printf '\u2584'))
cases=(
    "10 27 blank" "11 27 lower 31:40" "12 27 full 31:40" "13 27 full 31:40" "14 27 upper 31:40" "15 27 blank"
    "12 25 blank" "12 26 full 31:40" "12 29 full 31:40" "12 30 blank"
    "11 39 lower 31:40" "12 39 full 31:40"
    "9 51 blank" "10 51 full 31:40" "12 51 full 31:40" "14 51 upper 31:40"
    "10 63 blank" "11 63 lower 32:40" "12 63 full 32:40" "14 63 upper 32:40"
)
for case in "${cases[@]}"; do
    read -r r c shape want <<<"$case"
    glyph=$(e2e_char_at "$r" "$c")
    if [[ $shape == blank ]]; then
        e2e_expect_eq "$glyph" " " "cell at row $r column $c"
    else
        e2e_expect_eq "$glyph" "${glyphOf[$shape]}" "cell at row $r column $c"
        read -r fg bg <<<"$(e2e_style_at "$r" "$c")"
        e2e_expect_eq "$fg:$bg" "$want" "colours at row $r column $c"
    fi
done

# Back in text mode, the whole text screen is drawn again.
e2e_keys x
e2e_wait_for "1) Treasury Bond Models"
e2e_wait_gone "Green is Positive"
e2e_expect_eq "$(e2e_style_at 12 63)" "94 40" "shade where the green bar stood"
echo "PASS"
