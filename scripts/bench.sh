#!/usr/bin/env bash
# Builds in release mode and runs every benchmark under Wine; each prints the program's
# figure, a baseline measured in the same run, and their ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVELO_BENCH_BUILD:-$root/build-bench}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$build" Release -DTARVELO_BENCH=ON -DTARVELO_TESTS=OFF
source "$root/scripts/wine-env.sh" "$build"
xvfb_start
wine_prefix_init
trap 'wine_server_stop; xvfb_stop' EXIT
wine_server_start
for exe in "$build"/bench/*_bench.exe; do
  [ -e "$exe" ] || continue
  echo "== $(basename "$exe" .exe)"
  "$WINE_BIN" "$exe" "$@"
done
