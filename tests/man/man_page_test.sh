#!/usr/bin/env bash
# The man page as man renders it: no warning from man or groff, and the
# sections a reader looks for. Usage: man_page_test.sh <built pbond.1>
set -euo pipefail
page=${1:?usage: $0 <pbond.1>}
command -v man >/dev/null || { echo "SKIP: man is not installed" >&2; exit 77; }
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$out" 2>"$err"
if [[ -s "$err" ]]; then
    echo "FAIL: man warns:" >&2
    cat "$err" >&2
    exit 1
fi
for section in NAME SYNOPSIS DESCRIPTION KEYS OPTIONS FORMATS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
    grep -q "^$section\$" "$out" || { echo "FAIL: no $section section" >&2; exit 1; }
done
grep -q -- '--quiet' "$out" || { echo "FAIL: the options miss --quiet" >&2; exit 1; }
# Both settings of the environment, under ENVIRONMENT.
environment=$(sed -n '/^ENVIRONMENT$/,/^EXIT STATUS$/p' "$out")
for variable in PBOND_COLOURS PBOND_QUIET; do
    grep -q "^       $variable\$" <<<"$environment" || { echo "FAIL: ENVIRONMENT lacks $variable" >&2; exit 1; }
done
echo "PASS"
