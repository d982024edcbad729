#!/usr/bin/env bash
# Old beside new for the log mask, by hand. Builds the mask of a tree (its
# working files; by default the tree this script is in) and the mask of each
# earlier revision (default: every mask commit since ea81bd8, i.e. ea81bd8
# f3ea0b6 c8403d3), one program per mask, and runs them all over the same
# inputs:
#  - the realistic log lines of benchmarks/logmask_lines.txt, each with what
#    must be hidden and what support needs kept (format at the head of that
#    file), checked at every mask;
#  - generated keys: prefixes (known words and unknown short ones) x every
#    secret's word (read from c8403d3's key rows, and the words named below)
#    x suffixes x case styles, each in the plain shapes of a log line and of
#    JSON and, turning with the key, in one more key shape before one more
#    separator;
#  - the generated cases of the mask's tests, every key shape before every
#    separator, JSON inside JSON up to eight times, the string literals of
#    the tree's src/ and tests/, random sentences and answers.
# It prints, in this order: every input on which the tree's mask shows a word
# (three or more letters or digits) that ANY earlier mask hid, marked LEAKS
# with the revisions that hid it; the other differences (MASKS: the tree hides
# more; SHOWS: shows more, but no word an earlier mask hid); the realistic
# lines each mask gets wrong (a secret shown, a kept value hidden); the leaks
# by class of generated key; a tally per revision. Read every difference
# before a change to the mask lands.
#   benchmarks/compare_logmask.sh [--tree DIR | DIR] [REV ...] [--sentences N]
#       [--lines FILE] [--lines-only] [--keep WORKDIR] > differences.txt
# DIR: the tree whose mask is new (e.g. /work/wt/mask); REV ...: the
# revisions to compare it with, instead of the three; --lines-only: only the
# realistic lines, at every mask (seconds, not minutes); --keep: build and
# keep everything in WORKDIR (rebuilds there are quick). A tree with
# cmake/LogMaskWords.cmake has its generated header made into WORKDIR first.
# With --cost, what the masks cost instead, in instructions counted by
# callgrind (stable on a loaded machine): every cost shape repeated to SIZE
# characters (default 80,000) masked by REV's mask (default c8403d3) and the
# tree's, and by the tree's at four times SIZE; a line a shape, new/old and
# the new mask's growth. PATTERN, a regular expression, picks the shapes.
#   benchmarks/compare_logmask.sh [--tree DIR | DIR] [REV] --cost [SIZE [PATTERN]] > costs.txt
# Needs g++, Qt's development files (scripts/test installs them), python3,
# git, wamerican where a tree reads it at build time, and for --cost valgrind;
# JOBS (default 4) compiles side by side.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TREE="$ROOT"
REVS=()
SENTENCES=40000
LINES="$ROOT/benchmarks/logmask_lines.txt"
LINES_ONLY=0
COST=0
SIZE=80000
PATTERN=""
WORK=""
while [ $# -gt 0 ]; do
  case "$1" in
    --tree) TREE="$(cd "$2" && pwd)"; shift 2 ;;
    --sentences) SENTENCES="$2"; shift 2 ;;
    --lines) LINES="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"; shift 2 ;;
    --lines-only) LINES_ONLY=1; shift ;;
    --keep) mkdir -p "$2"; WORK="$(cd "$2" && pwd)"; shift 2 ;;
    --cost)
      COST=1; shift
      if [ $# -gt 0 ]; then SIZE="$1"; shift; fi
      if [ $# -gt 0 ]; then PATTERN="$1"; shift; fi ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d'; exit 0 ;;
    *)
      if [ -d "$1" ]; then TREE="$(cd "$1" && pwd)"; else REVS+=("$1"); fi
      shift ;;
  esac
done
if [ ${#REVS[@]} -eq 0 ]; then
  if [ "$COST" = 1 ]; then REVS=(c8403d3); else REVS=(ea81bd8 f3ea0b6 c8403d3); fi
fi
if [ -z "$WORK" ]; then
  WORK="$(mktemp -d)"
  trap 'rm -rf "$WORK"' EXIT
fi
JOBS="${JOBS:-4}"
CXX="g++"
command -v ccache > /dev/null && CXX="ccache g++"
QT_CFLAGS="$(pkg-config --cflags Qt6Core)"
QT_LIBS="$(pkg-config --libs Qt6Core)"
# The test cases the inputs come from: the tree's own, else this script's.
CASES="$TREE/tests/core"
[ -f "$CASES/LogMaskCases.h" ] || CASES="$ROOT/tests/core"
cd "$ROOT"

# The sources of one mask into $WORK/NAME: a revision's from git, the tree's
# as they are; the generated header where the mask's tree makes one.
mask_sources() { # NAME REV|"" -> prints the source folder
  local name="$1" rev="$2" dir
  if [ -z "$rev" ]; then
    dir="$TREE/src"
    if [ -f "$TREE/cmake/LogMaskWords.cmake" ]; then
      mkdir -p "$WORK/$name/gen"
      cmake -DOUT_DIR="$WORK/$name/gen" -P "$TREE/cmake/LogMaskWords.cmake" > "$WORK/$name/gen.log" 2>&1 ||
        { cat "$WORK/$name/gen.log" >&2; exit 1; }
    fi
  else
    dir="$WORK/$name/src"
    mkdir -p "$dir/core"
    for f in $(git ls-tree --name-only "$rev" src/core/ | grep -E '/(NvLogMask|TextScan)'); do
      git show "$rev:$f" > "$dir/core/$(basename "$f")"
    done
    if git cat-file -e "$rev:cmake/LogMaskWords.cmake" 2> /dev/null; then
      mkdir -p "$WORK/$name/cmake" "$WORK/$name/gen"
      git show "$rev:cmake/LogMaskWords.cmake" > "$WORK/$name/cmake/LogMaskWords.cmake"
      cmake -DOUT_DIR="$WORK/$name/gen" -P "$WORK/$name/cmake/LogMaskWords.cmake" > "$WORK/$name/gen.log" 2>&1 ||
        { cat "$WORK/$name/gen.log" >&2; exit 1; }
    fi
  fi
  echo "$dir"
}

# Compile lines for every mask, run side by side, then link each.
: > "$WORK/compile.txt"
: > "$WORK/masks.txt"
NAMES=()
for rev in "${REVS[@]}"; do
  git rev-parse --verify -q "$rev^{commit}" > /dev/null || { echo "no such revision: $rev" >&2; exit 1; }
  name="rev_$(git rev-parse --short "$rev")"
  NAMES+=("$name")
  src="$(mask_sources "$name" "$rev")"
  echo "$name $src $rev" >> "$WORK/masks.txt"
done
NAMES+=(tree)
src="$(mask_sources tree "")"
for name in "${NAMES[@]}"; do
  if [ "$name" = tree ]; then dir="$TREE/src"; else dir="$WORK/$name/src"; fi
  mkdir -p "$WORK/$name/obj"
  flags="-std=c++20 -O1 -fPIC -w -I$WORK/$name/gen -I$dir -I$dir/core -I$TREE/src -I$CASES $QT_CFLAGS"
  for cpp in "$dir"/core/NvLogMask*.cpp "$dir/core/TextScan.cpp" "$ROOT/benchmarks/compare_logmask.cpp"; do
    echo "$CXX $flags -c $cpp -o $WORK/$name/obj/$(basename "${cpp%.cpp}").o" >> "$WORK/compile.txt"
  done
done
if ! xargs -P "$JOBS" -I{} sh -c '{}' < "$WORK/compile.txt" > "$WORK/compile.log" 2>&1; then
  cat "$WORK/compile.log" >&2
  exit 1
fi
for name in "${NAMES[@]}"; do
  g++ "$WORK/$name"/obj/*.o -o "$WORK/$name/compare" $QT_LIBS
done

if [ "$COST" = 1 ]; then
  old="${NAMES[0]}"
  (cd "$WORK/$old" && valgrind --tool=callgrind --callgrind-out-file="$WORK/$old/cg" ./compare --cost "$SIZE" "$PATTERN" > shapes.txt 2> /dev/null)
  (cd "$WORK/tree" && valgrind --tool=callgrind --callgrind-out-file="$WORK/tree/cg" ./compare --cost "$SIZE" "$PATTERN" --large > shapes.txt 2> /dev/null)
  python3 - "$WORK" "$old" "$SIZE" "${REVS[0]}" "$TREE" <<'PY'
import glob, re, sys
work, old, size, rev, tree = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
def costs(name):
    cost = {}
    for path in glob.glob(f'{work}/{name}/cg.*'):
        text = open(path, encoding='utf-8', errors='replace').read()
        trigger = re.search(r'^desc: Trigger: Client Request: mask (\d+) (\d+)', text, re.M)
        total = re.search(r'^(?:summary|totals): (\d+)', text, re.M)
        if trigger and total:
            cost[(int(trigger.group(1)), int(trigger.group(2)))] = int(total.group(1))
    return cost
old_cost, new_cost = costs(old), costs('tree')
shapes = dict(line.rstrip('\n').split('\t', 1) for line in open(f'{work}/tree/shapes.txt', encoding='utf-8') if '\t' in line)
print(f"instructions (callgrind), -O1; old: {rev}, new: {tree}; {size} and {4 * size} characters")
print(f"{'shape':28} {'old':>14} {'new':>14} {'new/old':>8} {'new 4x':>14} {'growth':>7}")
worst_ratio = worst_growth = 0
for i in sorted(int(k) for k in shapes):
    o, n, large = old_cost.get((i, size)), new_cost.get((i, size)), new_cost.get((i, 4 * size))
    if not (o and n and large):
        continue
    worst_ratio, worst_growth = max(worst_ratio, n / o), max(worst_growth, large / n)
    print(f"{shapes[str(i)][:28]:28} {o:14d} {n:14d} {n / o:8.2f} {large:14d} {large / n:7.2f}")
print(f"worst new/old: {worst_ratio:.2f}; worst growth from {size} to {4 * size}: {worst_growth:.2f}")
PY
  exit 0
fi

# The realistic lines, read into "id<TAB>base64" for the programs and into
# what each must hide and keep for the check.
python3 - "$LINES" "$WORK/lines.tsv" "$WORK/lines.json" <<'PY'
import base64, json, re, sys
source, tsv, expectations = sys.argv[1:4]
records, current, order = {}, None, []
def escapes(text):
    return text.replace('{CR}', '\r').replace('{TAB}', '\t').replace('{LF}', '\n')
def fail(number, message):
    sys.exit(f'{source}:{number}: {message}')
for number, raw in enumerate(open(source, encoding='utf-8'), 1):
    line = raw.rstrip('\n')
    if not line.strip() or line.startswith('#'):
        continue
    if line.startswith('@ '):
        name = line[2:].strip()
        if name in records:
            fail(number, f'id {name} used twice')
        current = records[name] = {'parts': [], 'hide': [], 'keep': [], 'at': number}
        order.append(name)
        continue
    if current is None:
        fail(number, 'a line before its "@ id"')
    m = re.match(r'^(>>|>|\*(\d+)|-|\+)(?: (.*))?$', line)
    if not m:
        fail(number, 'not one of "@ id", "> text", ">> text", "*N text", "- secret", "+ kept"')
    mark, text = m.group(1), escapes(m.group(3) or '')
    if mark == '>':
        current['parts'].append(text)
    elif mark == '>>' or mark.startswith('*'):
        if not current['parts']:
            current['parts'].append('')
        current['parts'][-1] += text * (int(m.group(2)) if m.group(2) else 1)
    elif mark == '-':
        current['hide'].append(text)
    else:
        current['keep'].append(text)
with open(tsv, 'w', encoding='utf-8') as out:
    for name in order:
        r = records[name]
        r['text'] = '\n'.join(r['parts'])
        for what in r['hide'] + r['keep']:
            if not what or what not in r['text']:
                sys.exit(f'{source}:{r["at"]}: {name}: "{what}" is not in its line')
        out.write(name + '\t' + base64.b64encode(r['text'].encode('utf-8')).decode() + '\n')
json.dump({n: {'hide': records[n]['hide'], 'keep': records[n]['keep']} for n in order}, open(expectations, 'w'))
PY

# The generated keys: prefixes x every secret's word x suffixes x case
# styles. The words: the secret families' spellings of c8403d3's key rows,
# split into their words where the pieces below cover them, and the words a
# person writes for a secret that the rows may not hold.
git show c8403d3:src/core/NvLogMaskKeyRows.h > "$WORK/keyrows.h"
python3 - "$WORK/keyrows.h" "$WORK/keys.tsv" "$LINES_ONLY" <<'PY'
import re, sys
rows, out, lines_only = sys.argv[1], sys.argv[2], sys.argv[3] == '1'
secret_families = {'Password', 'Secret', 'CodeKey', 'Expiry', 'Personal', 'Name', 'LoginName', 'Contact'}
spellings = []
for family, where, spelling in re.findall(r'\{Family::(\w+), Where::(\w+), u"([^"]+)"\}', open(rows, encoding='utf-8').read()):
    if family in secret_families and spelling not in spellings:
        spellings.append(spelling)
named = ['pin', 'pass', 'pwd', 'password', 'passwd', 'token', 'tkn', 'ticket', 'auth', 'secret', 'cvv', 'otp', 'vcode',
         'code', 'expiry', 'certificate', 'certificate no', 'cert no', 'card number', 'card no', 'bank card no', 'card num',
         'id number', 'id no', 'id card', 'id card no', 'pin block', 'pin code', 'pass code', 'pass word', 'sms code',
         'verify code', 'security code', '密码', '验证码', '支付密码', '交易密码', '短信验证码', '身份证号', '银行卡号']
pieces = sorted({'verification', 'verify', 'validate', 'valid', 'vali', 'ver', 'check', 'auth', 'authorization', 'phone',
                 'mobile', 'dynamic', 'security', 'sms', 'msg', 'mail', 'img', 'image', 'otp', 'totp', 'pass', 'code',
                 'phrase', 'card', 'bank', 'no', 'account', 'acct', 'id', 'number', 'cert', 'passport', 'real', 'true',
                 'full', 'holder', 'name', 'contact', 'customer', 'cust', 'owner', 'investor', 'borrower', 'lender',
                 'payer', 'first', 'last', 'sur', 'inviter', 'exp', 'expiry', 'expire', 'expires', 'expiration', 'date',
                 'month', 'year', 'thru', 'login', 'user', 'email', 'address', 'remember', 'me', 'sess', 'cas', 'tgc',
                 'password', 'passwd', 'captcha', 'identity', 'identification', 'session', 'token', 'secret',
                 'credential', 'cookie', 'bearer', 'refresh', 'payee', 'sign', 'key', 'hmac', 'jwt', 'csrf', 'xsrf'},
                key=len, reverse=True)
def split(word):
    if not word.isascii():
        return [word]
    parts, rest = [], word
    while rest:
        for p in pieces:
            if rest.startswith(p):
                parts.append(p)
                rest = rest[len(p):]
                break
        else:
            return [word]
    return parts
words = []
for w in [split(s) for s in spellings] + [n.split(' ') for n in named]:
    if w not in words:
        words.append(w)
prefixes = ['', 'enc', 'tx', 'temp', 'sso', 'wallet', 'img', 'sms', 'm', 'x', 'user', 'pay', 'login', 'new', 'old']
suffixes = ['', 'text', 'value', 'field', 'input', 'label', 'str', 'no', 'num']
styles = {
    'camel': lambda p: p[0] + ''.join(x[:1].upper() + x[1:] for x in p[1:]),
    'snake': lambda p: '_'.join(p),
    'kebab': lambda p: '-'.join(p),
    'upper': lambda p: '_'.join(p).upper(),
    'dotted': lambda p: '.'.join(p),
    'joined': lambda p: ''.join(p),
    'header': lambda p: '-'.join(x[:1].upper() + x[1:] for x in p),
}
if lines_only:
    words = []
seen = set()
with open(out, 'w', encoding='utf-8') as f:
    for word in words:
        chinese = not ''.join(word).isascii()
        for prefix in prefixes:
            for suffix in ([''] if chinese else suffixes):
                parts = [x for x in [prefix] + word + [suffix] if x]
                for style, make in styles.items():
                    if style == 'header' and prefix != 'x':
                        continue
                    if chinese and style != 'joined':
                        continue
                    key = make(parts)
                    if key in seen:
                        continue
                    seen.add(key)
                    f.write(f"p={prefix or '-'}|w={'.'.join(word)}|s={suffix or '-'}|c={style}\t{key}\n")
PY
[ "$LINES_ONLY" = 1 ] && SENTENCES=-1

# The string literals of the tree's sources and tests, as base64 lines.
if [ "$LINES_ONLY" = 1 ]; then
  : > "$WORK/literals.txt"
else
  python3 - "$TREE" > "$WORK/literals.txt" <<'PY'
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
fi
if [ "$LINES_ONLY" = 1 ]; then
  # Only the realistic lines: each program stops after them.
  : > "$WORK/keys.tsv"
fi

# Every mask over the same inputs, side by side; the tree's program also
# writes the inputs.
pids=()
for name in "${NAMES[@]}"; do
  extra=()
  [ "$name" = tree ] && extra=("$WORK/inputs.tsv")
  "$WORK/$name/compare" --run "$WORK/keys.tsv" "$WORK/lines.tsv" "$WORK/literals.txt" "$SENTENCES" \
    "$WORK/$name/out.b64" "${extra[@]}" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

python3 - "$WORK" "$TREE" "$LINES_ONLY" "${NAMES[@]}" <<'PY'
import base64, collections, json, re, sys
work, tree, lines_only, names = sys.argv[1], sys.argv[2], sys.argv[3] == '1', sys.argv[4:]
olds = names[:-1]
revs = {}
for line in open(f'{work}/masks.txt', encoding='utf-8'):
    name, _, rev = line.split()
    revs[name] = rev
label = lambda n: revs.get(n, 'tree')
word = re.compile(r'[^\W_]{3,}')
def dec(b):
    return base64.b64decode(b).decode('utf-8', 'replace')
def one_line(s, limit=600):
    s = s.replace('\\', '\\\\').replace('\n', '\\n').replace('\r', '\\r').replace('\t', '\\t')
    return s if len(s) <= limit else s[:limit] + f'... ({len(s)} characters)'
def shown_words(inp, old, new):
    # A word of the input the new form holds more often than the old.
    found = []
    if len(inp) > 4000:
        co, cn = collections.Counter(word.findall(old)), collections.Counter(word.findall(new))
        for w in dict.fromkeys(word.findall(inp)):
            if cn[w] > co[w]:
                found.append(w)
        return found
    for w in dict.fromkeys(word.findall(inp)):
        if new.count(w) > old.count(w):
            found.append(w)
    return found
def masks(s):
    return s.count('******')
tally = {n: collections.Counter() for n in olds}
leak_classes = {n: collections.Counter() for n in olds}
other_classes = {n: collections.Counter() for n in olds}
expect = json.load(open(f'{work}/lines.json', encoding='utf-8'))
realistic = {n: {} for n in names}  # name -> id -> (shown, hidden, output)
leaks_out, others_out = [], []
files = [open(f'{work}/{n}/out.b64', encoding='ascii') for n in names]
for inputs_line, *outs in zip(open(f'{work}/inputs.tsv', encoding='utf-8'), *files):
    what, b64 = inputs_line.rstrip('\n').split('\t', 1)
    outs = [o.rstrip('\n') for o in outs]
    if what.startswith('line '):
        ident = what[5:]
        inp = dec(b64)
        e = expect[ident]
        for n, o in zip(names, outs):
            text = dec(o)
            shown = [s for s in e['hide'] if s in text]
            hidden = [k for k in e['keep'] if k not in text]
            if shown or hidden:
                realistic[n][ident] = (shown, hidden, text)
    new_b = outs[-1]
    for n in olds:
        tally[n]['inputs'] += 1
    if all(o == new_b for o in outs[:-1]):
        continue
    inp, new = dec(b64), dec(new_b)
    per = {}
    shows_any = False
    for n, o in zip(olds, outs[:-1]):
        if o == new_b:
            continue
        old = dec(o)
        tally[n]['differ'] += 1
        shows = masks(new) < masks(old) or (masks(new) == masks(old) and len(new) > len(old))
        tally[n]['show more' if shows else 'mask more'] += 1
        shown = shown_words(inp, old, new)
        if what.startswith('line '):
            # What a realistic line says support needs is no leak where a mask shows it.
            e = expect[what[5:]]
            shown = [w for w in shown if not any(w in k for k in e['keep']) or any(w in h for h in e['hide'])]
        if shown:
            tally[n]['leaks'] += 1
        if what.startswith('key '):
            fields = dict(f.split('=', 1) for f in what[4:].split(' ')[0].split('|'))
            classes = [f'{k}={fields[k]}' for k in ('w', 'p', 's', 'c')]
        elif what.startswith('line '):
            classes = ['realistic line']
        else:
            classes = [what.split(' ')[0]]
        for c in classes:
            (leak_classes if shown else other_classes)[n][c] += 1
        per[n] = (old, shown, shows)
        shows_any = shows_any or shows
    leaking = {n: v[1] for n, v in per.items() if v[1]}
    head = ('LEAKS ' + ' '.join(f'[{label(n)}: {" ".join(ws)}]' for n, ws in leaking.items()) + ' ') if leaking else ''
    kinds = ' '.join(f'{label(n)}:{"SHOWS" if v[2] else "MASKS"}' for n, v in per.items())
    block = [f'{head}{kinds} {what}', f'  in:   {one_line(inp)}']
    by_output = collections.OrderedDict()
    for n, (old, _, _) in per.items():
        by_output.setdefault(old, []).append(label(n))
    for old, ns in by_output.items():
        block.append(f'  {",".join(ns)}: {one_line(old)}')
    same = [label(n) for n in olds if n not in per]
    block.append(f'  tree{"," + ",".join(same) if same else ""}: {one_line(new)}')
    (leaks_out if leaking else others_out).append('\n'.join(block))
print(f'# new: the mask of {tree}; old: ' + ', '.join(label(n) for n in olds))
print(f'## LEAKS: the new mask shows a word an earlier mask hid ({len(leaks_out)} inputs)')
print('\n'.join(leaks_out))
print(f'## OTHER DIFFERENCES ({len(others_out)} inputs)')
print('\n'.join(others_out))
print('## REALISTIC LINES each mask gets wrong (SHOWN: a secret in the output; HIDDEN: a kept value not in it)')
for n in names:
    wrong = realistic[n]
    print(f'### {label(n)}: {len(wrong)} of {len(expect)} lines wrong')
    for ident, (shown, hidden, text) in wrong.items():
        parts = []
        if shown:
            parts.append('SHOWN ' + ' | '.join(shown))
        if hidden:
            parts.append('HIDDEN ' + ' | '.join(hidden))
        at = min([text.find(s) for s in shown if s in text] or [0])
        start = max(0, at - 200) if len(text) > 600 else 0
        print(f'  {ident}: {"; ".join(parts)}\n      out: {"..." if start else ""}{one_line(text[start:], 400)}')
print('## REALISTIC LINES, side by side (S: shows a secret, H: hides a kept value, .: right)')
cols = [label(n) for n in names]
width = max([len(i) for i in expect] + [4])
print(f'  {"line":{width}} ' + ' '.join(f'{c:>8}' for c in cols))
for ident in expect:
    marks = []
    for n in names:
        r = realistic[n].get(ident)
        marks.append('.' if not r else ('S' if r[0] else '') + ('H' if r[1] else ''))
    if any(m != '.' for m in marks):
        print(f'  {ident:{width}} ' + ' '.join(f'{m:>8}' for m in marks))
if not lines_only:
    for title, classes in (('LEAKS', leak_classes), ('OTHER DIFFERENCES', other_classes)):
        print(f'## {title} BY CLASS of input (generated keys by word w=, prefix p=, suffix s=, case style c=; '
              'other inputs by what masked them), per old revision')
        for n in olds:
            print(f'### tree against {label(n)}')
            for k, v in sorted(classes[n].items(), key=lambda kv: (kv[0][:2], -kv[1], kv[0])):
                print(f'  {v:6d}  {k}')
print('## TALLY')
for n in names:
    wrong = realistic[n]
    shown = sum(len(v[0]) for v in wrong.values())
    hidden = sum(len(v[1]) for v in wrong.values())
    secrets = sum(len(e['hide']) for e in expect.values())
    kept = sum(len(e['keep']) for e in expect.values())
    print(f'realistic lines at {label(n):8}: {sum(1 for v in wrong.values() if v[0])} of {len(expect)} lines show a secret '
          f'({shown} of {secrets} secrets); {sum(1 for v in wrong.values() if v[1])} lines hide a kept value ({hidden} of {kept})')
for n in olds:
    t = tally[n]
    print(f'tree against {label(n)}: {t["inputs"]} inputs, {t["differ"]} differ ({t["mask more"]} mask more, '
          f'{t["show more"]} show more; {t["leaks"]} LEAK a word {label(n)} hid)')
PY
