#!/usr/bin/env bash
# bench/start_compare.py as the README runs it: builds named by paths relative
# to the current folder, while each run starts in a fresh folder of its own.
# One run of the binary under test: its row must hold a start, a subcommand's
# time, a memory and shared objects, none of them zero; a program that cannot
# be run is refused by name, not shown as a row of zeros.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed" >&2; exit 77; }
script="$E2E_HERE/../../bench/start_compare.py"

cd "$(dirname "$E2E_BIN")/.."
relative="$(basename "$(dirname "$E2E_BIN")")/$(basename "$E2E_BIN")"
output=$(python3 "$script" --runs 1 "this=$relative" 2>&1) || e2e_fail "start_compare.py failed: $output"
row=$(grep '^| this ' <<<"$output") || e2e_fail "no row for the build: $output"
IFS='|' read -r _ _ start price memory objects _ <<<"$row"
for figure in "start:$start" "price:$price" "memory:$memory" "objects:$objects"; do
    value=${figure#*:}
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0 else 1)" "$value" ||
        e2e_fail "${figure%%:*} is ${value// /} in: $row"
done

set +e
missing=$(python3 "$script" --runs 1 "gone=$relative-missing" 2>&1)
status=$?
set -e
[[ $status != 0 && $missing == *"$relative-missing"*"showed no screen"* ]] ||
    e2e_fail "a missing program gave status $status: $missing"
echo "PASS"
