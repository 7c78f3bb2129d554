#!/usr/bin/env bash
# Builds pbond and runs it in the current directory (where pbond.dat lives).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/deps.sh" run
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target pbond >/dev/null
exec "$top/build/pbond" "$@"
