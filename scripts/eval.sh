#!/usr/bin/env bash
# Evaluates lor against the peer, Apertium's spa-eng mode, on files of Spanish sentences with
# English references (TAB-separated: Spanish, then one or more references), all in one run.
#
#   bash scripts/eval.sh [--report FILE] [--limit N] [--no-peer] BUILD_DIR EVAL_FILE...
#
# lor runs in test mode with BUILD_DIR's programs and default dictionary (BUILD_DIR/dict), a
# sentence longer than lor reads in one line given as pieces cut at blanks, and
# brevo (BUILD_DIR/frontend/brevo) gives its default output, one reading per word, from the same
# engine and dictionary. For each file and for lor, brevo and the peer it prints corpus BLEU
# against all references (NLTK, one tokenisation stated in the output) and chrF (character
# 6-grams, case kept), the share of word tokens left untranslated (lor's brackets, the peer's
# unknown marks), the share of Spanish words copied into the English (left as they were and in
# no reference) and sentences per second, then the words lor left in brackets and brevo copied
# most often. --report writes every sentence with its references, the three translations and
# their sentence BLEU (with several files, one report each, the file's name added).
set -euo pipefail
usage="usage: bash scripts/eval.sh [--report FILE] [--limit N] [--no-peer] BUILD_DIR EVAL_FILE..."
root=$(cd "$(dirname "$0")/.." && pwd)
options=()
while (($#)); do
  case "$1" in
    --report | --limit | --top)
      (($# >= 2)) || { echo "eval: $1 needs a value ($usage)" >&2; exit 2; }
      options+=("$1" "$2")
      shift 2
      ;;
    --no-peer) options+=("$1"); shift ;;
    -h | --help) echo "$usage"; exit 0 ;;
    -*) echo "eval: unknown option $1 ($usage)" >&2; exit 2 ;;
    *) break ;;
  esac
done
(($# >= 2)) || { echo "$usage" >&2; exit 2; }
build=$1
shift
files=("$@")
source "$root/scripts/measure-checks.sh"
check_measure_setup "$build"
for file in "${files[@]}"; do
  [ -f "$file" ] || { echo "eval: no such file: $file" >&2; exit 1; }
done
brevo=()
[ -x "$build/frontend/brevo" ] && brevo=(--brevo "$build/frontend/brevo")
exec /usr/bin/python3 "$root/scripts/measure.py" eval --lor "$build/engine/lor/lor" \
  --dictionary "$build/dict" "${brevo[@]}" "${options[@]}" "${files[@]}"
