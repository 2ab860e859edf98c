#!/usr/bin/env bash
# Translates every examples/*.txt with the programs and the default dictionary of BUILD_DIR and
# prints each sample with its English.
#   bash scripts/translate-examples.sh BUILD_DIR
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: bash scripts/translate-examples.sh BUILD_DIR" >&2; exit 2; }
build=$1
root=$(cd "$(dirname "$0")/.." && pwd)
brevo=$build/frontend/brevo
for program in "$brevo" "$build/engine/lor/lor"; do
  if [ ! -x "$program" ]; then
    echo "translate-examples: $program is not built" >&2
    exit 1
  fi
done
for src in "$root"/examples/*.txt; do
  echo "== $(basename "$src")"
  cat "$src"
  echo "-- English"
  "$brevo" translate --dictionary "$build/dict" "$src"
  echo
done
