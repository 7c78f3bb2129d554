#!/usr/bin/env bash
# The editor's h fills the table from the example reports beside pbond.dat;
# entry 1 then shows the filled table. With holt2.txt gone, h says so and
# leaves the table as it was; so does a figure it cannot read exactly.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

examples="${PBOND_SOURCE_DIR:?}/examples"
cp "$examples"/holt1.txt "$examples"/holt2.txt "$examples"/holt3.txt "$E2E_WORK"/

# Series 1 to 8: present, -1 month, -2 months, as the example files give them.
figures=(
    "7.12000 6.70000 6.35000"
    "3.52000 3.34000 3.06000"
    "462.69000 467.14000 474.72000"
    "7.25000 6.00000 6.00000"
    "104.25000 106.85000 110.10000"
    "1.38120 1.34900 1.32750"
    "19876.54000 18722.40000 18120.33000"
    "4012.25000 4160.80000 4291.65000"
)

# The three value texts of one series row, from column 22 to 78.
expect_series_rows()
{
    local first=$1 i present back1 back2
    for i in "${!figures[@]}"; do
        read -r present back1 back2 <<<"${figures[$i]}"
        local want row
        want=$(printf '%19s%19s%19s' "$present" "$back1" "$back2")
        row=$(e2e_row $((first + i)))
        e2e_expect_eq "${row:22:57}" "$want" "series $((i + 1)) on row $((first + i))"
    done
}

expect_date()
{
    e2e_expect_eq "$(e2e_row 4)" "day       21" "day row"
    e2e_expect_eq "$(e2e_row 5)" "month      3" "month row"
    e2e_expect_eq "$(e2e_row 6)" "year    1994" "year row"
}

e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 2
e2e_wait_for "(h)oltfill"
e2e_type h
e2e_wait_for "19876.54000"
e2e_wait_for "Enter Column to change 1-3"
expect_series_rows 8
expect_date

# Esc saves; entry 1 shows the same table on rows 4 to 11.
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 1
e2e_wait_for "Treasury Bond Model Results"
expect_series_rows 4
e2e_keys Enter
e2e_wait_for "1) Treasury Bond Models"

# Without holt2.txt the import stops at 37 percent and changes nothing.
rm "$E2E_WORK/holt2.txt"
e2e_keys 2
e2e_wait_for "(h)oltfill"
e2e_type h
e2e_wait_for "holt2.txt cannot be read"
e2e_expect_eq "$(e2e_row 5 | cut -c26-27)" "37" "percentage at the failure"
e2e_keys Enter
e2e_wait_gone "holt2.txt cannot be read"
e2e_wait_for "Enter Column to change 1-3"
expect_series_rows 8
expect_date

# A thousands separator: the import names the line and the text on two rows
# and changes nothing.
cp "$examples"/holt2.txt "$E2E_WORK"/
sed 's/^  19876.54 Tokyo/19,876.54 Tokyo/' "$examples"/holt1.txt >"$E2E_WORK"/holt1.txt
e2e_type h
e2e_wait_for "Table unchanged - press a key"
e2e_expect_eq "$(e2e_row 7)" "Title                    holt1.txt: \"Tokyo\" line has" "message, first row"
e2e_expect_eq "$(e2e_row 8 | cut -c26-)" "\"19,876.54\", not a plain number" "message, second row"
e2e_expect_eq "$(e2e_row 9 | cut -c26-)" "Table unchanged - press a key" "key prompt"
e2e_keys Enter
e2e_wait_gone "not a plain number"
e2e_wait_for "Enter Column to change 1-3"
expect_series_rows 8
expect_date

e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"
echo "PASS"
