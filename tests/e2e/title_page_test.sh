#!/usr/bin/env bash
# The title page as a terminal shows it: text, glyphs and colours.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

e2e_start
e2e_wait_for "Predict the Treasury Bond Yield One Month Ahead"

shade=$(printf '\u2593')
full_shade=$(printf "${shade}%.0s" $(seq 80))
e2e_expect_eq "$(e2e_row 0)" "$full_shade" "row 0"
e2e_expect_eq "$(e2e_row 24)" "$full_shade" "row 24"
row=$(e2e_row 3)
e2e_expect_eq "${row:14:47}" "Predict the Treasury Bond Yield One Month Ahead" "title"
e2e_expect_eq "${row:13:1}${row:61:1}" "$shade$shade" "shade around the title"

labels=("1) Treasury Bond Models" "2) Retrieve Bond Model Data" "3) Model Accuracy - After Formation"
    "4) Model Accuracy - Original Data Table" "5) User Manual" "6) Individual Bond Yield to Price Calculator")
for i in 0 1 2 3 4 5; do
    row=$(e2e_row $((9 + i)))
    printf -v padded '%-49s' "${labels[i]}"
    e2e_expect_eq "${row:13:49}" "$padded" "label on row $((9 + i))"
    e2e_expect_eq "${row:12:1}${row:62:1}" "$shade$shade" "shade around row $((9 + i))"
done

# PC light blue on black is bright blue (94) on black (40); white on blue is
# 97 on 44; the highlight, white on cyan, 97 on 46. On a blank tmux keeps no
# foreground ("-": not looked at). Column 13 of the entries, where the
# highlight starts, is menu_keys_test.sh's.
cases=(
    "0 0 94 40" "24 79 94 40" "3 13 94 40"
    "3 14 97 44" "4 17 97 44" "5 24 97 44"
    "9 35 97 46" "9 61 - 46" "9 62 94 40"
    "14 61 - 44" "14 62 94 40"
)
for case in "${cases[@]}"; do
    read -r r c fg bg <<<"$case"
    read -r got_fg got_bg <<<"$(e2e_style_at "$r" "$c")"
    [[ $fg == - ]] && got_fg=-
    e2e_expect_eq "$got_fg $got_bg" "$fg $bg" "colours at row $r column $c"
done
e2e_expect_eq "$(e2e_pane_flag cursor_flag)" 0 "cursor hidden on the title page"
echo "PASS"
