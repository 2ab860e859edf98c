#!/usr/bin/env bash
# Builds a main dictionary from the project's own sources (dict/*.txt) and checks that brevo's
# default output of each sentence of phrases.tsv contains the English given for it.
#   bash dict/tests/phrases_test.sh LORDIC BREVO WORK_DIR
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: phrases_test.sh LORDIC BREVO WORK_DIR" >&2; exit 2; }
lordic=$1
brevo=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/dict"
"$lordic" build "$here"/../*.txt "$here"/../names/*.txt "$work/dict" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }
spanish=()
english=()
while IFS=$'\t' read -r es en; do
  [ -z "$es" ] || [ "${es:0:1}" = "#" ] && continue
  spanish+=("$es")
  english+=("$en")
done <"$here/phrases.tsv"
for es in "${spanish[@]}"; do printf '%s\n\n' "$es"; done >"$work/in.txt"
"$brevo" translate --dictionary "$work/dict" "$work/in.txt" -o "$work/out.txt"
# One paragraph a sentence, as the input has them.
mapfile -t out < <(grep -v '^$' "$work/out.txt")
[ "${#out[@]}" -eq "${#spanish[@]}" ] ||
  { echo "brevo gave ${#out[@]} paragraphs for ${#spanish[@]} sentences" >&2; exit 1; }
failed=0
for k in "${!spanish[@]}"; do
  case "${out[$k]}" in
    *"${english[$k]}"*) ;;
    *)
      echo "\"${spanish[$k]}\" gave \"${out[$k]}\", which lacks \"${english[$k]}\"" >&2
      failed=1
      ;;
  esac
done
exit "$failed"
