#!/usr/bin/env bash
# Old against new for the log mask, by hand: builds the mask of revision REV
# (default: main) beside the current build's and prints every input on which
# they differ (the generated cases of the mask's tests, every shape of a key
# before every separator, JSON inside JSON up to eight times, the string
# literals of src/ and tests/, random sentences and answers), then a tally.
# A line marked LEAKS shows a word of its input that the old mask hid. Read
# every difference before a change to the mask lands.
#   benchmarks/compare_logmask.sh [REV] [sentences] > differences.txt
# With --cost, what each mask costs instead, in instructions counted by
# callgrind (stable on a loaded machine): every cost shape repeated to SIZE
# characters (default 80,000) masked by the old mask and the new, and by the
# new at four times SIZE; a line a shape, new/old and the new mask's growth.
# PATTERN, a regular expression, picks the shapes it finds.
#   benchmarks/compare_logmask.sh [REV] --cost [SIZE [PATTERN]] > costs.txt
# Needs only g++, Qt's development files (scripts/test installs them) and,
# for --cost, valgrind.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
REV="${1:-main}"
COST=0
SIZE=80000
SENTENCES=40000
if [ "${2:-}" = "--cost" ]; then
  COST=1
  SIZE="${3:-80000}"
  PATTERN="${4:-}"
else
  SENTENCES="${2:-40000}"
fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$ROOT"
for f in $(git ls-tree --name-only "$REV" src/core/ | grep '/NvLogMask'); do
  name="$(basename "$f")"
  git show "$REV:$f" | sed 's/NvLogMask/OldLogMask/g' > "$WORK/${name/NvLogMask/OldLogMask}"
done
python3 - "$ROOT" > "$WORK/literals.txt" <<'PY'
import base64, pathlib, re, sys, warnings
warnings.filterwarnings('ignore')
root = pathlib.Path(sys.argv[1])
pattern = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')
seen = set()
for path in sorted(list(root.glob('src/**/*.cpp')) + list(root.glob('src/**/*.h')) + list(root.glob('tests/**/*.cpp'))):
    for m in pattern.finditer(path.read_text(encoding='utf-8', errors='replace')):
        raw = m.group(1)
        try:
            text = raw.encode('latin-1', 'backslashreplace').decode('unicode_escape').encode('latin-1').decode('utf-8')
        except Exception:
            text = raw
        if text and text not in seen:
            seen.add(text)
            print(base64.b64encode(text.encode('utf-8')).decode())
PY
g++ -std=c++20 -O1 -fPIC -w -I"$WORK" -I"$ROOT/src" -I"$ROOT/src/core" -I"$ROOT/tests/core" $(pkg-config --cflags Qt6Core) \
  "$WORK"/OldLogMask*.cpp "$ROOT"/src/core/NvLogMask*.cpp "$ROOT/src/core/TextScan.cpp" \
  "$ROOT/benchmarks/compare_logmask.cpp" -o "$WORK/compare" $(pkg-config --libs Qt6Core)
if [ "$COST" = 0 ]; then
  "$WORK/compare" "$WORK/literals.txt" "$SENTENCES"
  exit 0
fi
valgrind --tool=callgrind --callgrind-out-file="$WORK/cg" "$WORK/compare" --cost "$SIZE" "${PATTERN:-}" > "$WORK/shapes.txt" 2>/dev/null
python3 - "$WORK" "$SIZE" <<'PY'
import glob, re, sys
work, size = sys.argv[1], int(sys.argv[2])
cost = {}
for path in glob.glob(work + '/cg.*'):
    text = open(path, encoding='utf-8', errors='replace').read()
    trigger = re.search(r'^desc: Trigger: Client Request: (\S+) (\d+) (\d+)', text, re.M)
    total = re.search(r'^(?:summary|totals): (\d+)', text, re.M)
    if trigger and total:
        cost[(trigger.group(1), int(trigger.group(2)), int(trigger.group(3)))] = int(total.group(1))
shapes = dict(line.rstrip('\n').split('\t', 1) for line in open(work + '/shapes.txt', encoding='utf-8') if '\t' in line)
print(f"instructions (callgrind), -O1; {size} and {4 * size} characters")
print(f"{'shape':28} {'old':>14} {'new':>14} {'new/old':>8} {'new 4x':>14} {'growth':>7}")
worst_ratio = worst_growth = 0
for i in sorted(int(k) for k in shapes):
    old, new, large = cost.get(('old', i, size)), cost.get(('new', i, size)), cost.get(('new', i, 4 * size))
    if not (old and new and large):
        continue
    worst_ratio, worst_growth = max(worst_ratio, new / old), max(worst_growth, large / new)
    print(f"{shapes[str(i)][:28]:28} {old:14d} {new:14d} {new / old:8.2f} {large:14d} {large / new:7.2f}")
print(f"worst new/old: {worst_ratio:.2f}; worst growth from {size} to {4 * size}: {worst_growth:.2f}")
PY
