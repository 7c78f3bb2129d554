#!/usr/bin/env bash
# An installed copy finds its own documents, honestly: the build installed
# with `cmake --install` into a scratch prefix, then moved elsewhere, shows
# the manual it carries; without it, it says so and never falls back on the
# source tree's documents. The man page reads with man.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source_dir=${PBOND_SOURCE_DIR:-$(cd "$E2E_HERE/../.." && pwd)}
e2e_require_tmux
command -v cmake >/dev/null || { echo "SKIP: cmake is not installed" >&2; exit 77; }
build=$(dirname "$E2E_BIN")
[[ -f "$build/CMakeCache.txt" ]] || { echo "SKIP: $E2E_BIN is not in a build tree" >&2; exit 77; }

cmake --install "$build" --prefix "$E2E_DIR/prefix" >/dev/null
moved="$E2E_DIR/moved"
mv "$E2E_DIR/prefix" "$moved"
[[ -x "$moved/bin/pbond" && -f "$moved/share/pbond/manual.txt" && -f "$moved/share/pbond/table.dat" ]] ||
    e2e_fail "the install lacks the binary or its documents"
compgen -G "$moved/share/doc/pbond/examples/holt*.txt" >/dev/null || e2e_fail "the install lacks the examples"

# The window's program, found from the moved binary's own folder.
if [[ -x "$build/pbond-window" ]]; then
    [[ -x "$moved/libexec/pbond/pbond-window" ]] || e2e_fail "the install lacks the window's program"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$moved/bin/pbond" --window 2>&1 </dev/null || true)
    [[ $out == *"no display"* ]] || e2e_fail "the moved pbond --window did not run its window: $out"
fi

# Its own manual, told apart from the source tree's by its first line.
printf 'THE INSTALLED MANUAL\r\n' >"$moved/share/pbond/manual.txt"
here="$E2E_DIR/here"
mkdir -p "$here"
e2e_start_in "$here" "$moved/bin/pbond" --quiet
e2e_wait_for "Predict the Treasury Bond Yield"
e2e_keys 5
e2e_wait_row 6 "    THE INSTALLED MANUAL"
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"

# Without it: the notice, and the source tree's data folder neither tried
# nor shown.
rm "$moved/share/pbond/manual.txt"
e2e_keys 5
e2e_wait_for "No readable manual.txt was found"
[[ "$(e2e_screen)" != *"$source_dir/data"* ]] || e2e_fail "the installed copy looked in the source tree"
[[ "$(e2e_row 6)" != *"PBOND - THE 30-YEAR"* ]] || e2e_fail "the installed copy showed the source tree's manual"
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"

# The terminal's module, which only the full screen loads: without it the
# full screen says what is missing and where it looked, and a subcommand
# runs as before.
[[ -f "$moved/libexec/pbond/pbond-terminal.so" ]] || e2e_fail "the install lacks the terminal's module"
rm "$moved/libexec/pbond/pbond-terminal.so"
set +e
said=$("$moved/bin/pbond" --quiet 2>&1 </dev/null)
status=$?
set -e
e2e_expect_eq "$status" 1 "exit status without the terminal's module"
[[ $said == "pbond: the terminal's module pbond-terminal.so is missing"*"$(realpath "$moved")/bin/../libexec/pbond/pbond-terminal.so"* ]] ||
    e2e_fail "without the terminal's module: $said"
"$moved/bin/pbond" price --maturity 2030-11-15 --coupon 7.5 --today 2026-12-24 --yield 7.12 --json | grep -q '"accrued"' ||
    e2e_fail "a subcommand did not run without the terminal's module"

# The man page, where the build made one.
if [[ -f "$moved/share/man/man1/pbond.1.gz" ]] && command -v man >/dev/null; then
    MANPAGER=cat MANWIDTH=80 man -M "$moved/share/man" pbond 2>/dev/null | grep -q '^SYNOPSIS' ||
        e2e_fail "man pbond does not read the installed page"
fi
echo "PASS"
