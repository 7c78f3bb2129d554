#!/usr/bin/env bash
# The subcommands through the real binary, with no terminal: the JSON parsed
# back by Python's json, the CSV round trip, every exit status; then, where
# tmux is, the results screen and the calculator against forecast and price.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed" >&2; exit 77; }

out="$E2E_DIR/out"
err="$E2E_DIR/err"
cd "$E2E_WORK"

run()
{
    set +e
    "$E2E_BIN" "$@" >"$out" 2>"$err" </dev/null
    status=$?
    set -e
}
expect_clean()
{
    [[ ! -s "$err" ]] || e2e_fail "$1 wrote to stderr: $(cat "$err")"
    ! grep -q $'\e' "$out" || e2e_fail "$1 wrote an escape code"
}
expect_failure()
{
    e2e_expect_eq "$status" 1 "status of $1"
    e2e_expect_eq "$(wc -l <"$err")" 1 "lines on stderr of $1"
    grep -q '^pbond: ' "$err" || e2e_fail "$1: stderr does not start with pbond: $(cat "$err")"
    [[ ! -s "$out" ]] || e2e_fail "$1 wrote to stdout"
}
# Every number of the JSON written with exactly five decimals.
expect_five_decimals()
{
    python3 - "$out" <<'PY' || e2e_fail "$1: a number without five decimals"
import json, re, sys
text = open(sys.argv[1]).read()
json.loads(text)
for number in re.findall(r':\s*(-?[0-9.]+)', text):
    if "." in number and not re.fullmatch(r"-?[0-9]+\.[0-9]{5}", number):
        print("not five decimals:", number, file=sys.stderr)
        sys.exit(1)
PY
}

mkdir reports
cp "$PBOND_SOURCE_DIR"/examples/holt*.txt reports/

# import: the table filled, saved as 198 bytes, printed as table prints it.
run import --from reports/
e2e_expect_eq "$status" 0 "import status"
expect_clean import
[[ $(wc -c <pbond.dat) -eq 198 ]] || e2e_fail "pbond.dat is not 198 bytes after the import"
cp "$out" "$E2E_DIR/imported"
run table
e2e_expect_eq "$status" 0 "table status"
diff "$E2E_DIR/imported" "$out" >&2 || e2e_fail "import printed another table than table does"
e2e_expect_eq "$(sed -n 1p "$out")" "day       21" "the as-of day's row"

# forecast --json: the example's figures, read back by a JSON parser.
run forecast --json
e2e_expect_eq "$status" 0 "forecast --json status"
expect_clean "forecast --json"
expect_five_decimals "forecast --json"
python3 - "$out" <<'PY' || e2e_fail "forecast --json: $(cat "$out")"
import json, sys
from decimal import Decimal
f = json.load(open(sys.argv[1]), parse_float=Decimal)
assert f["asOf"] == {"day": 21, "month": 3, "year": 1994}, f["asOf"]
assert [m["model"] for m in f["models"]] == [1, 2]
m1 = f["models"][0]
assert m1["predictDate"] == "21-April-1994" and m1["presentDate"] == "21-March-1994", m1
assert m1["present"] == Decimal("7.12000") and m1["predicted"] == Decimal("7.16459"), m1
assert m1["bonds"] == {"yield": Decimal("-0.39200"), "return": Decimal("-0.03266")}, m1
assert m1["bills"] == {"yield": Decimal("3.52000"), "return": Decimal("0.29333")}, m1
PY
run forecast
grep -q '^Predict    21-April-1994 *7.16$' "$out" || e2e_fail "forecast's text: $(cat "$out")"
cp "$out" "$E2E_DIR/forecast"

