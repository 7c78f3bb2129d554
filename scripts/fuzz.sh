#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each of them for a bounded
# time, all at once. FUZZ_SECONDS sets the time per target (default 60):
#   FUZZ_SECONDS=3600 scripts/fuzz.sh              a long run
#   scripts/fuzz.sh report_import market_file       only these targets
# New inputs collect in the build folder's corpus, seeded from fuzz/corpus;
# a crash leaves its input in the build folder's artifacts and fails the run.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PBOND_FUZZ_BUILD_DIR:-$top/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"

"$top/scripts/deps.sh" fuzz
werror=OFF
[[ "${CI:-}" == true ]] && werror=ON
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPBOND_WERROR=$werror \
  -DCMAKE_CXX_COMPILER=clang++ -DPBOND_FUZZ=ON -DPBOND_TESTS=OFF -DPBOND_BENCH=OFF >/dev/null
# The targets are the fuzz/fuzz_*.cpp files, as the build found them.
targets=("$@")
if ((${#targets[@]} == 0)); then
  mapfile -t targets <"$build/fuzz/targets.txt"
fi
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/artifacts" "$build/logs"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  (
    cd "$build/artifacts"
    # Each target writes its input files in a folder of its own.
    rm -rf "$build/scratch/$target" && mkdir -p "$build/scratch/$target"
    TMPDIR="$build/scratch/$target" exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
      "$build/corpus/$target" "$top/fuzz/corpus/$target"
  ) >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$target.log" | tail -1)"
    cover="$(grep -o 'cov: [0-9]*' "$build/logs/$target.log" | tail -1)"
    echo "fuzz $target: ok, ${runs:-?} executions in ${seconds} s, ${cover:-cov: ?}"
  else
    failed=1
    echo "fuzz $target: FAILED, see $build/logs/$target.log" >&2
    grep -E 'ERROR|invariant broken|Test unit written' "$build/logs/$target.log" >&2 || true
  fi
done
exit "$failed"
