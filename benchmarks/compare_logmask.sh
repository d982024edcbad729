#!/usr/bin/env bash
# Old against new for the log mask, by hand: builds the mask of revision REV
# (default: main) beside the current build's and prints every input on which
# they differ (the generated cases of the mask's tests, the string literals of
# src/ and tests/, random sentences and answers), then a tally. Read every
# difference before a change to the mask lands.
#   benchmarks/compare_logmask.sh [REV] [sentences] > differences.txt
# Needs only g++ and Qt's development files (scripts/test installs them).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
REV="${1:-main}"
SENTENCES="${2:-40000}"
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
"$WORK/compare" "$WORK/literals.txt" "$SENTENCES"
