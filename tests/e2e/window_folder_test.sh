#!/usr/bin/env bash
# pbond --window runs the window's program in its place with the options it
# was given: here a stand-in beside a copy of pbond writes down the words it
# got, so no display is needed. --folder in both its forms, --scale and
# --quiet must all arrive.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
cp "$E2E_BIN" "$E2E_DIR/pbond"
cat >"$E2E_DIR/pbond-window" <<'STANDIN'
#!/bin/sh
printf '%s\n' "$@" >"$(dirname "$0")/words"
STANDIN
chmod +x "$E2E_DIR/pbond-window"

run_window()
{
    rm -f "$E2E_DIR/words"
    if ! "$E2E_DIR/pbond" "$@" 2>"$E2E_DIR/err"; then
        if grep -q "this build has no window" "$E2E_DIR/err"; then
            exit 77
        fi
    fi
    [[ -f "$E2E_DIR/words" ]] || e2e_fail "the window's program did not run: $(cat "$E2E_DIR/err")"
}

run_window --window --folder="$E2E_WORK/my tables" --scale=integer --quiet
grep -qxF -- "--folder=$E2E_WORK/my tables" "$E2E_DIR/words" || e2e_fail "--folder=DIR not passed: $(cat "$E2E_DIR/words")"
grep -qxF -- "--scale=integer" "$E2E_DIR/words" || e2e_fail "--scale not passed: $(cat "$E2E_DIR/words")"
grep -qxF -- "--quiet" "$E2E_DIR/words" || e2e_fail "--quiet not passed: $(cat "$E2E_DIR/words")"

run_window --window --folder "$E2E_WORK/other"
grep -qxF -- "--folder=$E2E_WORK/other" "$E2E_DIR/words" || e2e_fail "--folder DIR not passed: $(cat "$E2E_DIR/words")"
