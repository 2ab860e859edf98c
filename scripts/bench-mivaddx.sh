#!/usr/bin/env bash
# Measures the English-to-Spanish main dictionary on a copy of the default one: mivaddx
# applying a change file of RECORDS records (default 100 000: additions of new words, changes
# of present ones, long and short entries, deletions), and finds of WORDS random words
# (default 1 000 000) against a sorted array of the keys, the floor. Nothing in BUILD_DIR
# changes; the copy lives in a temporary directory.
#
#   bash scripts/bench-mivaddx.sh [--records N] [--words N] BUILD_DIR
set -euo pipefail
records=100000
words=1000000
while [ $# -gt 1 ]; do
  case "$1" in
    --records) records=$2; shift 2 ;;
    --words) words=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: bash scripts/bench-mivaddx.sh [--records N] [--words N] BUILD_DIR" >&2; exit 2; }
build=$1
build=$(cd "$build" && pwd)
dict=$build/dict
for f in "$dict/BREVODIC.DAT" "$dict/BREVODIC.NDX" "$build/updater/mivaddx" \
  "$build/tools/mivdic/mivdic" "$build/bench/brevodic_find_bench"; do
  [ -e "$f" ] || { echo "bench-mivaddx: $f is missing (build, then bash scripts/setup.sh)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dict/BREVODIC.DAT" "$dict/BREVODIC.NDX" "$work/"
"$build/tools/mivdic/mivdic" dump --source "$work" > "$work/entries.txt"

# The change file and the words, from the dictionary's own English texts.
python3 - "$work" "$records" "$words" <<'PY'
import random, sys
work, records, words = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(1993)
english = [line.split(" | ")[0] for line in open(f"{work}/entries.txt", encoding="utf-8")]
ascii_words = [w for w in english if w.isascii() and len(w) <= 45]
def record(command, ing, esp=""):
    ing, esp = ing.encode("cp437")[:45], esp.encode("cp437")[:50]
    r = bytearray(b" " * 114)
    r[0] = ord(command)
    r[1] = len(ing); r[2:2 + len(ing)] = ing
    r[47] = len(esp); r[48:48 + len(esp)] = esp
    r[101] = ord("M"); r[102] = ord("S")
    return bytes(r)
out = bytearray()
for i in range(records):
    kind = rng.random()
    spanish = "PALABRA" + "X" * rng.choice([0, 10, 30, 40])
    if kind < 0.4:
        out += record("A", f"BENCH WORD {i}", spanish)
    elif kind < 0.8:
        out += record("C", rng.choice(ascii_words), spanish)
    else:
        out += record("D", rng.choice(ascii_words))
out += b" " * 228
open(f"{work}/MIVUSER.DAT", "wb").write(out)
with open(f"{work}/words.txt", "w") as f:
    for _ in range(words):
        if rng.random() < 0.5:
            f.write(rng.choice(ascii_words) + "\n")
        else:
            f.write("".join(rng.choice("ABCDEFGHIJKLMNOPRSTUVWXYZ") for _ in range(rng.randint(2, 9))) + "\n")
PY

echo "mivaddx: applying $records change records to a copy of $dict"
python3 - "$work" "$build/updater/mivaddx" "$records" <<'PY'
import os, resource, subprocess, sys, time
work, program, records = sys.argv[1], sys.argv[2], int(sys.argv[3])
start = time.monotonic()
with open(f"{work}/mivaddx.log", "w") as log:
    code = subprocess.call([program], cwd=work, stdout=log, stderr=subprocess.STDOUT)
wall = time.monotonic() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"  exit status {code}, {wall:.2f} s wall, {usage.ru_utime + usage.ru_stime:.2f} s CPU, "
      f"peak memory {usage.ru_maxrss / 1024:.1f} MB")
print(f"  {records / wall:.0f} records per second")
print("  " + open(f"{work}/mivaddx.log").read().splitlines()[-2])
PY
"$build/tools/mivdic/mivdic" dump --check "$work" | tail -n 1 | sed 's/^/  check: /'

echo "find: $words words in the updated copy"
"$build/bench/brevodic_find_bench" "$work" "$work/words.txt" | sed 's/^/  /'