# price: the calculator's starting bond.
bond=(--maturity 2014-8-15 --coupon 8.13 --today 1994-10-21 --yield 10.75)
run price "${bond[@]}"
e2e_expect_eq "$status" 0 "price status"
expect_clean price
grep -q '^Invoice Price w/Accruded           :    80.5            80.14424$' "$out" || e2e_fail "price: $(cat "$out")"
cp "$out" "$E2E_DIR/price"
run price "${bond[@]}" --json
expect_five_decimals "price --json"
python3 - "$out" <<'PY' || e2e_fail "price --json: $(cat "$out")"
import json, sys
from decimal import Decimal
p = json.load(open(sys.argv[1]), parse_float=Decimal)
assert (p["daysSinceCoupon"], p["daysToNextCoupon"], p["daysInPeriod"], p["paymentsRemaining"]) == (67, 117, 184, 40)
assert p["conventional"] == {"withAccrued": Decimal("80.14424"), "withoutAccrued": Decimal("78.66410"),
                             "withAccrued32nds": "80.5", "withoutAccrued32nds": "78.21"}, p
assert p["zero"] == {"price": Decimal("13.21900"), "sixteenths": "13.4"}, p
PY
run price --maturity 2014-8-15 --coupon 8.13 --today 1994-13-21 --yield 10.75
e2e_expect_eq "$status" 2 "status of price on a 13th month"
e2e_expect_eq "$(head -1 "$err")" "pbond: price: --today: month must be from 1 to 12" "price's message"
run price --maturity 1990-8-15 --coupon 8.13 --today 1994-10-21 --yield 10.75
expect_failure "price of a bond that has matured"
e2e_expect_eq "$(cat "$err")" "pbond: --maturity is before the next coupon date" "price's message"

# table --json and --csv agree, and the CSV loads back cell for cell.
run table --json
python3 - "$out" <<'PY' || e2e_fail "table --json: $(cat "$out")"
import json, sys
t = json.load(open(sys.argv[1]))
assert t["asOf"] == {"day": 21, "month": 3, "year": 1994}
assert len(t["series"]) == 8 and t["series"][0]["title"] == "30 YEAR T-BOND YIELD", t
assert t["series"][3] == {"key": "prime", "title": "PRIME RATE", "present": 7.25, "oneMonthBack": 6.0,
                          "twoMonthsBack": 6.0}
assert [s["key"] for s in t["series"]] == ["bond30", "bill3m", "sp500", "prime", "yen", "cad", "nikkei", "tsx"]
PY
run table --csv
cp "$out" t.csv
cp pbond.dat before.dat
sed 's/^PRIME RATE,7.25000,/PRIME RATE,-8.5,/' t.csv >edited.csv
run table --load-csv edited.csv
e2e_expect_eq "$status" 0 "load-csv status"
expect_clean "table --load-csv"
# Series 4's present figure: bytes 79 to 86 (cmp counts from 1), and no other.
changed=$({ cmp -l before.dat pbond.dat || true; } | awk '{print $1}' | tr '\n' ' ')
for byte in $changed; do
    ((byte >= 79 && byte <= 86)) || e2e_fail "load-csv changed byte $byte"
done
[[ -n $changed ]] || e2e_fail "load-csv changed nothing"
run table --csv
{ diff t.csv "$out" || true; } | grep -c '^[<>]' | grep -qx 2 || e2e_fail "more than one line changed: $(diff t.csv "$out")"
grep -q '^PRIME RATE,-8.50000,6.00000,6.00000$' "$out" || e2e_fail "the edited cell: $(cat "$out")"

# As a spreadsheet saves it (Python's csv module: a byte-order mark, every
# field quoted, CR LF), from standard input: the same table, byte for byte.
cp pbond.dat before.dat
run table --csv
cp "$out" now.csv
python3 - now.csv sheet.csv <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline="")))
with open(sys.argv[2], "w", newline="", encoding="utf-8-sig") as f:
    csv.writer(f, quoting=csv.QUOTE_ALL, lineterminator="\r\n").writerows(rows)
