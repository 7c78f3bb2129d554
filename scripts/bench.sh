#!/usr/bin/env bash
# Builds pbond in Release and runs the pseudo-terminal benchmark: the real
# program at 80x25 under TERM=xterm-256color, each step timed from key to
# settled screen, its bytes set against the fewest an xterm needs; then the
# series files' reading and the backtest (pbond_seriesbench).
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
"$top/scripts/deps.sh" bench
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPBOND_BENCH=ON >/dev/null
cmake --build "$build" --target pbond_ptybench pbond_seriesbench
"$build/bench/pbond_ptybench" --out "$out" "$@"
# The series files and the backtest, in the process itself.
"$build/bench/pbond_seriesbench"
