#!/usr/bin/env bash
# Entries 4 and 5 in a real terminal, started from an empty directory: the
# headings, the first page, paging (to the end of the shipped table), and
# where the documents are found (the
# current directory first, then share/pbond beside the binary's bin folder).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source_dir=${PBOND_SOURCE_DIR:-$(cd "$E2E_HERE/../.." && pwd)}

# Line $2 (from 0) of document $1 as the viewer shows it from column 4.
doc_line()
{
    local text
    text=$(tr -d '\r' <"$1" | sed -n "$(($2 + 1))p" | sed 's/ *$//')
    if [[ -n "$text" ]]; then printf '    %s' "$text"; fi
}

manual="$source_dir/data/manual.txt"
table="$source_dir/data/table.dat"
rule="    ===================================================================="

# $E2E_WORK is empty.
e2e_start
e2e_wait_for "Predict the Treasury Bond Yield"

e2e_keys 5
e2e_wait_for "* Users Manual *"
e2e_wait_row 1 "$rule"
e2e_wait_row 3 "                            * Users Manual *"
e2e_wait_row 5 "$rule"
e2e_wait_row 6 "$(doc_line "$manual" 0)"
e2e_wait_row 23 "$(doc_line "$manual" 17)"
e2e_keys Down
e2e_wait_row 6 "$(doc_line "$manual" 1)"
e2e_wait_row 23 "$(doc_line "$manual" 18)"
e2e_keys NPage
e2e_wait_row 6 "$(doc_line "$manual" 16)"
e2e_keys PPage
e2e_wait_row 6 "$(doc_line "$manual" 0)"
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"

e2e_keys 4
e2e_wait_for "End-of-Month"
e2e_wait_row 2 "    End-of-Month  Actual     Model 1      Model 2     Model 1    Model 2"
e2e_wait_row 3 "    Date         Yield     Predicted    Predicted     Money      Money"
e2e_wait_row 4 "                             Yield        Yield        Pot        Pot"
e2e_wait_row 6 "$(doc_line "$table" 0)"

# The shipped table is shorter than the lines the viewer reads: End shows its
# last line on the last row, PgDn goes no further (so Up from there shows the
# line above that page), and Home is back at the top.
table_lines=$(tr -d '\r' <"$table" | wc -l)
last_top=$((table_lines - 18))
((last_top > 0 && last_top < 567)) || e2e_fail "table.dat has $table_lines lines; this check wants 19 to 584"
e2e_keys End
e2e_wait_row 6 "$(doc_line "$table" $last_top)"
e2e_wait_row 23 "$(doc_line "$table" $((table_lines - 1)))"
e2e_keys NPage Up
e2e_wait_row 6 "$(doc_line "$table" $((last_top - 1)))"
e2e_wait_row 23 "$(doc_line "$table" $((table_lines - 2)))"
e2e_keys Home
e2e_wait_row 6 "$(doc_line "$table" 0)"
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"

# An installed tree moved elsewhere still finds its own documents, and a
# document in the current directory comes before them.
moved="$E2E_DIR/moved"
here="$E2E_DIR/here"
mkdir -p "$moved/bin" "$moved/libexec/pbond" "$moved/share/pbond" "$here"
cp "$E2E_BIN" "$moved/bin/pbond"
cp "$(dirname "$E2E_BIN")/pbond-terminal.so" "$moved/libexec/pbond/"
printf 'MANUAL OF THE MOVED INSTALL\r\n' >"$moved/share/pbond/manual.txt"
e2e_start_in "$here" "$moved/bin/pbond"
e2e_wait_for "Predict the Treasury Bond Yield"
e2e_keys 5
e2e_wait_row 6 "    MANUAL OF THE MOVED INSTALL"
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"

printf 'MANUAL OF THIS DIRECTORY\r\n' >"$here/manual.txt"
e2e_keys 5
e2e_wait_row 6 "    MANUAL OF THIS DIRECTORY"
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
echo "PASS"
