#!/usr/bin/env bash
# Builds the default English-to-Spanish main dictionary, OUTDIR/BREVODIC.DAT and
# OUTDIR/BREVODIC.NDX, from the entries that 'mivdic import' makes from the installed
# English-Spanish data.
#
#   bash scripts/build-english-dictionary.sh MIVDIC OUTDIR
#
# MIVDIC is the mivdic program to use. The import's output (OUTDIR/english.txt) and its report
# (OUTDIR/english.txt.report) stay beside the dictionary. The import is done again only when
# mivdic or the data is newer than its output, and the dictionary is built again only when it
# is missing or older than the import's output. A dictionary that mivaddx has changed is never
# replaced: its changes live nowhere else, so it is kept and the script says so (mivdic build
# refuses to build over it; remove it, or run 'mivdic build --replace-updated', to rebuild).
set -euo pipefail
usage="usage: bash scripts/build-english-dictionary.sh MIVDIC OUTDIR"
[ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
mivdic=$1
out=$2

say() { echo "build-english-dictionary: $*" >&2; }
fail() {
  say "$*"
  exit 1
}

[ -f "$mivdic" ] && [ -x "$mivdic" ] || fail "$mivdic is not an executable mivdic program"

data_file=eng-spa.autobil.bin
data=""
if command -v dpkg-query >/dev/null; then
  missing=()
  for p in apertium-eng-spa lttoolbox lttoolbox-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$p")
  done
  ((${#missing[@]} == 0)) ||
    fail "missing Debian packages: ${missing[*]} (install them with: sudo apt-get install ${missing[*]})"
  data=$(dpkg-query -L apertium-eng-spa | grep "/$data_file\$" | head -n 1 || true)
  [ -n "$data" ] || fail "the package apertium-eng-spa holds no $data_file"
  data=$(dirname "$data")
fi

mkdir -p "$out"
imported=$out/english.txt
data_args=()
[ -n "$data" ] && data_args=(--data "$data")

if [ ! -s "$imported" ] || [ "$mivdic" -nt "$imported" ] ||
  { [ -n "$data" ] && [ "$data/$data_file" -nt "$imported" ]; }; then
  say "importing the English-to-Spanish data${data:+ from $data}"
  start=$SECONDS
  "$mivdic" import "${data_args[@]}" "$imported"
  say "import done in $((SECONDS - start)) s"
else
  say "the imported entries in $imported are up to date"
fi

if [ ! -f "$out/BREVODIC.NDX" ] || [ ! -f "$out/BREVODIC.DAT" ] || [ "$imported" -nt "$out/BREVODIC.NDX" ]; then
  status=0
  "$mivdic" build "$imported" "$out" || status=$?
  if [ "$status" -eq 3 ]; then
    say "kept $out/BREVODIC.DAT and BREVODIC.NDX: mivaddx has changed them, and a new build would"
    say "lose those changes (to rebuild anyway: $mivdic build --replace-updated $imported $out)"
  elif [ "$status" -ne 0 ]; then
    exit "$status"
  fi
else
  say "$out/BREVODIC.DAT and BREVODIC.NDX are up to date"
fi
