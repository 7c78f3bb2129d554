#!/usr/bin/env bash
# The layer check must see what it is there for: a copy of src/ with an
# include planted up the layers (the numbers including the shell), a screen
# included into the command line, a file no layer claims, and a new file of
# a subsystem (which starts in its values' layer until the table names it a
# screen) including the console fails it, naming each; the copy as it is
# passes.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
copy=$(mktemp -d "${TMPDIR:-/tmp}/pbond-layers.XXXXXX")
trap 'rm -rf "$copy"' EXIT
cp -r "$top/src/." "$copy"

"$top/scripts/check-layers.sh" "$copy" >/dev/null || { echo "FAIL: the unchanged copy fails"; exit 1; }

echo '#include "shell/program.h"' >>"$copy/decimal/decimal.cpp"
echo '#include "models/results_screen.h"' >>"$copy/cli/command_line.cpp"
echo '#include "console/console.h"' >>"$copy/cli/json_text.cpp"
touch "$copy/decimal/stray.h" && mkdir -p "$copy/nowhere" && touch "$copy/nowhere/new.cpp"
echo '#include "console/console.h"' >"$copy/market/new_view.cpp"
if out=$("$top/scripts/check-layers.sh" "$copy"); then
  echo "FAIL: the planted include passed"
  exit 1
fi
grep -q '^decimal/decimal.cpp (numbers) includes shell/program.h (shell)' <<<"$out" || { echo "FAIL: $out"; exit 1; }
grep -q '^nowhere/new.cpp: in no layer' <<<"$out" || { echo "FAIL: $out"; exit 1; }
grep -q '^market/new_view.cpp (data and arithmetic) includes console/console.h (console), a layer above it' \
  <<<"$out" || { echo "FAIL: $out"; exit 1; }
grep -q '^cli/command_line.cpp (command line) includes models/results_screen.h (screens): the command line shows' \
  <<<"$out" || { echo "FAIL: $out"; exit 1; }
grep -q '^cli/json_text.cpp (command line) includes console/console.h (console): the command line shows' \
  <<<"$out" || { echo "FAIL: $out"; exit 1; }
echo "$out"
