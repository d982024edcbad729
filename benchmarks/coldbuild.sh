#!/usr/bin/env bash
# What a newcomer's first build costs: a cold configure and build in a fresh
# folder with ccache off (wall, user and system time, the folder's size), then
# what one edited feature file costs to rebuild (relink.sh). Run by hand:
#   benchmarks/coldbuild.sh [jobs] [build-dir]
# The build folder is removed afterwards unless KEEP=1.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${1:-$(nproc)}"
BUILD="${2:-$(mktemp -d /tmp/quorvel-coldbuild.XXXXXX)}"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$BUILD"' EXIT

TIMES="$(mktemp)"
export CCACHE_DISABLE=1
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Test}" >/dev/null
/usr/bin/time -f "%e %U %S" -o "$TIMES" cmake --build "$BUILD" --parallel "$JOBS" >"$BUILD/coldbuild.log" 2>&1 \
  || { tail -30 "$BUILD/coldbuild.log"; exit 1; }
read -r wall user sys <"$TIMES"
rm -f "$TIMES"
steps=$(grep -c "Building CXX object" "$BUILD/coldbuild.log" || true)
links=$(grep -cE "Linking CXX" "$BUILD/coldbuild.log" || true)
size=$(du -sh "$BUILD" | cut -f1)
echo "cold build, $JOBS jobs: ${wall} s wall, ${user} s user, ${sys} s system; $steps compiles, $links links; build folder $size"
"$ROOT/benchmarks/relink.sh" "$BUILD"
