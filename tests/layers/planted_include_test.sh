#!/usr/bin/env bash
# The layer check must see what it is there for: a copy of src/ with an
# include planted up the layers (the numbers including the shell) and a file
# no layer claims fails it, naming both; the copy as it is passes.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
copy=$(mktemp -d "${TMPDIR:-/tmp}/pbond-layers.XXXXXX")
trap 'rm -rf "$copy"' EXIT
cp -r "$top/src/." "$copy"

"$top/scripts/check-layers.sh" "$copy" >/dev/null || { echo "FAIL: the unchanged copy fails"; exit 1; }

echo '#include "shell/program.h"' >>"$copy/decimal/decimal.cpp"
touch "$copy/decimal/stray.h" && mkdir -p "$copy/nowhere" && touch "$copy/nowhere/new.cpp"
if out=$("$top/scripts/check-layers.sh" "$copy"); then
  echo "FAIL: the planted include passed"
  exit 1
fi
grep -q '^decimal/decimal.cpp (numbers) includes shell/program.h (shell)' <<<"$out" || { echo "FAIL: $out"; exit 1; }
grep -q '^nowhere/new.cpp: in no layer' <<<"$out" || { echo "FAIL: $out"; exit 1; }
echo "$out"
