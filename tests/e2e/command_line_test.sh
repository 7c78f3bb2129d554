#!/usr/bin/env bash
# The command line and the terminal check; none of this needs tmux.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

out="$E2E_DIR/out"
err="$E2E_DIR/err"

run()
{
    set +e
    "$E2E_BIN" "$@" >"$out" 2>"$err" </dev/null
    status=$?
    set -e
}

run --help
e2e_expect_eq "$status" 0 "--help status"
grep -q '^usage: pbond' "$out" || e2e_fail "--help shows no usage line"
grep -q -- "--quiet" "$out" || e2e_fail "--help does not say how to silence the clicks"
[[ ! -s "$err" ]] || e2e_fail "--help wrote to stderr"

run --version
e2e_expect_eq "$status" 0 "--version status"
grep -qE '^pbond [0-9]+\.[0-9]+\.[0-9]+$' "$out" || e2e_fail "--version printed: $(cat "$out")"

run -h
e2e_expect_eq "$status" 0 "-h status"
grep -q '^usage: pbond' "$out" || e2e_fail "-h shows no usage line"

# Options in any order: --help wins over the rest, as in GNU programs.
for words in "--quiet --help" "--help --version" "--colours terminal --help" "--help forecast"; do
    # shellcheck disable=SC2086 # each case is several words
    run $words
    e2e_expect_eq "$status" 0 "status for \"$words\""
    grep -q '^usage: pbond' "$out" || e2e_fail "\"$words\" shows no usage line"
done
grep -q '^usage: pbond forecast' "$out" || e2e_fail "--help forecast is not forecast's help"

# Help and version into a full disk fail, as any output that never arrives.
if [[ -w /dev/full ]]; then
    for words in --help --version help; do
        set +e
        "$E2E_BIN" $words >/dev/full 2>"$err"
        status=$?
        set -e
        e2e_expect_eq "$status" 1 "status of $words into /dev/full"
        e2e_expect_eq "$(cat "$err")" "pbond: cannot write the output: disk full" "message of $words into /dev/full"
    done
fi

for bad in --nonsense -x extra "--colours rainbow" --colors=terminal "--quiet forecast"; do
    # shellcheck disable=SC2086 # the last case is two arguments on purpose
    run $bad
    e2e_expect_eq "$status" 2 "status for \"$bad\""
    [[ ! -s "$out" ]] || e2e_fail "\"$bad\" wrote to stdout"
    grep -q '^usage: pbond' "$err" || e2e_fail "\"$bad\" shows no usage line on stderr"
done

# Not on a terminal: one line on stderr, status 1, and no screen codes.
run
e2e_expect_eq "$status" 1 "status without a terminal"
e2e_expect_eq "$(wc -l <"$err")" 1 "lines on stderr without a terminal"
grep -q 'terminal' "$err" || e2e_fail "the message does not say it needs a terminal"
[[ ! -s "$out" ]] || e2e_fail "wrote to stdout without a terminal"
echo "PASS"