PY
head -c 3 sheet.csv | od -An -tx1 | grep -q 'ef bb bf' || e2e_fail "the spreadsheet's CSV has no byte-order mark"
set +e
"$E2E_BIN" table --load-csv - <sheet.csv >"$out" 2>"$err"
status=$?
set -e
e2e_expect_eq "$status" 0 "status of --load-csv - from a spreadsheet's CSV"
expect_clean "table --load-csv -"
cmp -s before.dat pbond.dat || e2e_fail "a spreadsheet's CSV of the table changed pbond.dat"
run table --csv
python3 - "$out" <<'PY' || e2e_fail "Python's csv module reads another table: $(cat "$out")"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline="")))
assert rows[0] == ["title", "present", "one_month_back", "two_months_back"], rows[0]
assert rows[4] == ["PRIME RATE", "-8.50000", "6.00000", "6.00000"], rows[4]
assert rows[9] == ["as_of", "21", "3", "1994"], rows[9]
PY

sed '7s/,1.38120,/,1.3.8,/' t.csv >bad.csv
cp pbond.dat before.dat
run table --load-csv bad.csv
expect_failure "a bad CSV"
grep -q 'line 7' "$err" || e2e_fail "the bad CSV's message names no line: $(cat "$err")"
cmp -s before.dat pbond.dat || e2e_fail "a bad CSV changed pbond.dat"

# A failed import says why and leaves the table as it was.
mkdir empty
run import --from empty
expect_failure "an import from an empty folder"
e2e_expect_eq "$(cat "$err")" "pbond: empty/holt1.txt cannot be read: no such file" "the import's message"
cmp -s before.dat pbond.dat || e2e_fail "a failed import changed pbond.dat"
run forecast --table no/such.dat
expect_failure "forecast on a missing table"

for bad in "forecast --csv" "price --coupon" "table --json --csv" "import --from" "nonsense"; do
    # shellcheck disable=SC2086 # each case is several words
    run $bad
    e2e_expect_eq "$status" 2 "status of \"$bad\""
    grep -q 'pbond help' "$err" || e2e_fail "\"$bad\" does not point to pbond help: $(cat "$err")"
    [[ ! -s "$out" ]] || e2e_fail "\"$bad\" wrote to stdout"
done
# Output that cannot be written is a failure.
if [[ -w /dev/full ]]; then
    set +e
    "$E2E_BIN" table >/dev/full 2>"$err"
    status=$?
    set -e
    e2e_expect_eq "$status" 1 "status of table into a full disk"
    e2e_expect_eq "$(cat "$err")" "pbond: cannot write the output: disk full" "message of table into a full disk"
    # The table was replaced before the output failed: status 1 would say
    # nothing changed, so it ends with 0 and says the table was saved.
    rm pbond.dat
    set +e
    "$E2E_BIN" import --from reports >/dev/full 2>"$err"
    status=$?
    set -e
    e2e_expect_eq "$status" 0 "status of import into a full disk"
    e2e_expect_eq "$(cat "$err")" "pbond: pbond.dat was saved, but the output could not be written: disk full" \
        "message of import into a full disk"
    [[ $(wc -c <pbond.dat) -eq 198 ]] || e2e_fail "import into a full disk saved no table"
    cp before.dat pbond.dat
fi
run help price
e2e_expect_eq "$status" 0 "help price status"
grep -q '^usage: pbond price --maturity' "$out" || e2e_fail "help price: $(cat "$out")"

# The screens on a real terminal, against what the subcommands printed.
command -v tmux >/dev/null 2>&1 || { echo "PASS (no tmux: screens not compared)"; exit 0; }
screen_rows() { e2e_screen | sed -n "$(($1 + 1)),$(($2 + 1))p" | sed 's/ *$//'; }
e2e_start
e2e_open_results
sleep 0.2
"$E2E_BIN" forecast >"$E2E_DIR/forecast"
diff "$E2E_DIR/forecast" <(screen_rows 13 23) >&2 || e2e_fail "forecast differs from the results screen"
e2e_keys Enter
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 6
e2e_wait_for "(c)alculate"
e2e_keys c
e2e_wait_for "Zero Bond"
sleep 0.2
diff "$E2E_DIR/price" <(screen_rows 11 22) >&2 || e2e_fail "price differs from the calculator"
echo "PASS"
