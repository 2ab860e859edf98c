#!/usr/bin/env bash
# Benchmarks lor against the peer, Apertium's spa-eng mode, on a large Spanish prose file, in
# one run.
#
#   bash scripts/bench.sh [--runs N] [--no-import] [--baseline-lor LOR] BUILD_DIR PROSE_FILE
#
# Prints for both systems the words per CPU-second (user and system time of all processes: the
# peer is a pipeline of many), wall time and peak resident memory, with their ratios; lor's
# start-up time on a one-line input; and the times of 'lordic build' (dict/ and the imported
# entries) and 'lordic import' on 2 processes. lor is checked against its targets: 50 000 words
# per CPU-second, start-up under 20 ms, peak memory under 16 MiB. With --baseline-lor, an engine
# built from an earlier revision runs on the same input in the same run: its words per
# CPU-second and memory beside lor's, and whether the English is the same. brevo translate runs
# with --jobs 1 and --jobs 4 on the prose file and on a folder of 200 small files cut from it:
# wall times, and the outputs must be byte-identical (the benchmark fails otherwise); and the
# CPU time per word of brevo --jobs 1 on the prose file, engines included.
set -euo pipefail
usage="usage: bash scripts/bench.sh [--runs N] [--no-import] [--baseline-lor LOR] BUILD_DIR PROSE_FILE"
root=$(cd "$(dirname "$0")/.." && pwd)
options=()
while (($#)); do
  case "$1" in
    --runs | --baseline-lor)
      (($# >= 2)) || { echo "bench: $1 needs a value ($usage)" >&2; exit 2; }
      options+=("$1" "$2")
      shift 2
      ;;
    --no-import) options+=("$1"); shift ;;
    -h | --help) echo "$usage"; exit 0 ;;
    -*) echo "bench: unknown option $1 ($usage)" >&2; exit 2 ;;
    *) break ;;
  esac
done
(($# == 2)) || { echo "$usage" >&2; exit 2; }
build=$1
file=$2
source "$root/scripts/measure-checks.sh"
check_measure_setup "$build"
[ -f "$file" ] || { echo "bench: no such file: $file" >&2; exit 1; }
shopt -s nullglob
sources=("$root"/dict/*.txt "$build/dict/imported.txt" "$root"/dict/names/*.txt)
exec /usr/bin/python3 "$root/scripts/measure.py" bench "$file" --lor "$build/engine/lor/lor" \
  --dictionary "$build/dict" --lordic "$build/tools/lordic/lordic" \
  --brevo "$build/frontend/brevo" "${options[@]}" \
  --sources "${sources[@]}"
