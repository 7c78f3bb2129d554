#!/usr/bin/env bash
# Every source is named in its folder's list in CMakeLists.txt: a copy of the
# tree with a .cpp file that no list names stops at configuration, naming it,
# instead of being built into whichever target a pattern would give it.
#   stray_source_test.sh [CMake generator]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
copy=$(mktemp -d "${TMPDIR:-/tmp}/pbond-sources.XXXXXX")
trap 'rm -rf "$copy"' EXIT
tar -C "$top" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$copy" -xf -

touch "$copy/src/market/stray.cpp"
if out=$(cmake -S "$copy" -B "$copy/build" ${1:+-G "$1"} -DPBOND_TESTS=OFF 2>&1); then
  echo "FAIL: a source in no list configured"
  exit 1
fi
grep -q 'src/market/stray.cpp is in no source list' <<<"$out" || { echo "FAIL: $out"; exit 1; }
echo "PASS"
