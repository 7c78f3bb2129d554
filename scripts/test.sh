#!/usr/bin/env bash
# Builds everything and runs every test: unit tests and the end-to-end tests
# in tmux. Extra arguments go to ctest (for example -L unit).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PBOND_BUILD_DIR:-$top/build}"
"$top/scripts/deps.sh" test
werror=OFF
[[ "${CI:-}" == true ]] && werror=ON
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPBOND_WERROR=$werror -DPBOND_TESTS=ON \
  ${PBOND_CMAKE_ARGS:-}
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
