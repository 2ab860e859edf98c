#!/usr/bin/env bash
# Builds the default main dictionary, OUTDIR/LOR.DIC and OUTDIR/LOR.NDX: the project's own
# sources in dict/ first, so that their entries win among the readings of one word, then the
# entries that 'lordic import' makes from the installed Spanish-English data.
#
#   bash scripts/build-dictionary.sh LORDIC OUTDIR
#
# LORDIC is the lordic program to use. The import's output (OUTDIR/imported.txt) and its report
# of what it left out (OUTDIR/imported.txt.report) stay beside the dictionary; the import is
# done again only when lordic or the data is newer than its output. OUTDIR/LORENG.TXT, the
# English forms that lor's rules would get wrong, is written from the English data and WordNet's
# exception lists (lordic english-forms) with the dictionary.
set -euo pipefail
usage="usage: bash scripts/build-dictionary.sh LORDIC OUTDIR"
[ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
lordic=$1
out=$2
root=$(cd "$(dirname "$0")/.." && pwd)

say() { echo "build-dictionary: $*" >&2; }
fail() {
  say "$*"
  exit 1
}

[ -f "$lordic" ] && [ -x "$lordic" ] || fail "$lordic is not an executable lordic program"

# The data and the programs that read it come from Debian packages (scripts/setup.sh installs
# them). Name the missing ones instead of letting the import fail on a missing file.
data_file=spa-eng.automorf.bin
data=""
if command -v dpkg-query >/dev/null; then
  missing=()
  for p in apertium-eng-spa lttoolbox lttoolbox-dev fortunes wordnet-base; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$p")
  done
  ((${#missing[@]} == 0)) ||
    fail "missing Debian packages: ${missing[*]} (install them with: sudo apt-get install ${missing[*]})"
  data=$(dpkg-query -L apertium-eng-spa | grep "/$data_file\$" | head -n 1 || true)
  [ -n "$data" ] || fail "the package apertium-eng-spa holds no $data_file"
  data=$(dirname "$data")
fi
for program in lt-paradigm lt-proc; do
  command -v "$program" >/dev/null || fail "$program is not on PATH (packages lttoolbox, lttoolbox-dev)"
done

mkdir -p "$out"
imported=$out/imported.txt
data_args=()
[ -n "$data" ] && data_args=(--data "$data")

stale=false
if [ ! -s "$imported" ] || [ "$lordic" -nt "$imported" ]; then
  stale=true
elif [ -n "$data" ] && [ "$data/$data_file" -nt "$imported" ]; then
  stale=true
fi
if $stale; then
  say "importing the Spanish-English data${data:+ from $data} (about half a minute)"
  start=$SECONDS
  "$lordic" import "${data_args[@]}" "$imported"
  say "import done in $((SECONDS - start)) s: $(grep -vc '^#' "$imported") entries, what was left out is in $imported.report"
else
  say "the imported entries in $imported are up to date"
fi

shopt -s nullglob
own=("$root"/dict/*.txt)
# Names whose words are also common words go after the imported entries, so that the common
# readings stay first and the name is the choose phase's to take for a capitalised word.
names=("$root"/dict/names/*.txt)
shopt -u nullglob
say "building $out/LOR.DIC and $out/LOR.NDX from ${#own[@]} own sources, the imported entries and ${#names[@]} own name lists"
start=$SECONDS
"$lordic" build "${own[@]}" "$imported" "${names[@]}" "$out"
say "dictionary built in $((SECONDS - start)) s"
# The English forms that lor's rules get wrong, from the English data (wordnet-base too).
"$lordic" english-forms "${data_args[@]}" "${own[@]}" "$imported" "${names[@]}" "$out/LORENG.TXT"
