#!/usr/bin/env bash
# Start-up cost of the app against a minimal Qt Widgets window: time to the
# first painted window and peak RSS, median of RUNS launches each, run
# alternately on one virtual X server, with a fresh app home per launch and an
# unreachable API server. Run by hand after a build:
#   benchmarks/startup.sh [build-dir] [runs]
# With BREAKDOWN=1 it also prints where the app's resident memory at its first
# paint goes beyond the minimal window's, by mapping (libraries, fonts, heap),
# from one more launch of each.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
RUNS="${2:-9}"
APP="$BUILD/bin/quorvel"
MINIMAL="$BUILD/bin/bench_minimal_window"
for tool in /usr/bin/time Xvfb; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install time xvfb)" >&2; exit 1; }
done
[ -x "$APP" ] && [ -x "$MINIMAL" ] || { echo "build first: cmake --build $BUILD --target quorvel bench_minimal_window" >&2; exit 1; }
# Printed beside each figure: the Test build (-O0) and an optimised build do not compare.
TYPE="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt" 2>/dev/null)"
TYPE="${TYPE:-unknown}"

DISPLAY_NUMBER=97
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
WORK="$(mktemp -d)"
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
sleep 1

export DISPLAY=":$DISPLAY_NUMBER" QT_QPA_PLATFORM=xcb QUORVEL_EXIT_ON_FIRST_PAINT=1
export QUORVEL_API_SERVER="https://127.0.0.1:9/" QUORVEL_TEST_SERVER="https://127.0.0.1:9/"

# One launch: "<seconds> <peak RSS in kB>".
launch() {
  local home="$WORK/home.$RANDOM"
  QUORVEL_HOME="$home" /usr/bin/time -f "%e %M" -o "$WORK/t" "$@" >/dev/null 2>&1 || true
  cat "$WORK/t"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

: > "$WORK/app"; : > "$WORK/min"
launch "$MINIMAL" >/dev/null; launch "$APP" >/dev/null   # warm the file cache
for _ in $(seq "$RUNS"); do
  launch "$MINIMAL" >> "$WORK/min"
  launch "$APP" >> "$WORK/app"
done

app_t=$(cut -d' ' -f1 "$WORK/app" | median); app_m=$(cut -d' ' -f2 "$WORK/app" | median)
min_t=$(cut -d' ' -f1 "$WORK/min" | median); min_m=$(cut -d' ' -f2 "$WORK/min" | median)
printf '%-16s %10s %14s  %s\n' "" "to window" "peak RSS" "build"
printf '%-16s %9.2fs %11d MB  %s\n' "minimal window" "$min_t" "$((min_m / 1024))" "$TYPE"
printf '%-16s %9.2fs %11d MB  %s\n' "quorvel" "$app_t" "$((app_m / 1024))" "$TYPE"
awk -v at="$app_t" -v mt="$min_t" -v am="$app_m" -v mm="$min_m" -v type="$TYPE" \
  'BEGIN { printf "%-16s %9.2fx %12.2fx  %s\n", "ratio", at / mt, am / mm, type }'

if [ "${BREAKDOWN:-0}" = 1 ]; then
  # Resident kB per mapping, summed over a program's mappings of one file.
  resident() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "") ? "[anonymous]" : $6 }
         /^Rss:/ { kb[name] += $2 }
         END { for (n in kb) print n, kb[n] }' "$1" | sort
  }
  QUORVEL_MEMORY_MAP_AT_FIRST_PAINT="$WORK/map.min" launch "$MINIMAL" >/dev/null
  QUORVEL_MEMORY_MAP_AT_FIRST_PAINT="$WORK/map.app" launch "$APP" >/dev/null
  echo
  printf '%-64s %8s %8s %8s\n' "resident at first paint (kB)" "quorvel" "minimal" "extra"
  join -a1 -a2 -e0 -o 0,1.2,2.2 <(resident "$WORK/map.app") <(resident "$WORK/map.min") |
    awk '{ d = $2 - $3; t2 += $2; t3 += $3; if (d >= 64 || d <= -64) printf "%-64s %8d %8d %8d\n", $1, $2, $3, d }
         END { printf "%-64s %8d %8d %8d\n", "all mappings", t2, t3, t2 - t3 }' | sort -k4 -rn
fi
