#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [BUILD_DIR] [Debug|Release] [extra cmake args]
# TARVELO_JOBS caps the parallel compile jobs (default: one per core); TARVELO_TARGET builds
# one target (default: all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
type=${2:-Debug}
shift $(( $# > 2 ? 2 : $# )) || true
bash "$root/scripts/fetch-scintilla.sh"
bash "$root/scripts/fetch-pcre2.sh"
launcher=
if command -v ccache >/dev/null 2>&1; then launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"; fi
# Configuring every time is cheap and makes new -D options reach an existing build folder.
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE="$type" $launcher "$@" >/dev/null
# Progress lines are dropped; diagnostics are shown.
rc=0
targets=()
if [ -n "${TARVELO_TARGET:-}" ]; then targets=(--target "$TARVELO_TARGET"); fi
cmake --build "$build" "${targets[@]}" -j"${TARVELO_JOBS:-$(nproc)}" >"$build/build.log" 2>&1 || rc=$?
grep -Ev '^\[ *[0-9]+%\] (Building|Linking|Built target)|^Consolidate|^gmake' "$build/build.log" || true
exit $rc
