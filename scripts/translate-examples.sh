#!/usr/bin/env bash
# Translates every examples/*.txt with the engine of BUILD_DIR and prints source and English.
#   bash scripts/translate-examples.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: translate-examples.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
lor=$build/engine/lor/lor
if [ ! -x "$lor" ]; then
  echo "translate-examples: $lor is not built yet" >&2
  exit 1
fi
# The samples are UTF-8 with LF line ends; the engine reads and writes code page 437 with CR LF.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for src in "$root"/examples/*.txt; do
  { printf '$MAINDICTIONARY=%s\r\n' "$build/dict"
    iconv -f UTF-8 -t CP437//TRANSLIT "$src" | sed 's/$/\r/'
  } >"$tmp/source.txt"
  (cd "$tmp" && "$lor" source.txt target.txt </dev/null)
  echo "== $(basename "$src")"
  iconv -f CP437 -t UTF-8 "$tmp/target.txt" | tr -d '\r'
done
