#!/usr/bin/env bash
# Builds pbond in Release and runs the pseudo-terminal benchmark: the real
# program at 80x25 under TERM=xterm-256color, each step timed from key to
# settled screen, its bytes set against the fewest an xterm needs.
#   scripts/bench.sh [results.json] [benchmark options, e.g. --runs 31]
# The JSON goes to build-bench/bench.json unless a path is given.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PBOND_BENCH_BUILD_DIR:-$top/build-bench}"
out="$build/bench.json"
if [[ $# -gt 0 && "$1" != --* ]]; then
  out="$1"
  shift
fi
"$top/scripts/deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPBOND_BENCH=ON >/dev/null
cmake --build "$build" --target pbond_ptybench
exec "$build/bench/pbond_ptybench" --out "$out" "$@"
