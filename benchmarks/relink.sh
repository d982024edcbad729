#!/usr/bin/env bash
# What one edited feature file costs to rebuild: the build steps it sets off
# and their time, with ccache off so that the compile is real. Run by hand
# after a full build:
#   benchmarks/relink.sh [build-dir] [source-file]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
SOURCE="${2:-$ROOT/src/funds/FundsMoney.cpp}"
[ -f "$BUILD/build.ninja" ] || { echo "build first: scripts/test or cmake --build $BUILD" >&2; exit 1; }
cmake --build "$BUILD" >/dev/null   # start from a finished build

LOG="$(mktemp)"
trap 'rm -f "$LOG"' EXIT
touch "$SOURCE"
start=$(date +%s.%N)
CCACHE_DISABLE=1 cmake --build "$BUILD" -- -d stats >"$LOG" 2>&1
end=$(date +%s.%N)

compiles=$(grep -c "Building CXX object" "$LOG" || true)
links=$(grep -cE "Linking CXX (shared library|executable|static library|shared module)" "$LOG" || true)
echo "after touching ${SOURCE#$ROOT/}:"
grep -E "Building CXX object|Linking CXX" "$LOG" | sed 's/^\[[0-9/]*\] /  /'
awk -v s="$start" -v e="$end" -v c="$compiles" -v l="$links" \
  'BEGIN { printf "%d compile(s), %d link(s), %.1f s\n", c, l, e - s }'
